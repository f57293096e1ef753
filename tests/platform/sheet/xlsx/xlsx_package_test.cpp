/*
 * Checks that read() turns a package into a Package model and write() turns it back. It runs both
 * on the fixture's hand-written foreign package and on a workbook file from another producer. The
 * read tests pin cells, rows, columns, merges, styles, colour resolution, text encodings and cell
 * order. The write tests check that an unedited package comes back byte for byte, that edits keep
 * what the model does not hold, and that read, write and read again stays stable. Many of them
 * compare whole Package values with ==, so a field the reader drops or the writer loses shows up.
 */
#include "platform/sheet/xlsx/xlsx_package.h"

#include "tests/platform/sheet/xlsx/xlsx_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>

namespace sheet::xlsx {
namespace {

using namespace sheet::xlsx::fixture;
using Type = CellRecord::Type;

// The expected shared strings include "a\rb", so a carriage return inside a string must survive
// reading.
TEST(XlsxRead, ForeignPackageGivesItsCellsAndFormats) {
  const Package p = readOk(zipOf(foreignParts()));
  ASSERT_EQ(p.sheets.size(), 2u);
  const SheetData& s = p.sheets[0];
  EXPECT_EQ(s.name, QStringLiteral("Данные"));
  EXPECT_EQ(p.sheets[1].name, QStringLiteral("Итог"));
  EXPECT_EQ(p.sharedStrings,
            (std::vector<QString>{QStringLiteral("Товар"), QStringLiteral("Цена за шт."), QStringLiteral("a\rb")}));

  struct Row {
    const char* cell;
    Type type;
    QString value;
    QString formula;
    int style;
  };
  // Values are stored as text, and a shared-string cell holds an index, so A1's "0" names the
  // first string. In D2 to D4 the relative references move with the row while the $-anchored ones
  // stay. A5 has a style but no value.
  const Row rows[] = {
      {"A1", Type::SharedString, "0", "", 1},
      {"C1", Type::InlineString, QStringLiteral(" Кол-во"), "", 0},
      {"A2", Type::InlineString, QStringLiteral("Мыло"), "", 0},
      {"B2", Type::Number, "0.125", "", 2},
      {"D2", Type::Number, "0.625", "B2*$C$2+SUM(B$2:B2)", 0},
      {"D3", Type::Number, "15.125", "B3*$C$2+SUM(B$2:B3)", 0},
      {"D4", Type::Number, "0", "B4*$C$2+SUM(B$2:B4)", 0},
      {"A4", Type::Boolean, "1", "", 0},
      {"B4", Type::Error, "#DIV/0!", "", 0},
      {"C4", Type::String, QStringLiteral("МЫЛО"), "UPPER(A2)", 0},
      {"A5", Type::Number, "", "", 2},
      {"B5", Type::Number, "12.5", "SUM(B2:B3*C2:C3)", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cell);
    const CellRecord* c = cellAt(s, row.cell);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, row.type);
    EXPECT_EQ(c->value, row.value);
    EXPECT_EQ(c->formula, row.formula);
    EXPECT_EQ(c->style, row.style);
  }
  // B5's formula keeps its attributes, so an array formula can be written back as one.
  EXPECT_EQ(cellAt(s, "B5")->formulaAttributes,
            (Attributes{{QStringLiteral("t"), QStringLiteral("array")}, {QStringLiteral("ref"), QStringLiteral("B5")}}));
  EXPECT_EQ(cellAt(p.sheets[1], "C3")->formula, QStringLiteral("Данные!D2*2"));

