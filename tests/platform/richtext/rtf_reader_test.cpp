#include "platform/richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

struct TextCase {
  const char* name;
  QByteArray input;
  QString expected;  // plainText of the loaded document
};

QString loadText(const QByteArray& bytes) {
  QTextDocument doc;
  const auto error = richtext::load(bytes, doc);
  if (error) return QStringLiteral("ERROR: ") + error->message;
  return richtext::plainText(doc);
}

void expectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(loadText(row.input).toStdString(), row.expected.toStdString());
  }
}

QByteArray rtf(const QByteArray& body) {
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\froman\\fcharset0 Times New Roman;}}"
         "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}" +
         body + "}";
}

TEST(RtfText, StructureAndDestinations) {
  expectTexts({
      {"paragraphs", rtf("\\pard One\\par Two\\par"), "One\nTwo"},
      {"last paragraph without \\par", rtf("One\\par Two"), "One\nTwo"},
      {"empty paragraphs kept", rtf("One\\par\\par Two\\par"), "One\n\nTwo"},
      {"delimiting space eaten, others kept", rtf("\\b  two spaces\\b0\\par"), " two spaces"},
      {"CR LF in the stream are not text", rtf("Li\r\nne\\par"), "Line"},
      {"escaped symbols", rtf("a\\{b\\}c\\\\d\\par"), "a{b}c\\d"},
      {"tables and header skipped",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s1 heading 1;}}{\\info{\\title T}{\\author A}}"
       "{\\header Head\\par}{\\footer Foot\\par}Body\\par}",
       "Body"},
      {"unknown ignorable destination skipped", rtf("a{\\*\\unknownthing hidden {nested}}b\\par"), "ab"},
      {"unknown plain destination shown", rtf("a{\\unknownword shown}b\\par"), "ashownb"},
      {"known \\* destination understood", rtf("{\\*\\shppict{\\pict\\pngblip\\picwgoal300\\pichgoal150 00}}"
                                               "{\\nonshppict{\\pict\\wmetafile8 00}}\\par"),
       "[picture 20x10]"},
      {"field shows its result", rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par"), "link"},
      {"bin skipped by its length", rtf("a{\\*\\blob\\bin6 }{\\\x01\x02}}b\\par"), "ab"},
      {"bin in text skipped too", rtf("a\\bin3 }}}b\\par"), "ab"},
      {"hidden text", rtf("a{\\v secret}b\\v0 c\\par"), "abc"},
      {"list text as written", rtf("{\\pntext\\f1\\'b7\\tab}\\fi-360\\li720 item\\par"
                                   "{\\listtext 2.\\tab}next\\par"),
       QStringLiteral("•\titem\n2.\tnext")},
      {"old list definitions skipped", rtf("{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}item\\par"), "item"},
      {"text after the document group ignored", rtf("a\\par") + QByteArray("\0\0garbage", 9), "a"},
      {"page and section breaks end paragraphs", rtf("a\\page b\\sect c\\par"), "a\nb\nc"},
      {"line break inside a paragraph", rtf("a\\line b\\par"), "a\nb"},
      {"overlong control word is ignored",
       rtf("a\\" + QByteArray(40, 'x') + " b\\par"), "ab"},
      {"huge parameter saturates", rtf("\\fs99999999999999999999 a\\li-99999999999 b\\par"), "ab"},
      {"truncated file shows what it holds", "{\\rtf1\\ansi{\\b Hello\\par Wor", "Hello\nWor"},
      {"truncated inside an escape", "{\\rtf1 ab\\'e", "ab"},
      {"truncated after a backslash", "{\\rtf1 ab\\", "ab"},
      {"stray closing braces end the document", "{\\rtf1 a}}}b", "a"},
  });
}

