/*
 * Feeds read() packages that are each broken in one way, and checks that it refuses every one with
 * an Error whose code, entry name and, where the case gives one, line match. Most cases start from
 * the fixture's foreign parts and swap, drop or add a single entry. Everything else stays
 * readable, so the failure can only come from that change. Two more tests probe the nesting and
 * element limits from the other side: the deepest allowed nesting must still read, and too many
 * elements must fail.
 */
#include "platform/sheet/xlsx/xlsx_package.h"

#include "tests/platform/sheet/xlsx/xlsx_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace sheet::xlsx {
namespace {

using namespace sheet::xlsx::fixture;
using Code = Error::Code;

// Removes every entry with exactly this name. The list is taken by value, so the caller's list is
// left as it was.
std::vector<Part> without(std::vector<Part> parts, const char* name) {
  std::erase_if(parts, [&](const Part& p) { return p.name == QLatin1String(name); });
  return parts;
}

QByteArray sheetWith(const QByteArray& sheetData) {
  return "<?xml version=\"1.0\"?>\n<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">\n"
         "<sheetData>" + sheetData + "</sheetData></worksheet>";
}

// Only the second sheet is replaced, so the error must name xl/worksheets/sheet2.xml while the
// first sheet still reads.
QByteArray withSheet2(const QByteArray& xml) {
  return zipOf(withPart(foreignParts(), QStringLiteral("xl/worksheets/sheet2.xml"), xml));
}

QByteArray nested(int depth) {
  QByteArray open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<x>";
    close += "</x>";
  }
  return "<worksheet><extLst>" + open + close + "</extLst></worksheet>";
}