  ASSERT_EQ(s.columns.size(), 2u);
  // Columns and rows count from 0, so column A is 0 and the second column entry spans B to D.
  EXPECT_EQ(s.columns[0].first, 0);
  EXPECT_DOUBLE_EQ(s.columns[0].width, 20.5);
  EXPECT_TRUE(s.columns[0].customWidth);
  EXPECT_EQ(s.columns[1].first, 1);
  EXPECT_EQ(s.columns[1].last, 3);
  ASSERT_EQ(s.rows.size(), 2u);
  EXPECT_EQ(s.rows[0].row, 0);
  EXPECT_DOUBLE_EQ(s.rows[0].height, 24);
  EXPECT_EQ(s.rows[1].extra, (Attributes{{QStringLiteral("hidden"), QStringLiteral("true")}}));
  EXPECT_DOUBLE_EQ(s.defaultRowHeight, 12.8);
  EXPECT_EQ(s.merges, (std::vector<CellRange>{{0, 0, 1, 0}}));

  const Styles& st = p.styles;
  // Format 164 is a custom code held in numFmts. Further down, numberFormatCode maps 14 to a date
  // code and 163, which this package does not define, to General.
  EXPECT_EQ(st.numFmts.at(164), QStringLiteral("0.00\" р.\""));
  ASSERT_EQ(st.cellXfs.size(), 3u);
  const CellXf& xf = st.cellXfs[1];
  EXPECT_EQ(xf.numFmtId, 164);
  EXPECT_EQ(xf.horizontal, HAlign::Center);
  const Font& f = st.fonts[xf.fontId];
  EXPECT_TRUE(f.bold);
  EXPECT_TRUE(f.italic);
  EXPECT_DOUBLE_EQ(f.size, 14);
  EXPECT_EQ(f.name, QStringLiteral("Liberation Sans"));
  // The third argument is the colour resolveColor returns when it cannot resolve one, as the
  // XlsxColor test shows.
  EXPECT_EQ(resolveColor(f.color, p, 0), qRgb(0xC0, 0, 0));
  EXPECT_FALSE(st.fonts[2].bold);  // <b val="0"/>
  EXPECT_EQ(st.fills[xf.fillId].pattern, QStringLiteral("solid"));
  EXPECT_EQ(resolveColor(st.fills[xf.fillId].fg, p, 0), qRgb(255, 255, 0));
  EXPECT_EQ(st.cellXfs[2].horizontal, HAlign::Right);
  EXPECT_EQ(numberFormatCode(st, xf.numFmtId), QStringLiteral("0.00\" р.\""));
  EXPECT_EQ(numberFormatCode(st, st.cellXfs[2].numFmtId), QStringLiteral("0.00%"));
  EXPECT_EQ(numberFormatCode(st, 14), QStringLiteral("dd.mm.yyyy"));
  EXPECT_EQ(numberFormatCode(st, 163), QStringLiteral("General"));
}

// A workbook saved by another spreadsheet library: inline strings as
// character references, empty cached values, explicit number types.
TEST(XlsxRead, WorkbookOfAnotherProducer) {
  // The file is found through LARVENTA_SOURCE_DIR, so that variable must point at the source tree.
  QFile file(qEnvironmentVariable("LARVENTA_SOURCE_DIR") + "/tests/platform/sheet/xlsx/data/other_producer.xlsx");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  Package p = readOk(file.readAll());
  ASSERT_EQ(p.sheets.size(), 2u);
  const SheetData& s = p.sheets[0];
  EXPECT_EQ(s.name, QStringLiteral("Расчёт"));
  struct Row {
    const char* cell;
    Type type;
    QString value;
    QString formula;
  };
  // Formula cells such as D2 expect an empty value: the file holds no cached result and the reader
  // does not compute one.
  const Row rows[] = {
      {"A1", Type::InlineString, QStringLiteral("Товар"), ""},
      {"A4", Type::InlineString, QStringLiteral("Молоко"), ""},
      {"B4", Type::Number, "55.75", ""},
      {"D2", Type::Number, "", "B2*C2"},
      {"D5", Type::Number, "", "SUM(D2:D4)"},
      {"A6", Type::Boolean, "1", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cell);
    const CellRecord* c = cellAt(s, row.cell);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, row.type);
    EXPECT_EQ(c->value, row.value);
    EXPECT_EQ(c->formula, row.formula);
  }
  EXPECT_EQ(cellAt(p.sheets[1], "B2")->formula, QStringLiteral("Расчёт!D5*2"));
  const CellXf& xf = p.styles.cellXfs[cellAt(s, "A1")->style];
  const Font& font = p.styles.fonts[xf.fontId];
  EXPECT_TRUE(font.bold && font.italic);
  EXPECT_DOUBLE_EQ(font.size, 14);
  EXPECT_EQ(font.name, QStringLiteral("Arial"));
  EXPECT_EQ(resolveColor(font.color, p, 0), qRgb(0xC0, 0, 0));
  EXPECT_EQ(resolveColor(p.styles.fills[xf.fillId].fg, p, 0), qRgb(255, 255, 0));
  EXPECT_EQ(xf.horizontal, HAlign::Center);
  EXPECT_EQ(numberFormatCode(p.styles, p.styles.cellXfs[cellAt(s, "B2")->style].numFmtId), QStringLiteral("0.00"));
  EXPECT_EQ(s.merges, (std::vector<CellRange>{{6, 0, 6, 2}}));
  ASSERT_EQ(s.columns.size(), 1u);
  EXPECT_DOUBLE_EQ(s.columns[0].width, 18);
  ASSERT_FALSE(s.rows.empty());
  EXPECT_DOUBLE_EQ(s.rows[0].height, 24);

