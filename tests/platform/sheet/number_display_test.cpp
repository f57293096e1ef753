// General format as the Russian edition shows numbers, and reading typed numbers.
#include "platform/sheet/number_display.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sheet {
namespace {

TEST(NumberDisplayTest, GeneralFormat) {
  const std::pair<double, const char*> rows[] = {
      {0, "0"}, {-0.0, "0"}, {12.5, "12,5"}, {-0.5, "-0,5"}, {100, "100"}, {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"}, {0.1 + 0.2, "0,3"}, {123456789012345, "123456789012345"},
      {1e15, "1E+15"}, {1234567890123456789.0, "1,23456789012346E+18"}, {-1.5e100, "-1,5E+100"},
      {1e-9, "0,000000001"}, {1e-10, "1E-10"}, {1.25e-12, "1,25E-12"}, {99999999999999.9, "99999999999999,9"},
  };
  for (const auto& [x, shown] : rows) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(formatGeneral(x).toStdString(), std::string(shown));
  }
  EXPECT_EQ(formatGeneral(std::nan("")).toStdString(), "#ЧИСЛО!");
}

TEST(NumberDisplayTest, TypedNumbers) {
  const std::pair<const char*, double> good[] = {
      {"12,5", 12.5}, {" -3 ", -3}, {"+7", 7}, {"1 234 567,5", 1234567.5}, {"50%", 0.5}, {"1,5E+3", 1500},
      {",5", 0.5}, {"1\u00A0000", 1000},
  };
  for (const auto& [text, expected] : good) {
    SCOPED_TRACE(text);
    double x = 0;
    ASSERT_TRUE(parseDisplayedNumber(QString::fromUtf8(text), &x));
    EXPECT_DOUBLE_EQ(x, expected);
  }
  for (const char* text : {"", "abc", "12.5", "1 23", "12 3456", "1,2,3", "1e", "--1", "1E999"}) {
    SCOPED_TRACE(text);
    double x;
    EXPECT_FALSE(parseDisplayedNumber(QString::fromUtf8(text), &x));
  }
}

TEST(NumberDisplayTest, LiteralsReadBackExactly) {
  for (double x : {0.1, 1.0 / 3, 2020.0, 1e20, 1e-7, 123456.789, 0.0001, 5e-324, 1.7976931348623157e308}) {
    SCOPED_TRACE(x);
    const QString s = formatLiteral(x, u'.');
    EXPECT_EQ(std::strtod(s.toLatin1().constData(), nullptr), x);
  }
  EXPECT_EQ(formatLiteral(2020, u',').toStdString(), "2020");
  EXPECT_EQ(formatLiteral(0.5, u',').toStdString(), "0,5");
}

}  // namespace
}  // namespace sheet
