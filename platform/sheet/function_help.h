#pragma once
// What the spreadsheet's "function arguments" window says of a function: its
// purpose and the name and meaning of each argument, in Russian.
//
// Argument names are written as the Russian edition shows them (lower case,
// words joined by "_"); the descriptions are the course's own, one line each,
// for a pupil. Every function the engine knows has a row.
#include <QStringView>
#include <span>

namespace sheet {

struct ArgumentHelp {
  const char* name;         // as the Russian edition names it: "число_разрядов"
  const char* description;  // one line for a pupil
};

struct FunctionHelp {
  const char* canonical;    // the function's canonical (file) name: "ROUND"
  const char* russian;      // "ОКРУГЛ"
  const char* description;  // one sentence
  std::span<const ArgumentHelp> arguments;  // in order; a repeating argument is listed as "число1", "число2"
};

// The help of a function by canonical name (any case); nullptr when none is
// written.
const FunctionHelp* functionHelp(QStringView canonical);
// All rows, sorted by canonical name.
std::span<const FunctionHelp> functionHelps();

}  // namespace sheet