  // Edited and saved, it reads back with the edit and nothing else changed.
  cellAt(p.sheets[0], "C2")->value = QStringLiteral("5");
  // After the edit at C2, writing and reading again must equal the edited model in every field, so
  // nothing else from the file may be lost.
  const Package back = readOk(write(p));
  EXPECT_TRUE(back == p);
}

TEST(XlsxColor, ThemeIndexedAndTintedColoursResolve) {
  const Package p = readOk(zipOf(foreignParts()));
  struct Row {
    const char* name;
    Color color;
    QRgb expected;
  };
  // The fallback qRgb(1, 2, 3) matches none of the real colours here. So rows that expect it show
  // where resolution gives up: an automatic colour, an index past the palette, a theme slot past
  // the scheme.
  const Row rows[] = {
      {"theme 0 is light 1", {Color::Kind::Theme, 0, 0, 0}, qRgb(255, 255, 255)},
      {"theme 1 is dark 1", {Color::Kind::Theme, 0, 1, 0}, qRgb(0, 0, 0)},
      {"theme 4 is accent 1", {Color::Kind::Theme, 0, 4, 0}, qRgb(0x4F, 0x81, 0xBD)},
      {"black lightened by half", {Color::Kind::Theme, 0, 1, 0.5}, qRgb(128, 128, 128)},
      {"indexed red", {Color::Kind::Indexed, 0, 10, 0}, qRgb(255, 0, 0)},
      {"indexed beyond the palette", {Color::Kind::Indexed, 0, 500, 0}, qRgb(1, 2, 3)},
      {"theme beyond the scheme", {Color::Kind::Theme, 0, 11, 0}, qRgb(1, 2, 3)},
      {"automatic", {Color::Kind::Auto, 0, 0, 0}, qRgb(1, 2, 3)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QRgb got = resolveColor(row.color, p, qRgb(1, 2, 3));
    // Each channel may be off by 1, because a tint can land between integers: black lightened by
    // 0.5 is 127.5 before rounding.
    EXPECT_NEAR(qRed(got), qRed(row.expected), 1);
    EXPECT_NEAR(qGreen(got), qGreen(row.expected), 1);
    EXPECT_NEAR(qBlue(got), qBlue(row.expected), 1);
  }
}

TEST(XlsxRead, LineEndsDoNotShiftVerbatimElements) {
  const std::vector<Part> parts = foreignParts();
  QByteArray crlf = findPart(parts, QStringLiteral("xl/worksheets/sheet1.xml"))->data;
  // Putting CR LF between every pair of tags adds only whitespace, so the cells must read the
  // same.
  crlf.replace("><", ">\r\n<");
  const Package plain = readOk(zipOf(parts));
  const Package spaced = readOk(zipOf(withPart(parts, QStringLiteral("xl/worksheets/sheet1.xml"), crlf)));
  const SheetData& a = plain.sheets[0];
  const SheetData& b = spaced.sheets[0];
  EXPECT_EQ(b.cells, a.cells);
  ASSERT_EQ(b.otherElements.size(), a.otherElements.size());
  for (size_t i = 0; i < a.otherElements.size(); ++i) {
    SCOPED_TRACE(a.otherElements[i].name.toStdString());
    // Only line feeds are removed from the spaced copy before comparing. So its kept XML must
    // already have lost the carriage returns, and nothing else in the element may shift.
    EXPECT_EQ(QString(b.otherElements[i].xml).remove(u'\n'), a.otherElements[i].xml);
  }
}

TEST(XlsxRead, PartsInEveryAllowedEncoding) {
  const QString xml = QStringLiteral(
      "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Ёж</t></is>"
      "</c></row></sheetData></worksheet>");
  // The XML declaration names no encoding, so only the byte order mark marks UTF-16. Each QChar
  // becomes two bytes: Ё (U+0401) is 01 04 little-endian and 04 01 big-endian.
  QByteArray le("\xFF\xFE"), be("\xFE\xFF");
  for (QChar c : xml) {
    le += char(c.unicode() & 0xFF);
    le += char(c.unicode() >> 8);
    be += char(c.unicode() >> 8);
    be += char(c.unicode() & 0xFF);
  }
  const std::pair<const char*, QByteArray> rows[] = {
      {"UTF-8", xml.toUtf8()}, {"UTF-8 with a mark", "\xEF\xBB\xBF" + xml.toUtf8()}, {"UTF-16LE", le}, {"UTF-16BE", be}};
  for (const auto& [name, bytes] : rows) {
    SCOPED_TRACE(name);
    const Package p = readOk(zipOf(withPart(foreignParts(), QStringLiteral("xl/worksheets/sheet2.xml"), bytes)));
    ASSERT_EQ(p.sheets.size(), 2u);
    const CellRecord* a1 = cellAt(p.sheets[1], "A1");
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->value, QStringLiteral("Ёж"));
  }
}

