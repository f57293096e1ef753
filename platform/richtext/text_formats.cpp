#include "platform/richtext/text_formats.h"

#include "platform/richtext/code_pages.h"
#include "platform/richtext/rtf_reader.h"

#include <algorithm>

namespace richtext::detail {

namespace {

constexpr qreal kTwipsPerPixel = 15.0;

QColor colorAt(const std::vector<QColor>& colors, int index) {
  return index > 0 && index < int(colors.size()) ? colors[index] : QColor();
}

}  // namespace

QTextCharFormat charFormat(const CharStyle& style, const std::vector<Font>& fonts,
                           const std::vector<QColor>& colors) {
  QTextCharFormat format;
  const Font* font = style.font >= 0 && style.font < int(fonts.size()) ? &fonts[style.font] : nullptr;
  // A symbol font's text is already Unicode; the font itself would draw
  // those characters as nothing.
  const QString family = font && !font->family.isEmpty() && !isSymbolCodePage(font->codePage)
                             ? font->family
                             : QString::fromLatin1(kDefaultFontFamily);
  format.setFontFamilies(QStringList{family});
  format.setFontPointSize(style.halfPoints / 2.0);
  if (style.bold) format.setFontWeight(QFont::Bold);
  if (style.italic) format.setFontItalic(true);
  if (style.underline) format.setFontUnderline(true);
  if (style.strike) format.setFontStrikeOut(true);
  if (style.caps) format.setFontCapitalization(QFont::AllUppercase);
  else if (style.smallCaps) format.setFontCapitalization(QFont::SmallCaps);
  if (style.vertical > 0) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  if (style.vertical < 0) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  if (const QColor fg = colorAt(colors, style.foreground); fg.isValid()) format.setForeground(fg);
  if (const QColor bg = colorAt(colors, style.background); bg.isValid()) format.setBackground(bg);
  return format;
}

QTextBlockFormat blockFormat(const ParaStyle& style) {
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
  QTextBlockFormat format;
  format.setAlignment(kAlign[std::min<int>(style.align, 3)]);
  // Word measures the first line from the left indent and lets it hang to
  // the left of it; Qt's text indent does the same.
  format.setLeftMargin(std::max(0, style.left) / kTwipsPerPixel);
  format.setRightMargin(std::max(0, style.right) / kTwipsPerPixel);
  format.setTextIndent(std::max(style.first, -std::max(0, style.left)) / kTwipsPerPixel);
  format.setTopMargin(std::max(0, style.before) / kTwipsPerPixel);
  format.setBottomMargin(std::max(0, style.after) / kTwipsPerPixel);
  if (style.first < 0) {
    // A hanging indent is a tab stop for the list text before it.
    format.setTabPositions({QTextOption::Tab(-style.first / kTwipsPerPixel, QTextOption::LeftTab)});
  }
  if (style.line < 0) {
    format.setLineHeight(-style.line / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
  } else if (style.line > 0) {
    if (style.lineMultiple)
      format.setLineHeight(style.line * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else
      format.setLineHeight(style.line / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
  }
  return format;
}

QTextCharFormat defaultCharFormat() {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{QString::fromLatin1(kDefaultFontFamily)});
  format.setProperty(QTextFormat::FontPixelSize, kDefaultFontPixelSize);
  return format;
}

}  // namespace richtext::detail
