#pragma once
// A tiny sheet addressed by A1 names, and a table runner: each case puts a
// formula in Z1 and checks what the cell shows and its value type.
#include "platform/sheet/parser.h"
#include "platform/sheet/workbook.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace sheet::testing {

struct Case {
  const char* formula;  // as the pupil types it
  const char* shown;    // displayed text
  ValueType type;
};

class SheetTest : public ::testing::Test {
 protected:
  SheetTest() { s = book.addSheet(QStringLiteral("Лист1")); }

  static CellRef at(const char* name) {
    CellRef r;
    uint8_t abs;
    EXPECT_TRUE(parseCellName(QString::fromUtf8(name), &r.row, &r.col, &abs)) << name;
    return r;
  }
  void set(const char* name, const char* input) {
    const CellRef r = at(name);
    const InputResult result = book.setInput(s, r.row, r.col, QString::fromUtf8(input));
    ASSERT_TRUE(result.ok()) << name << " " << input << ": " << result.message().toStdString();
  }
  void fill(std::initializer_list<std::pair<const char*, const char*>> cells) {
    for (const auto& [name, input] : cells) set(name, input);
  }
  QString shown(const char* name) const {
    const CellRef r = at(name);
    return book.displayText(s, r.row, r.col);
  }
  Value value(const char* name) const {
    const CellRef r = at(name);
    return book.value(s, r.row, r.col);
  }
  // Each case in Z1 of the same sheet, recalculated, checked by address.
  void run(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.formula);
      set("Z1", c.formula);
      book.recalculate();
      EXPECT_EQ(shown("Z1").toStdString(), std::string(c.shown));
      EXPECT_STREQ(typeName(value("Z1").type()), typeName(c.type));
    }
  }

  Workbook book;
  int s = 0;
};

constexpr ValueType N = ValueType::Number;
constexpr ValueType T = ValueType::Text;
constexpr ValueType B = ValueType::Boolean;
constexpr ValueType E = ValueType::Error;

}  // namespace sheet::testing