TEST(XlsxRead, CellsOutOfOrderComeOrdered) {
  // Row 2 comes before row 1, and C1 before A1 within row 1.
  const QByteArray sheet =
      "<worksheet><sheetData><row r=\"2\"><c r=\"B2\"/></row><row r=\"1\"><c r=\"C1\"/><c r=\"A1\"/></row>"
      "</sheetData></worksheet>";
  const Package p = readOk(zipOf(withPart(foreignParts(), QStringLiteral("xl/worksheets/sheet2.xml"), sheet)));
  std::vector<QString> names;
  // The reader orders cells by row, then by column, giving A1, C1, B2.
  for (const CellRecord& c : p.sheets[1].cells) names.push_back(cellName(c.row, c.col));
  EXPECT_EQ(names, (std::vector<QString>{"A1", "C1", "B2"}));
}

TEST(XlsxWrite, UneditedPackageWritesBackByteForByte) {
  const std::vector<Part> in = foreignParts();
  // Equal counts plus a byte match for each input entry mean no entry was added, dropped or
  // re-encoded.
  const std::vector<Part> out = unzip(write(readOk(zipOf(in))));
  ASSERT_EQ(out.size(), in.size());
  for (const Part& p : in) {
    SCOPED_TRACE(p.name.toStdString());
    const Part* written = findPart(out, p.name);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->data, p.data);
  }
}

