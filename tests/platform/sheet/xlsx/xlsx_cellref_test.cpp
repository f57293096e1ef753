#include "platform/sheet/xlsx/xlsx_cellref.h"
#include "platform/sheet/xlsx/xlsx_xml.h"

#include <gtest/gtest.h>

namespace sheet::xlsx {
namespace {

TEST(XlsxCellName, NamesAndTheirLimits) {
  struct Row {
    const char* text;
    bool ok;
    int row, col;
  };
  const Row rows[] = {
      {"A1", true, 0, 0},          {"Z9", true, 8, 25},         {"AA10", true, 9, 26},
      {"XFD1048576", true, 1048575, 16383}, {"XFE1", false, 0, 0}, {"A1048577", false, 0, 0},
      {"A0", false, 0, 0},         {"A01", false, 0, 0},        {"1A", false, 0, 0},
      {"$A$1", false, 0, 0},       {"", false, 0, 0},           {"ABCD1", false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    int row = -1, col = -1;
    EXPECT_EQ(parseCellName(QString::fromLatin1(r.text), &row, &col), r.ok);
    if (r.ok) {
      EXPECT_EQ(row, r.row);
      EXPECT_EQ(col, r.col);
      EXPECT_EQ(cellName(row, col), QString::fromLatin1(r.text));
    }
  }
}

TEST(XlsxSharedFormula, ReferencesMoveWithTheCell) {
  struct Row {
    const char* formula;
    int dRow, dCol;
    const char* expected;
  };
  const Row rows[] = {
      {"A1+B2", 1, 0, "A2+B3"},
      {"$A$1+A$1+$A1", 2, 3, "$A$1+D$1+$A3"},
      {"SUM(A1:B2)", 1, 1, "SUM(B2:C3)"},
      {"LOG10(A1)+ATAN2(B1,C1)", 1, 0, "LOG10(A2)+ATAN2(B2,C2)"},
      {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},
      {"\"say \"\"B2\"\"\"&B2", 1, 0, "\"say \"\"B2\"\"\"&B3"},
      {"'Лист 1'!A1+Sheet1!B1", 0, 1, "'Лист 1'!B1+Sheet1!C1"},
      {"Abc1!A1", 1, 0, "Abc1!A2"},
      {"SUM(A:A)+SUM(1:1)", 1, 1, "SUM(B:B)+SUM(2:2)"},
      {"SUM($A:B)", 0, 1, "SUM($A:C)"},
      {"A1-1", 0, -1, "#REF!-1"},
      {"XFD1", 0, 1, "#REF!"},
      {"Table1[Col1]+A1", 1, 0, "Table1[Col1]+A2"},
      {"1.5E+3*A1", 1, 0, "1.5E+3*A2"},
      {"TRUE+Rate2019", 1, 0, "TRUE+Rate2019"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.formula);
    EXPECT_EQ(shiftFormula(QString::fromUtf8(r.formula), r.dRow, r.dCol), QString::fromUtf8(r.expected));
  }
}

TEST(XlsxText, EscapedCharactersSurviveTheRoundTrip) {
  struct Row {
    QString text;
    QString stored;
  };
  const Row rows[] = {
      {QStringLiteral("plain"), QStringLiteral("plain")},
      {QStringLiteral("a\rb"), QStringLiteral("a_x000D_b")},
      {QString(QChar(1)), QStringLiteral("_x0001_")},
      {QStringLiteral("_x0041_"), QStringLiteral("_x005F_x0041_")},
      {QStringLiteral("_x12_"), QStringLiteral("_x12_")},
      {QStringLiteral("tab\tnew\nline"), QStringLiteral("tab\tnew\nline")},
      {QString(QChar(0xD800)), QStringLiteral("_xD800_")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.stored.toStdString());
    EXPECT_EQ(encodeXstring(r.text), r.stored);
    EXPECT_EQ(decodeXstring(r.stored), r.text);
  }
}

}  // namespace
}  // namespace sheet::xlsx
