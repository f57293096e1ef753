// The fast reader of the cell table must give what the general reader gives,
// for every part: the same sheet, the same budget left, or the same error at
// the same place. It may only decline, never decide.
#include "platform/sheet/xlsx/xlsx_internal.h"
#include "platform/sheet/xlsx/xlsx_scan.h"

#include <gtest/gtest.h>

namespace sheet::xlsx {
namespace {

// Builds a whole worksheet part around the table: an XML declaration ending in CRLF, a root that
// declares the default namespace and the x14ac prefix, and then before, table and after as the
// root's children in that order. Tests put other elements or comments into before and after to see
// what the fast reader must pass over or hand back.
QByteArray sheetOf(const QByteArray& table, const QByteArray& before = {}, const QByteArray& after = {}) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\">" +
         before + table + after + "</worksheet>";
}

// Holds everything the comparison looks at from one read, so the two paths can be checked field by
// field.
struct Outcome {
  std::optional<Error> error;
  SheetData sheet;
  // Starts at the given budget, and readSheetPart counts it down in place through its pointer;
  // what remains must match between the paths.
  qint64 budgetLeft = 0;
  // Set by readSheetPart to say whether the fast reader produced the result.
  bool fast = false;
};

// Makes a fresh Outcome for each call, so the two reads in expectSame share no sheet, budget or
// flag.
Outcome readWith(const QByteArray& xml, SheetPath path, qint64 budget) {
  Outcome o;
  o.budgetLeft = budget;
  o.error = readSheetPart(QStringLiteral("xl/worksheets/sheet1.xml"), xml, &o.budgetLeft, &o.sheet, path, &o.fast);
  return o;
}

void expectSame(const QByteArray& xml, bool fastExpected, qint64 budget = kMaxElements) {
  // The General read is the reference. The Auto read may take the fast reader, and its flag
  // reports whether it did.
  const Outcome general = readWith(xml, SheetPath::General, budget);
  const Outcome fast = readWith(xml, SheetPath::Auto, budget);
  EXPECT_EQ(fast.fast, fastExpected);
  // ASSERT rather than EXPECT, because the lines below read fast.error, which would be empty if
  // only the general read had failed. The general message is printed to show which fault was
  // expected.
  ASSERT_EQ(fast.error.has_value(), general.error.has_value()) << (general.error ? general.error->message.toStdString() : "");
  if (general.error) {
    EXPECT_EQ(fast.error->code, general.error->code);
    EXPECT_EQ(fast.error->line, general.error->line);
    EXPECT_EQ(fast.error->column, general.error->column);
    EXPECT_EQ(fast.error->message, general.error->message);
    // When both reads fail, only the error must agree; the sheet and the remaining budget are not
    // compared.
    return;
  }
  // On success, both the whole sheet and the remaining budget must agree.
  EXPECT_TRUE(fast.sheet == general.sheet);
  EXPECT_EQ(fast.budgetLeft, general.budgetLeft);
}

// What spreadsheet programs write: spans, prefixed attributes, shared and
// array formulas, inline and shared strings, references, empty elements,
// blanks and line ends between elements, single quotes.
const QByteArray kTypical =
    "<sheetData>\n"
    "<row r=\"1\" spans=\"1:4\" x14ac:dyDescent=\"0.25\">"
    "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>12.5</v></c>"
    "<c r=\"C1\"><f>B1*2</f><v>25</v></c><c r='D1' t=\"inlineStr\"><is><t>Цена &amp; &#1053;ДС</t></is></c></row>\n"
    "  <row r=\"2\" ht=\"20\" customHeight=\"1\">"
    "<c r=\"A2\" t=\"str\"><f t=\"shared\" ref=\"A2:A4\" si=\"0\">B1&amp;\"x\"</f><v>12.5x</v></c>"
    "<c r=\"B2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"C2\" s = \"0\" t=\"b\"><v>1</v></c><c r=\"D2\"/></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"str\"><f t=\"shared\" si=\"0\"/><v>x</v></c>"
    "<c r=\"B3\"><f t=\"array\" ref=\"B3:B4\">SUM(B1:C1*2)</f><v>75</v></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"str\"><f t=\"shared\" si=\"0\"></f><v></v></c><c r=\"B4\" cm=\"1\"><v>1E-3</v></c></row>"
    "<row r=\"6\" hidden=\"1\"/>"
    "</sheetData>";

TEST(XlsxScan, TakesTheShortWayForWhatProgramsWrite) {
  // The fast path must be taken for the table alone and with sibling elements before and after it,
  // which it must skip without changing the result.
  expectSame(sheetOf(kTypical), true);
  expectSame(sheetOf(kTypical, "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><cols><col min=\"1\" max=\"2\" width=\"12\"/></cols>",
                     "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells><pageMargins left=\"0.7\"/>"),
             true);
  // Prefixes are names as written: the general reader does not resolve them either.
  expectSame(sheetOf("<sheetData><row><c r=\"A1\" zz:q=\"1\"/></row></sheetData>"), true);
  // A cell table given as one line after a comment in the part's head.
  expectSame(sheetOf(kTypical, "<!-- made by hand --><sheetFormatPr defaultRowHeight=\"15\"/>"), true);
}

// Every case here must be declined, yet the result must still be the general reader's. Well-formed
// parts the fast reader does not read come first, then the faults.
TEST(XlsxScan, DeclinesWhatItDoesNotReadAndGivesTheSameSheet) {
  struct Case {
    const char* name;
    QByteArray xml;
  };
  // The well-formed cases cover markup other than elements and text, prefixed names, characters it
  // leaves alone, an empty table, and tables that are not the part's first and only sheetData. In
  // one of them, a shared formula given in the first table is used in the second.
  const Case cases[] = {
      {"comment in the table", sheetOf("<sheetData><!-- x --><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>")},
      {"CDATA in a formula", sheetOf("<sheetData><row><c r=\"A1\"><f><![CDATA[1+1]]></f><v>2</v></c></row></sheetData>")},
      {"processing instruction", sheetOf("<sheetData><?pi x?><row/></sheetData>")},
      {"prefixed elements", "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:sheetData>"
                            "<x:row r=\"1\"><x:c r=\"A1\"><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
      {"prefixed cell in a plain table", sheetOf("<sheetData xmlns:y=\"urn:y\"><row><y:c r=\"A1\"><v>1</v></y:c></row></sheetData>")},
      {"empty table", sheetOf("<sheetData/>")},
      {"tab in an attribute", sheetOf("<sheetData><row r=\"1\"><c r=\"A1\" cm=\"a\tb\"><v>1</v></c></row></sheetData>")},
      {"line end by reference in an attribute", sheetOf("<sheetData><row><c r=\"A1\" cm=\"a&#10;b\"/></row></sheetData>")},
      {"surrogate pair in text", sheetOf("<sheetData><row><c r=\"A1\" t=\"inlineStr\"><is><t>\xF0\x9F\x98\x80</t></is></c></row></sheetData>")},
      {"table in a comment before the real one",
       sheetOf("<sheetData><row><c r=\"A1\"><v>7</v></c></row></sheetData>", "<!-- <sheetData><row/></sheetData> -->")},
      {"table inside another element first",
       sheetOf("<sheetData><row><c r=\"A1\"><v>7</v></c></row></sheetData>", "<extLst><sheetData><row><c r=\"B5\"><v>1</v></c></row></sheetData></extLst>")},
      {"two tables", sheetOf("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
                             "<sheetData><row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData>")},
      {"shared formula given in the second table", sheetOf("<sheetData><row><c r=\"A1\"><f t=\"shared\" si=\"1\" ref=\"A1:A2\">B1</f></c></row></sheetData>"
                                                           "<sheetData><row r=\"2\"><c r=\"A2\"><f t=\"shared\" si=\"1\"/></c></row></sheetData>")},
      // Faults: the general reader names them, with their place.
      {"end tag missing", sheetOf("<sheetData><row><c r=\"A1\"><v>1</v></row></sheetData>")},
      {"duplicated attribute", sheetOf("<sheetData><row><c r=\"A1\" r=\"B1\"/></row></sheetData>")},
      {"attributes without a blank", sheetOf("<sheetData><row><c r=\"A1\"s=\"0\"/></row></sheetData>")},
      {"unknown entity", sheetOf("<sheetData><row><c r=\"A1\"><v>&nbsp;</v></c></row></sheetData>")},
      {"'<' in an attribute", sheetOf("<sheetData><row><c r=\"A<1\"/></row></sheetData>")},
      {"control character", sheetOf("<sheetData><row><c r=\"A1\" t=\"str\"><v>a\x01</v></c></row></sheetData>")},
      {"reference to a control character", sheetOf("<sheetData><row><c r=\"A1\" t=\"str\"><v>a&#1;</v></c></row></sheetData>")},
      {"']]>' in text", sheetOf("<sheetData><row><c r=\"A1\" t=\"str\"><v>a]]>b</v></c></row></sheetData>")},
      {"part ends inside the table", sheetOf("<sheetData><row><c r=\"A1\"><v>1</v>").left(150)},
      {"table not closed", "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></c></row></worksheet>"},
      // found by fuzzing: the general reader wants prefix and local part
      {"attribute name ending in a colon", sheetOf("<sheetData><row r=\"3\"><c r=\"B3\"><v>3</v></c><c r:=\"D3\"><v>1</v></c></row></sheetData>")},
      {"attribute name with two colons", sheetOf("<sheetData><row><c r=\"A1\" a:b:c=\"1\"/></row></sheetData>")},
      {"namespace declaration in the table", sheetOf("<sheetData><row xmlns:q=\"\"><c r=\"A1\"/></row></sheetData>")},
      {"bad cell name", sheetOf("<sheetData><row><c r=\"1A\"><v>1</v></c></row></sheetData>")},
      {"row zero", sheetOf("<sheetData><row r=\"0\"/></sheetData>")},
      {"cell given twice", sheetOf("<sheetData><row><c r=\"A1\"/><c r=\"A1\"/></row></sheetData>")},
      {"shared formula used before given", sheetOf("<sheetData><row><c r=\"A1\"><f t=\"shared\" si=\"3\"/></c></row></sheetData>")},
      {"fault after the table", sheetOf("<sheetData><row><c r=\"A1\"><v>1</v></c></row></sheetData><cols><col min=\"0\" max=\"1\"/></cols>")},
  };
  for (const Case& c : cases) {
    // All cases run through one expectSame call, so the trace names the failing case.
    SCOPED_TRACE(c.name);
    // Faults inside the table are declined as well, so the flag is false for each case, and the
    // code, line, column and message must all come from the general reader.
    expectSame(c.xml, false);
  }
}

// Builds one cell whose extLst holds kMaxScanDepth nested x elements. With sheetData, row, c and
// extLst above them, the nesting goes past kMaxScanDepth whatever that constant's value, and the
// fast reader must hand the whole part back.
TEST(XlsxScan, NestingBeyondItsDepthIsLeftToTheGeneralReader) {
  QByteArray deep = "<row><c r=\"A1\"><extLst>";
  for (int i = 0; i < kMaxScanDepth; ++i) deep += "<x>";
  for (int i = 0; i < kMaxScanDepth; ++i) deep += "</x>";
  deep += "</extLst></c></row>";
  expectSame(sheetOf("<sheetData>" + deep + "</sheetData>"), false);
}

// Checks the element budget on both paths. A budget large enough lets the fast path finish with
// the same remainder as the general one; a budget too small must end in TooLarge, with the fast
// reader having declined.
TEST(XlsxScan, ElementBudgetHoldsOnBothWays) {
  // The table alone takes 34 elements.
  const QByteArray xml = sheetOf(kTypical, "<dimension ref=\"A1:D6\"/>", "<pageMargins left=\"0.7\"/>");
  // 100 covers the whole part, including the root and the dimension and pageMargins siblings, so
  // both reads succeed and must leave the same remainder.
  expectSame(xml, true, 100);
  // Each of these budgets is smaller than the table's own element count, so the read runs out
  // before the table ends.
  for (qint64 budget : {0, 1, 10, 20}) {
    SCOPED_TRACE(budget);
    expectSame(xml, false, budget);
    // expectSame only compares the two errors with each other; this line pins down which error
    // they both are.
    EXPECT_EQ(readWith(xml, SheetPath::Auto, budget).error->code, Error::Code::TooLarge);
  }
}

}  // namespace
}  // namespace sheet::xlsx