TEST(XlsxWrite, EditedPackageKeepsWhatItDoesNotModel) {
  Package p = readOk(zipOf(foreignParts()));
  SheetData& s = p.sheets[0];
  // an edit of every modelled kind
  cellAt(s, "B3")->value = QStringLiteral("7");
  // The text holds _x0041_ and a control character. The writer must escape both so that reading
  // back yields the same string rather than a decoded character or an error.
  s.cells.push_back({9, 2, Type::InlineString, QStringLiteral("new _x0041_ text\x01"), {}, {}, 1, {}});
  p.sharedStrings.push_back(QStringLiteral("  с пробелами  "));
  // The cell refers by index to the string just appended: 3, after the fixture's three strings.
  s.cells.push_back({10, 0, Type::SharedString, QString::number(p.sharedStrings.size() - 1), {}, {}, 0, {}});
  s.columns.push_back({5, 5, 30, true, {}});
  s.merges.push_back({9, 2, 9, 4});
  Font bold;
  bold.bold = true;
  p.styles.fonts.push_back(bold);
  CellXf xf;
  xf.fontId = int(p.styles.fonts.size() - 1);
  xf.horizontal = HAlign::Left;
  p.styles.cellXfs.push_back(xf);
  cellAt(s, "C2")->style = int(p.styles.cellXfs.size() - 1);
  p.sheets[1].name = QStringLiteral("Итог 2");

  const QByteArray bytes = write(p);
  const Package back = readOk(bytes);
  // The writer drops calcChain.xml once cells change, so the model is compared without it.
  std::erase_if(p.otherParts, [](const Part& part) { return part.name == u"xl/calcChain.xml"; });
  EXPECT_TRUE(back == p);

  const std::vector<Part> in = foreignParts();
  const std::vector<Part> out = unzip(bytes);
  // Parts that the edits do not touch, including the unedited second sheet, must be copied byte
  // for byte.
  for (const char* name : {"docProps/app.xml", "xl/theme/theme1.xml", "xl/media/image1.png", "_rels/.rels",
                           "xl/worksheets/sheet2.xml"}) {
    SCOPED_TRACE(name);
    const Part* written = findPart(out, QString::fromLatin1(name));
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->data, findPart(in, QString::fromLatin1(name))->data);
  }
  // The calculation chain no longer matches the sheet, so it goes with its
  // relationship and content type.
  EXPECT_EQ(findPart(out, QStringLiteral("xl/calcChain.xml")), nullptr);
  EXPECT_FALSE(findPart(out, QStringLiteral("xl/_rels/workbook.xml.rels"))->data.contains("calcChain"));
  EXPECT_FALSE(findPart(out, QStringLiteral("[Content_Types].xml"))->data.contains("calcChain"));
  // Unmodelled sheet elements stay, in schema order around the made ones.
  const QByteArray sheet = findPart(out, QStringLiteral("xl/worksheets/sheet1.xml"))->data;
  // The expected dimension covers cells only. The farthest cells are A11 (row index 10) and column
  // D, giving A1:D11, although the new merge reaches column E.
  const QList<QByteArray> order = {"<sheetPr", "<dimension ref=\"A1:D11\"", "<sheetViews", "<sheetFormatPr",
                                   "<cols", "<sheetData", "<mergeCells", "<conditionalFormatting", "<pageMargins"};
  // at starts at -1, so even the first tag must be found. Each tag must come after the previous
  // one, and a missing tag (-1) fails the check.
  qsizetype at = -1;
  for (const QByteArray& tag : order) {
    SCOPED_TRACE(tag.toStdString());
    const qsizetype next = sheet.indexOf(tag);
    EXPECT_GT(next, at);
    at = next;
  }
  EXPECT_TRUE(sheet.contains("x14ac:dyDescent=\"0.25\""));
  // The list of strings grew, yet the rich text of an unchanged item stays.
  const QByteArray strings = findPart(out, QStringLiteral("xl/sharedStrings.xml"))->data;
  EXPECT_TRUE(strings.contains("<r><rPr><b/></rPr><t xml:space=\"preserve\">"));
  // The fixture's three strings plus the one appended make four.
  EXPECT_TRUE(strings.contains("uniqueCount=\"4\""));
  // Rewritten rows carry no spans attribute.
  EXPECT_FALSE(sheet.contains("spans="));
  // the defined names of the workbook stay
  EXPECT_TRUE(findPart(out, QStringLiteral("xl/workbook.xml"))->data.contains("<definedName name=\"Ставка\">"));
}