TEST(RtfText, SpecialCharacters) {
  expectTexts({
      {"control symbols", rtf("a\\~b\\-c\\_d\\par"), QStringLiteral("a\u00A0bc\u2011d")},
      {"named characters",
       rtf("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab|\\par"),
       QStringLiteral("—–•‘’“”\t|")},
      {"unicode with one fallback", rtf("\\u1055?\\u1088 ?\\par"), QStringLiteral("Пр")},
      {"unicode skip count", rtf("\\uc2\\u1055??x\\par"), QStringLiteral("Пx")},
      {"unicode skip counts an escape as one", rtf("\\u1055\\'3fx\\par"), QStringLiteral("Пx")},
      {"unicode without fallback", rtf("\\uc0\\u1055 x\\par"), QStringLiteral("Пx")},
      {"negative unicode", rtf("\\u-3913?\\par"), QString(QChar(0xF0B7))},
      {"skip ends at the group end", rtf("{\\uc3\\u1055?}xy\\par"), QStringLiteral("Пxy")},
      {"uc is restored by the group", rtf("{\\uc0 a}\\u1055?b\\par"), QStringLiteral("aПb")},
  });
}

TEST(RtfText, CodePages) {
  const QByteArray header = "{\\rtf1\\ansi";
  const QByteArray fonts =
      "{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}{\\f2\\fcharset238 C;}{\\f3\\fcharset161 D;}"
      "{\\f4\\fcharset162 E;}{\\f5\\fcharset186 F;}{\\f6\\fcharset1 G;}{\\f7 H;}{\\f8\\fcharset2 Wingdings;}}";
  expectTexts({
      {"1251 by charset 204", header + fonts + "\\f0\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", QStringLiteral("Привет")},
      {"1252 by charset 0", header + fonts + "\\f1\\'e9\\'fc}", QStringLiteral("éü")},
      {"1250 by charset 238", header + fonts + "\\f2\\'b9\\'e8}", QStringLiteral("ąč")},
      {"1253 by charset 161", header + fonts + "\\f3\\'e1\\'e2}", QStringLiteral("αβ")},
      {"1254 by charset 162", header + fonts + "\\f4\\'fe\\'f0}", QStringLiteral("şğ")},
      {"1257 by charset 186", header + fonts + "\\f5\\'e0\\'e8}", QStringLiteral("ąč")},
      {"default charset takes \\ansicpg", "{\\rtf1\\ansi\\ansicpg1251" + fonts + "\\f6\\'e0}", QStringLiteral("а")},
      {"font without charset takes \\ansicpg", "{\\rtf1\\ansi\\ansicpg1251" + fonts + "\\f7\\'e0}",
       QStringLiteral("а")},
      {"no \\ansicpg: 1252", header + fonts + "\\f7\\'e0}", QStringLiteral("à")},
      {"no font table: \\ansicpg", "{\\rtf1\\ansi\\ansicpg1251 \\'e0}", QStringLiteral("а")},
      {"unknown font number: \\ansicpg", "{\\rtf1\\ansi\\ansicpg1251" + fonts + "\\f99\\'e0}", QStringLiteral("а")},
      {"raw high bytes decode too", "{\\rtf1\\ansi\\ansicpg1251 \xe0\xe1}", QStringLiteral("аб")},
      {"symbol font bullet", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'b7}", QStringLiteral("•")},
      {"symbol font signs and Greek letters", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0\\'ae\\'a3\\'b3 abpS}",
       QStringLiteral("→≤≥ αβπΣ")},
      {"wingdings bullet", header + fonts + "\\f8\\'a7}", QStringLiteral("▪")},
      {"wingdings ticks and arrows", header + fonts + "\\f8\\'fc\\'d8\\'6c}", QStringLiteral("✔➢●")},
      {"font restored by the group end", header + fonts + "\\f0{\\f1\\'e0}\\'e0}", QStringLiteral("àа")},
      {"plain returns to the default font", "{\\rtf1\\deff0" + fonts + "\\f1\\'e0\\plain\\'e0}",
       QStringLiteral("àа")},
  });
}

// The character format at the first character of `needle`.
QTextCharFormat formatAt(QTextDocument& doc, const QString& needle) {
  const QTextCursor found = doc.find(needle);
  if (found.isNull()) return {};
  QTextCursor c(&doc);
  c.setPosition(found.selectionStart() + 1);
  return c.charFormat();
}

TEST(RtfFormat, CharacterFormatting) {
  QTextDocument doc;
  ASSERT_FALSE(richtext::load(
      rtf("\\plain\\fs20 base {\\b bold\\b0  unb} {\\i ital} {\\ul under\\ulnone  nou} {\\strike strk} "
          "{\\fs32 big} {\\f2 times} {\\cf1 red} {\\highlight2 marked} {\\cb1 shade} {\\super up\\nosupersub  mid} "
          "{\\sub down} {\\caps caps} {\\b\\i\\plain reset} {\\b grp} after\\par"),
      doc));
  EXPECT_FALSE(formatAt(doc, "base").font().bold());
  EXPECT_EQ(formatAt(doc, "base").fontPointSize(), 10);
  EXPECT_EQ(formatAt(doc, "base").fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_TRUE(formatAt(doc, "bold").font().bold());
  EXPECT_FALSE(formatAt(doc, "unb").font().bold());
  EXPECT_TRUE(formatAt(doc, "ital").fontItalic());
  EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
  EXPECT_FALSE(formatAt(doc, "nou").fontUnderline());
  EXPECT_TRUE(formatAt(doc, "strk").fontStrikeOut());
  EXPECT_EQ(formatAt(doc, "big").fontPointSize(), 16);
  EXPECT_EQ(formatAt(doc, "times").fontFamilies().toStringList(), QStringList{"Times New Roman"});
  EXPECT_EQ(formatAt(doc, "red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(doc, "marked").background().color(), QColor(0, 0, 255));
  EXPECT_EQ(formatAt(doc, "shade").background().color(), QColor(255, 0, 0));
  EXPECT_EQ(formatAt(doc, "up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
  EXPECT_EQ(formatAt(doc, "mid").verticalAlignment(), QTextCharFormat::AlignNormal);
  EXPECT_EQ(formatAt(doc, "down").verticalAlignment(), QTextCharFormat::AlignSubScript);
  EXPECT_EQ(formatAt(doc, "caps").fontCapitalization(), QFont::AllUppercase);
  EXPECT_FALSE(formatAt(doc, "reset").font().bold());
  EXPECT_FALSE(formatAt(doc, "reset").fontItalic());
  EXPECT_EQ(formatAt(doc, "reset").fontPointSize(), 12);
  EXPECT_FALSE(formatAt(doc, "after").font().bold());
  EXPECT_EQ(formatAt(doc, "after").fontPointSize(), 10);
  EXPECT_FALSE(formatAt(doc, "after").foreground().style() != Qt::NoBrush);
}

// A bullet in a symbol font is drawn in an ordinary font: the symbol font
// itself has no glyph for the Unicode character the text now holds.
TEST(RtfFormat, SymbolFontTextTakesAnOrdinaryFont) {
  QTextDocument doc;
  ASSERT_FALSE(richtext::load("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}{\\f1\\fcharset2 Symbol;}}"
                              "{\\pntext\\f1\\'b7\\tab}\\f0 item\\par}",
                              doc));
  const QTextCharFormat bullet = formatAt(doc, QStringLiteral("•"));
  EXPECT_EQ(bullet.fontFamilies().toStringList(), QStringList{"MS Sans Serif"});
}

TEST(RtfFormat, ParagraphFormatting) {
  QTextDocument doc;
  ASSERT_FALSE(richtext::load(rtf("\\pard\\qc Centre\\par\\pard\\qr Right\\par\\pard\\qj Just\\par"
                                  "\\pard\\li720\\ri360\\fi-360\\sb120\\sa240 Indent\\par"
                                  "\\pard\\sl360\\slmult1 Onehalf\\par\\pard\\sl-300\\slmult0 Exact\\par"
                                  "\\pard Plain\\par"),
                              doc));
  ASSERT_EQ(doc.blockCount(), 7);
  EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
  EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignRight);
  EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignJustify);
  const QTextBlockFormat indent = doc.findBlockByNumber(3).blockFormat();
  EXPECT_EQ(indent.leftMargin(), 48);
  EXPECT_EQ(indent.rightMargin(), 24);
  EXPECT_EQ(indent.textIndent(), -24);
  EXPECT_EQ(indent.topMargin(), 8);
  EXPECT_EQ(indent.bottomMargin(), 16);
  EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
  EXPECT_EQ(doc.findBlockByNumber(4).blockFormat().lineHeight(), 150);
  EXPECT_EQ(doc.findBlockByNumber(5).blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
  EXPECT_EQ(doc.findBlockByNumber(5).blockFormat().lineHeight(), 20);
  EXPECT_EQ(doc.findBlockByNumber(6).blockFormat().alignment(), Qt::AlignLeft);
  EXPECT_EQ(doc.findBlockByNumber(6).blockFormat().leftMargin(), 0);
}

QByteArray keysTable(const QByteArray& rowDef) {
  return rowDef + "\\pard\\intbl Ctrl+C\\cell Copy\\cell\\row" + rowDef + "\\pard\\intbl Ctrl+V\\cell Paste\\cell\\row";
}

TEST(RtfTable, RowsAndCells) {
  const QByteArray bordered = "\\trowd\\clbrdrt\\brdrs\\brdrw10\\cellx1500\\clbrdrt\\brdrs\\cellx4500";
  expectTexts({
      {"rows become lines, cells tab separated", rtf("Keys:\\par" + keysTable(bordered) + "\\pard After\\par"),
       "Keys:\nCtrl+C\tCopy\nCtrl+V\tPaste\nAfter"},
      {"several paragraphs in a cell", rtf("\\trowd\\cellx1000\\cellx2000\\intbl a\\par b\\cell c\\cell\\row"),
       "\na b\tc\n"},
      {"ragged rows take the widest", rtf("\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000"
                                          "\\intbl b\\cell c\\cell\\row\\pard x\\par"),
       "\na\t\nb\tc\nx"},
      {"truncated row is kept", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b", "\na\tb\n"},
      {"nested table flattened", rtf("\\trowd\\cellx3000\\intbl x\\nestcell y\\nestcell{\\*\\nesttableprops\\nestrow}"
                                     "\\cell\\row"),
       "\nx\ty\t\n"},
  });

  QTextDocument doc;
  ASSERT_FALSE(richtext::load(rtf(keysTable(bordered)), doc));
  // Block 0 is the empty block Qt keeps before a table that opens a document.
  QTextTable* table = QTextCursor(doc.findBlockByNumber(1)).currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->rows(), 2);
  EXPECT_EQ(table->columns(), 2);
  const auto widths = table->format().columnWidthConstraints();
  ASSERT_EQ(widths.size(), 2);
  EXPECT_EQ(widths[0].rawValue(), 100);
  EXPECT_EQ(widths[1].rawValue(), 200);
  EXPECT_EQ(table->format().border(), 1);

  ASSERT_FALSE(richtext::load(rtf(keysTable("\\trowd\\cellx1500\\cellx4500")), doc));
  table = QTextCursor(doc.findBlockByNumber(1)).currentTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->format().border(), 0);
}

QByteArray imageBytes(const char* format, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST(RtfPicture, SizesAndKinds) {
  const QByteArray png = imageBytes("png", {40, 20}).toHex();
  const QByteArray jpeg = imageBytes("jpeg", {30, 30}).toHex();
  const QByteArray pngRaw = imageBytes("png", {8, 6});
  expectTexts({
      {"png at its own size", rtf("{\\pict\\pngblip " + png + "}\\par"), "[picture 40x20]"},
      {"png at the goal size", rtf("{\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600 " + png + "}\\par"),
       "[picture 80x40]"},
      {"png scaled", rtf("{\\pict\\pngblip\\picscalex50\\picscaley200 " + png + "}\\par"), "[picture 20x40]"},
      {"jpeg", rtf("{\\pict\\jpegblip " + jpeg + "}\\par"), "[picture 30x30]"},
      {"png as binary data", rtf("{\\pict\\pngblip\\bin" + QByteArray::number(pngRaw.size()) + " " + pngRaw + "}\\par"),
       "[picture 8x6]"},
      {"metafile is a frame of its goal size", rtf("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750 0102}\\par"),
       "[picture 100x50]"},
      {"metafile without goal: its extent", rtf("{\\pict\\emfblip\\picw2540\\pich1270 0102}\\par"), "[picture 96x48]"},
      {"damaged png is a frame", rtf("{\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e47deadbeef}\\par"),
       "[picture 20x20]"},
      {"picture of no size is left out", rtf("a{\\pict\\wmetafile8 0102}b\\par"), "ab"},
      {"side clamped", rtf("{\\pict\\wmetafile8\\picwgoal9999999\\pichgoal15 00}\\par"), "[picture 4096x1]"},
      {"picture in text", rtf("see {\\pict\\pngblip " + png + "} here\\par"), "see [picture 40x20] here"},
  });

  QTextDocument doc;
  ASSERT_FALSE(richtext::load(rtf("{\\pict\\pngblip " + png + "}\\par"), doc));
  QTextCursor c(&doc);
  c.setPosition(1);
  const QTextImageFormat image = c.charFormat().toImageFormat();
  const QImage resource = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
  EXPECT_EQ(resource.size(), QSize(40, 20));
  EXPECT_EQ(resource.pixelColor(5, 5), QColor(Qt::darkGreen));
}

TEST(PlainText, Fallback) {
  expectTexts({
      {"utf-8", "Привет\nмир", QStringLiteral("Привет\nмир")},
      {"utf-8 with a byte-order mark", "\xEF\xBB\xBFok", "ok"},
      {"windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2\r\n\xec\xe8\xf0", QStringLiteral("Привет\nмир")},
      {"line ends of every kind", "a\r\nb\rc\nd", "a\nb\nc\nd"},
      {"rtf-looking but not at the start", " {\\rtf1 x}", " {\\rtf1 x}"},
      {"utf-16 with a byte-order mark", QByteArray("\xFF\xFEZ\0!\0", 6), "Z!"},
      {"empty file", "", ""},
  });
  QTextDocument doc;
  ASSERT_FALSE(richtext::load("text", doc));
  QTextCursor c(&doc);
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().fontFamilies().toStringList(), QStringList{richtext::kDefaultFontFamily});
  EXPECT_EQ(c.charFormat().property(QTextFormat::FontPixelSize).toInt(), richtext::kDefaultFontPixelSize);
}

TEST(LoadFailure, NulBytesAndUntouchedDocument) {
  struct FailCase {
    const char* name;
    QByteArray input;
    qsizetype offset;
  };
  const std::vector<FailCase> cases = {
      {"NUL in plain text", QByteArray("ab\0cd", 5), 2},
      {"NUL in rtf text", QByteArray("{\\rtf1 ab\0c}", 12), 9},
      {"NUL in a skipped destination", QByteArray("{\\rtf1{\\*\\x \0}}", 15), 12},
      {"NUL in picture hex", QByteArray("{\\rtf1{\\pict 00\0}}", 18), 15},
  };
  for (const FailCase& row : cases) {
    SCOPED_TRACE(row.name);
    QTextDocument doc;
    doc.setPlainText("previous");
    const auto error = richtext::load(row.input, doc);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->offset, row.offset);
    EXPECT_EQ(doc.toPlainText(), "previous");
  }
  static const char kBinaryNuls[] = "a{\\*\\blob\\bin3 \0\0\0}b\\par";
  EXPECT_EQ(loadText(rtf(QByteArray(kBinaryNuls, sizeof kBinaryNuls - 1))), "ab") << "NUL inside \\bin data is data";
}

TEST(LoadReplaces, WholeContentAndResources) {
  QTextDocument doc;
  const QByteArray png = imageBytes("png", {4, 4}).toHex();
  ASSERT_FALSE(richtext::load(rtf("{\\b old}{\\pict\\pngblip " + png + "}\\par second\\par"), doc));
  QTextCursor c(&doc);
  c.setPosition(4);
  const QString oldPicture = c.charFormat().toImageFormat().name();
  ASSERT_FALSE(oldPicture.isEmpty());
  ASSERT_FALSE(richtext::load(rtf("new\\par"), doc));
  EXPECT_EQ(richtext::plainText(doc), "new");
  EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(oldPicture)).isValid()) << "pictures do not pile up";
  EXPECT_FALSE(formatAt(doc, "new").font().bold());
  EXPECT_FALSE(doc.isUndoAvailable());
}

}  // namespace