// Writes value little-endian at byte offset at, the byte order of ZIP header fields. For example,
// 0x01020304 becomes the bytes 04 03 02 01.
void setU32(QByteArray& bytes, qsizetype at, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// One malformed input. bytes builds it only when the loop runs, and an empty part means the error
// names no entry.
struct Case {
  const char* name;
  std::function<QByteArray()> bytes;
  Code code;
  const char* part;  // the entry the error names
  qint64 line;       // 0: not checked
};

TEST(XlsxMalformed, RefusedWithTheRightErrorAndPlace) {
  // zeros is one byte over the per-entry limit. nearlyAll stays 1024 bytes under it, so only a sum
  // of such entries can pass the total limit.
  const QByteArray zeros(kMaxEntryBytes + 1, '\0');
  const QByteArray nearlyAll(kMaxEntryBytes - 1024, '\0');
  const Case cases[] = {
      {"empty input", [] { return QByteArray(); }, Code::BadZip, "", 0},
      {"not a zip", [] { return QByteArray("PK\x03\x04 this is no archive"); }, Code::BadZip, "", 0},
      {"cut in half", [] { const QByteArray z = zipOf(foreignParts()); return z.left(z.size() / 2); }, Code::BadZip, "", 0},
      {"corrupt entry data",
       [] {
         QByteArray z = zipOf(foreignParts());
         // XORs 60 bytes of the archive. The case expects the damage to be reported against
         // [Content_Types].xml.
         for (qsizetype i = 200; i < 260; ++i) z[i] = char(z[i] ^ 0x5A);
         return z;
       },
       Code::BadZip, "[Content_Types].xml", 0},
      {"no content types", [] { return zipOf(without(foreignParts(), "[Content_Types].xml")); }, Code::MissingPart,
       "[Content_Types].xml", 0},
      {"no workbook", [] { return zipOf(without(foreignParts(), "xl/workbook.xml")); }, Code::MissingPart,
       "xl/workbook.xml", 0},
      {"a sheet is missing", [] { return zipOf(without(foreignParts(), "xl/worksheets/sheet2.xml")); },
       Code::MissingPart, "xl/worksheets/sheet2.xml", 0},
      {"sheet names no relationship",
       [] {
         return zipOf(withPart(foreignParts(), QStringLiteral("xl/_rels/workbook.xml.rels"),
                               "<Relationships xmlns=\"x\"/>"));
       },
       Code::MissingPart, "xl/workbook.xml", 0},
      {"workbook without sheets",
       [] {
         return zipOf(withPart(foreignParts(), QStringLiteral("xl/workbook.xml"),
                               "<workbook><sheets/></workbook>"));
       },
       Code::MissingPart, "xl/workbook.xml", 0},
      {"sheet names a part that is no sheet",
       [] {
         QByteArray rels = findPart(foreignParts(), QStringLiteral("xl/_rels/workbook.xml.rels"))->data;
         // Keeps the target but changes the relationship type, so the workbook reaches sheet2
         // through a relationship that is not a worksheet.
         rels.replace("relationships/worksheet\" Target=\"/xl/worksheets/sheet2.xml",
                      "relationships/styles\" Target=\"/xl/worksheets/sheet2.xml");
         return zipOf(withPart(foreignParts(), QStringLiteral("xl/_rels/workbook.xml.rels"), rels));
       },
       Code::BadValue, "xl/workbook.xml", 0},
      {"relationship id given twice",
       [] {
         QByteArray rels = findPart(foreignParts(), QStringLiteral("xl/_rels/workbook.xml.rels"))->data;
         rels.replace("Id=\"rId3\"", "Id=\"rId2\"");
         return zipOf(withPart(foreignParts(), QStringLiteral("xl/_rels/workbook.xml.rels"), rels));
       },
       Code::BadValue, "xl/_rels/workbook.xml.rels", 2},
      {"workbook is not XML",
       [] { return zipOf(withPart(foreignParts(), QStringLiteral("xl/workbook.xml"), "\x89PNG binary")); },
       Code::BadXml, "xl/workbook.xml", 1},
      {"wrong root", [] { return withSheet2("<?xml version=\"1.0\"?>\n\n<chartsheet/>"); }, Code::BadXml,
       "xl/worksheets/sheet2.xml", 3},
      {"unclosed element", [] { return withSheet2(sheetWith("\n<row r=\"1\">\n<c r=\"A1\"><v>1</v>")); },
       Code::BadXml, "xl/worksheets/sheet2.xml", 5},
      {"document type with entities",
       [] {
         return withSheet2(
             "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>\n"
             "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;&b;</t></is></c></row></sheetData></worksheet>");
       },
       Code::BadXml, "xl/worksheets/sheet2.xml", 2},
      {"nested too deeply", [] { return withSheet2(nested(kMaxXmlDepth)); }, Code::BadXml,
       "xl/worksheets/sheet2.xml", 1},
      {"bad cell name", [] { return withSheet2(sheetWith("\n<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 4},
      {"cell beyond the last column",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"XFD1\"/><c/></row>")); }, Code::BadValue,
       "xl/worksheets/sheet2.xml", 3},
      {"row beyond the last row", [] { return withSheet2(sheetWith("<row r=\"1048577\"/>")); }, Code::BadValue,
       "xl/worksheets/sheet2.xml", 3},
      {"cell given twice",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"B1\"/></row><row r=\"1\"><c r=\"B1\"/></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 0},
      {"shared string out of range",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 0},
      {"cell format out of range",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"A1\" s=\"3\"><v>1</v></c></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 0},
      {"unknown cell type",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"A1\" t=\"q\"><v>1</v></c></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 3},
      {"shared formula used before it is given",
       [] { return withSheet2(sheetWith("<row r=\"1\"><c r=\"A1\"><f t=\"shared\" si=\"4\"/></c></row>")); },
       Code::BadValue, "xl/worksheets/sheet2.xml", 3},
      {"font out of range",
       [] {
         // Only one font exists, so fontId 1 points past the list.
         return zipOf(withPart(foreignParts(), QStringLiteral("xl/styles.xml"),
                               "<styleSheet><fonts><font/></fonts><cellXfs><xf fontId=\"1\"/></cellXfs></styleSheet>"));
       },
       Code::BadValue, "xl/styles.xml", 0},
      {"entry beyond its limit",
       [&] { return zipOf(withPart(foreignParts(), QStringLiteral("xl/media/bomb.bin"), zeros)); }, Code::TooLarge,
       "xl/media/bomb.bin", 0},
      {"entries together beyond the limit",
       [&] {
         std::vector<Part> parts = foreignParts();
         // Adds entries that are each under the per-entry limit until their sum passes
         // kMaxTotalBytes. The case expects the error at part2, the third entry added.
         for (int i = 0; i * (kMaxEntryBytes - 1024) <= kMaxTotalBytes; ++i)
           parts.push_back({QStringLiteral("xl/media/part%1.bin").arg(i), nearlyAll});
         return zipOf(parts);
       },
       Code::TooLarge, "xl/media/part2.bin", 0},
      {"entry that understates its size",
       [&] {
         QByteArray z = zipOf({{QStringLiteral("bomb"), zeros}});
         // In the ZIP format, offset 22 of the local header and offset 24 of the central directory
         // entry hold the uncompressed size. Both now claim 100 bytes while the data inflates past
         // kMaxEntryBytes, so the reader has to count what it inflates.
         setU32(z, 22, 100);  // local header
         setU32(z, z.indexOf("PK\x01\x02") + 24, 100);  // central directory
         return z;
       },
       Code::TooLarge, "bomb", 0},
      {"too many entries",
       [] {
         std::vector<Part> parts = foreignParts();
         // Adds kMaxEntries tiny entries on top of the fixture's, so the count passes the limit
         // however many parts the fixture holds.
         for (int i = 0; i < kMaxEntries; ++i) parts.push_back({QStringLiteral("x/%1").arg(i), "x"});
         return zipOf(parts);
       },
       Code::TooManyEntries, "", 0},
  };
  // Every case must fail with an Error and a non-empty message. The line is compared only where
  // the case gives a non-zero one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = read(c.bytes());
    const Error* e = std::get_if<Error>(&result);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, c.code) << e->message.toStdString();
    EXPECT_EQ(e->part, QString::fromLatin1(c.part)) << e->message.toStdString();
    if (c.line) EXPECT_EQ(e->line, c.line) << e->message.toStdString();
    EXPECT_FALSE(e->message.isEmpty());
  }
}

// The result is exactly kMaxXmlDepth levels deep, two less than the refused nested(kMaxXmlDepth)
// case.
TEST(XlsxMalformed, DepthJustWithinTheLimitIsRead) {
  // worksheet and extLst take two levels
  EXPECT_FALSE(std::holds_alternative<Error>(read(withSheet2(nested(kMaxXmlDepth - 2)))));
}

TEST(XlsxMalformed, ElementLimitCountsTheWholePackage) {
  QByteArray row = "<row r=\"1\">";
  // Each row holds 1000 empty cells.
  for (int i = 0; i < 1000; ++i) row += "<c/>";
  row += "</row>";
  QByteArray many;
  // kMaxElements / 1000 + 1 rows give more cells than kMaxElements whatever the limit is. For
  // example, a limit of 2500 gives 3 rows and 3000 cells.
  for (int i = 0; i < kMaxElements / 1000 + 1; ++i) many += row;
  const auto result = read(withSheet2(sheetWith(many)));
  ASSERT_TRUE(std::holds_alternative<Error>(result));
  EXPECT_EQ(std::get<Error>(result).code, Code::TooLarge);
}

}  // namespace
}  // namespace sheet::xlsx