TEST(XlsxWrite, BlankWorkbookIsACompletePackage) {
  // The written blank workbook must read back as one empty sheet named Лист1 with the same styles,
  // and must contain the parts and content types other readers look for.
  const Package blank = blankWorkbook();
  const QByteArray bytes = write(blank);
  const Package back = readOk(bytes);
  ASSERT_EQ(back.sheets.size(), 1u);
  EXPECT_EQ(back.sheets[0].name, QStringLiteral("Лист1"));
  EXPECT_TRUE(back.sheets[0].cells.empty());
  EXPECT_EQ(back.styles, blank.styles);
  // The parts every spreadsheet program looks for, each with its content type.
  const std::vector<Part> parts = unzip(bytes);
  const QByteArray types = findPart(parts, QStringLiteral("[Content_Types].xml"))->data;
  for (const char* name : {"xl/workbook.xml", "xl/worksheets/sheet1.xml", "xl/styles.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(findPart(parts, QString::fromLatin1(name)), nullptr);
    // Content types name parts with a leading slash, as in PartName="/xl/workbook.xml".
    EXPECT_TRUE(types.contains(QByteArray("PartName=\"/") + name));
  }
  // Writing again what was read changes nothing.
  EXPECT_EQ(write(back), bytes);
}

TEST(XlsxWrite, SheetsAddedAndRemovedGetTheirParts) {
  Package p = readOk(zipOf(foreignParts()));
  // Removing the first sheet and appending one leaves two sheets, and the new one must get a part
  // name of its own.
  p.sheets.erase(p.sheets.begin());
  SheetData added;
  added.name = QStringLiteral("Новый");
  added.cells.push_back({0, 0, Type::Number, QStringLiteral("42"), QStringLiteral("6*7"), {}, 0, {}});
  p.sheets.push_back(added);

  const QByteArray bytes = write(p);
  const Package back = readOk(bytes);
  ASSERT_EQ(back.sheets.size(), 2u);
  EXPECT_EQ(back.sheets[0].name, QStringLiteral("Итог"));
  EXPECT_EQ(back.sheets[1].name, QStringLiteral("Новый"));
  EXPECT_EQ(back.sheets[1].cells, added.cells);
  EXPECT_NE(back.sheets[1].partName, back.sheets[0].partName);
  const std::vector<Part> parts = unzip(bytes);
  // The kept sheet is written as read; the removed one's part name is not
  // reused, so nothing that belonged to it attaches to the new sheet.
  EXPECT_EQ(findPart(parts, QStringLiteral("xl/worksheets/sheet2.xml"))->data,
            findPart(foreignParts(), QStringLiteral("xl/worksheets/sheet2.xml"))->data);
  // sheet1.xml belonged to the removed sheet, so it is gone and the new sheet does not take that
  // name.
  EXPECT_EQ(findPart(parts, QStringLiteral("xl/worksheets/sheet1.xml")), nullptr);
  EXPECT_FALSE(findPart(parts, QStringLiteral("[Content_Types].xml"))->data.contains("calcChain"));
}

TEST(XlsxWrite, NewPartsTakeNoNameAnEntryHolds) {
  // A package whose style sheet no relationship names: the entry is carried
  // as an other part, and the style sheet we add must not take its name.
  std::vector<Part> parts = unzip(write(blankWorkbook()));
  QByteArray rels = findPart(parts, QStringLiteral("xl/_rels/workbook.xml.rels"))->data;
  // With an unknown relationship type, styles.xml is read as an opaque other part, and its data is
  // not even XML.
  rels.replace("relationships/styles", "relationships/unknown");
  parts = withPart(parts, QStringLiteral("xl/_rels/workbook.xml.rels"), rels);
  parts = withPart(parts, QStringLiteral("xl/styles.xml"), "<not a style sheet");
  const Package p = readOk(zipOf(parts));
  ASSERT_NE(findPart(p.otherParts, QStringLiteral("xl/styles.xml")), nullptr);
  // write must give the style sheet it adds a name other than xl/styles.xml, or two entries would
  // share that name.
  const QByteArray bytes = write(p);
  ASSERT_FALSE(bytes.isEmpty());
  const Package back = readOk(bytes);
  EXPECT_TRUE(back == p);
  EXPECT_EQ(findPart(back.otherParts, QStringLiteral("xl/styles.xml"))->data, QByteArray("<not a style sheet"));
}

TEST(XlsxWrite, CellsOutOfOrderAreWrittenInOrder) {
  Package p = blankWorkbook();
  // There are two cells at row 1, column 0 and two rows numbered 1. The read-back keeps the last
  // such cell ("3") but the first such row (height 20), and it puts C1 ahead of A2.
  p.sheets[0].cells = {
      {1, 0, Type::Number, QStringLiteral("1"), {}, {}, 0, {}},
      {0, 2, Type::Number, QStringLiteral("2"), {}, {}, 0, {}},
      {1, 0, Type::Number, QStringLiteral("3"), {}, {}, 0, {}},
  };
  p.sheets[0].rows = {{1, 20, true, {}}, {0, 30, true, {}}, {1, 40, true, {}}};
  const Package back = readOk(write(p));
  const auto& cells = back.sheets[0].cells;
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cellName(cells[0].row, cells[0].col), QStringLiteral("C1"));
  EXPECT_EQ(cells[1].value, QStringLiteral("3"));
  ASSERT_EQ(back.sheets[0].rows.size(), 2u);
  EXPECT_DOUBLE_EQ(back.sheets[0].rows[1].height, 20);
}

