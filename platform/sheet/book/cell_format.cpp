#include "platform/sheet/book/cell_format.h"

#include <cmath>

namespace sheet::book {

CellFormat resolveFormat(const xlsx::Package& package, int style) {
  CellFormat f;
  const xlsx::Styles& styles = package.styles;
  if (style < 0 || size_t(style) >= styles.cellXfs.size()) {
    if (!styles.fonts.empty()) {
      f.size = styles.fonts.front().size;
      f.fontName = styles.fonts.front().name;
    }
    return f;
  }
  const xlsx::CellXf& xf = styles.cellXfs[size_t(style)];
  if (xf.fontId >= 0 && size_t(xf.fontId) < styles.fonts.size()) {
    const xlsx::Font& font = styles.fonts[size_t(xf.fontId)];
    f.bold = font.bold;
    f.italic = font.italic;
    f.underline = font.underline;
    f.strike = font.strike;
    if (font.size > 0) f.size = font.size;
    f.fontName = font.name;
    f.textColor = xlsx::resolveColor(font.color, package, f.textColor);
  }
  if (xf.fillId >= 0 && size_t(xf.fillId) < styles.fills.size()) {
    const xlsx::Fill& fill = styles.fills[size_t(xf.fillId)];
    // A solid pattern is painted in its foreground colour; other patterns
    // (gray125 and the like) are drawn as their background would be.
    if (fill.pattern == QLatin1String("solid") && fill.fg.kind != xlsx::Color::Kind::None) {
      f.filled = true;
      f.fillColor = xlsx::resolveColor(fill.fg, package, f.fillColor);
    }
  }
  f.align = xf.horizontal;
  f.numberFormat = xlsx::numberFormatCode(styles, xf.numFmtId);
  return f;
}

int columnWidthPixels(double characters) {
  if (characters <= 0) return 0;
  // Maximum digit width 7 px for Calibri 11 plus 5 px of padding.
  return int(std::lround(std::min(characters, 255.0) * 7.0 + 5.0));
}

int rowHeightPixels(double points) {
  if (points <= 0) return 0;
  return int(std::lround(std::min(points, 409.0) * 96.0 / 72.0));
}

}  // namespace sheet::book
