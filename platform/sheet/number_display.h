#pragma once
// How the Russian edition shows and reads numbers in a cell.
#include "platform/sheet/value.h"

#include <QString>
#include <QStringView>

namespace sheet {

// General format: decimal comma, at most 15 significant digits, exponent
// form ("1,5E+20", "1E-10") outside 1E-9 .. 1E+15.
QString formatGeneral(double x);

// What a cell shows for a value: General numbers, ИСТИНА/ЛОЖЬ, the Russian
// error names, text as it is, "" for empty.
QString displayText(const Value& v);

// Reads text the way the Russian edition reads a typed number: optional sign,
// digits with optional blanks between groups of three, a decimal comma, an
// exponent, a trailing %. Leading and trailing blanks are allowed.
bool parseDisplayedNumber(QStringView text, double* out);

// Shortest text that reads back as exactly `x`, in one notation's decimal
// separator ("0,1" or "0.1"); used for number literals in formulas.
QString formatLiteral(double x, QChar decimal);

}  // namespace sheet