TEST(XlsxWrite, RoundTripKeepsAWrittenPackageStable) {
  // read -> write -> read gives the same model, and writing it again the same bytes
  Package p = blankWorkbook();
  SheetData& s = p.sheets[0];
  p.sharedStrings = {QStringLiteral("Сумма")};
  s.cells = {
      {0, 0, Type::SharedString, QStringLiteral("0"), {}, {}, 0, {}},
      {0, 1, Type::Number, QStringLiteral("3"), QStringLiteral("1+2"), {}, 0, {}},
      {1, 0, Type::Boolean, QStringLiteral("0"), {}, {}, 0, {}},
      {1, 1, Type::Error, QStringLiteral("#N/A"), QStringLiteral("NA()"), {}, 0, {}},
      {1, 2, Type::String, QStringLiteral("a\tb\nc"), QStringLiteral("\"a\"&CHAR(9)"), {}, 0, {}},
  };
  s.rows = {{0, 30, true, {}}};
  // Text with a tab and a newline, an error value with a formula, and a false boolean must all
  // come back unchanged.
  const Package once = readOk(write(p));
  EXPECT_EQ(once.sheets[0].cells, s.cells);
  EXPECT_EQ(once.sheets[0].rows, s.rows);
  EXPECT_EQ(once.sharedStrings, p.sharedStrings);
  const QByteArray first = write(once);
  const Package twice = readOk(first);
  EXPECT_TRUE(twice == once);
  // The second write must match the first byte for byte, so writing a model the writer itself
  // produced is deterministic.
  EXPECT_EQ(write(twice), first);
}

}  // namespace
}  // namespace sheet::xlsx
