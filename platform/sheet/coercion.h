#pragma once
// The spreadsheet's conversions between value types, as formulas apply them.
#include "platform/sheet/value.h"

#include <optional>

namespace sheet {

// Number for arithmetic: booleans are 1 and 0, empty is 0, text that reads as
// a number (Russian notation) is that number, other text is #ЗНАЧ!; an error
// stays itself. On failure returns the error.
std::optional<ErrorCode> toNumber(const Value& v, double* out);
// Text for & and text functions: numbers in General display, booleans as
// ИСТИНА/ЛОЖЬ, empty as "".
QString toText(const Value& v);
// Boolean for logical functions: numbers other than 0 are true, the texts
// ИСТИНА/ЛОЖЬ (and TRUE/FALSE) are read, other text is #ЗНАЧ!.
std::optional<ErrorCode> toBoolean(const Value& v, bool* out);

// Order for comparison operators: numbers below text below booleans, text
// without regard to case, empty as 0, "" or ЛОЖЬ. Returns <0, 0, >0.
int compareValues(const Value& a, const Value& b);
// Case-blind text order used by comparisons and lookups.
int compareText(const QString& a, const QString& b);
// Equality as the spreadsheet sees numbers: equal to 15 significant digits.
bool nearlyEqual(double a, double b);

}  // namespace sheet
