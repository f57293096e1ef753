// The help rows against the engine: each names a function the engine knows,
// under the Russian name the formulas use, with as many arguments as a call
// may take; the functions of the course's examples all have help.
#include "platform/sheet/function_help.h"
#include "platform/sheet/function_table.h"
#include "platform/sheet/translation.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>

namespace sheet {
namespace {

TEST(FunctionHelpTest, RowsAgreeWithTheEngine) {
  for (const FunctionHelp& help : functionHelps()) {
    SCOPED_TRACE(help.canonical);
    const QString canonical = QString::fromLatin1(help.canonical);
    const int id = findFunction(canonical);
    ASSERT_GE(id, 0) << "the engine does not know this function";
    EXPECT_EQ(russianFunctionName(canonical).toStdString(), std::string(help.russian));
    EXPECT_EQ(functionHelp(canonical), &help);

    const FunctionRow& row = functionRow(id);
    const size_t count = help.arguments.size();
    EXPECT_GE(count, size_t(row.minArgs));
    EXPECT_LE(count, size_t(row.maxArgs));
    for (const ArgumentHelp& arg : help.arguments) {
      EXPECT_FALSE(std::string(arg.name).empty());
      EXPECT_FALSE(std::string(arg.description).empty());
    }
  }
}

// The arguments window and the hints need a row for every function a pupil can type.
TEST(FunctionHelpTest, EveryFunctionOfTheEngineHasHelp) {
  for (auto family : {mathFunctions(), statFunctions(), engineeringFunctions(), textFunctions(), logicalFunctions(),
                      lookupFunctions(), dateFunctions()})
    for (const FunctionRow& row : family) EXPECT_NE(functionHelp(QString::fromLatin1(row.name)), nullptr) << row.name;
}

TEST(FunctionHelpTest, EveryExampleFunctionHasHelp) {
  const char* const examples[] = {
      "TRUNC", "MOD", "MROUND", "ROUND", "ISEVEN", "MAX", "PRODUCT", "QUOTIENT", "GCD", "LCM",
      "SQRT", "POWER", "FACT", "LOG", "LN", "EXP", "COMBIN", "RADIANS", "PI", "SIN", "ASIN",
      "LEN", "REPLACE", "REPT", "FIND", "SUBSTITUTE", "CONCATENATE", "SEARCH", "MID", "UPPER", "EXACT",
      "ROMAN", "CONVERT", "DEC2BIN", "DEC2HEX", "RANDBETWEEN", "SIGN", "AND", "OR", "IF", "TEXT", "CHAR",
  };
  for (const char* name : examples) {
    SCOPED_TRACE(name);
    const FunctionHelp* help = functionHelp(QString::fromLatin1(name));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(std::string(help->canonical), std::string(name));
  }
  EXPECT_NE(functionHelp(u"round"), nullptr);  // any case, as findFunction
  EXPECT_EQ(functionHelp(u"ОКРУГЛ"), nullptr);  // canonical names only
}

}  // namespace
}  // namespace sheet
