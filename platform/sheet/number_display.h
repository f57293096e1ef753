#pragma once
// How the Russian edition shows and reads numbers in a cell.
#include "platform/sheet/value.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace sheet {

// General format: decimal comma, at most 15 significant digits, exponent
// form ("1,5E+20", "1E-10") outside 1E-9 .. 1E+15.
QString formatGeneral(double x);

// What a cell shows for a value: General numbers, ИСТИНА/ЛОЖЬ, the Russian
// error names, text as it is, "" for empty.
QString displayText(const Value& v);

// What a typed entry reads as, and the number format it implies for a cell
// whose format is still General (Excel applies it then).
struct TypedNumber {
  double value = 0;
  int numFmtId = 0;       // a built-in format (9 "0%", 14 "dd.mm.yyyy", 20 "h:mm", ...); 0: none
  QString customFormat;   // or a format of its own ("dd.mmm"), when numFmtId is 0
};

// Reads text the way the Russian edition reads a typed entry:
// - numbers: optional sign, digits with blanks (or no-break blanks) between
//   groups of three, a decimal comma, an exponent, a trailing %, or a
//   negative in brackets "(5)";
// - dates: 15.03.2007, 15.03.07, 1.5.2007, 15/03/2007, 15.03 (this year),
//   15 мар 2007, 15 марта 2007, 15-мар-07;
// - times: 12:30, 12:30:15, 25:30 (past a day), and a date and a time together.
// `thisYear` is the year a day and a month alone belong to; 0: the current one.
std::optional<TypedNumber> readTypedNumber(QStringView text, int thisYear = 0);
// The value alone: every place that reads text as a number reads it this way
// (arithmetic, ЗНАЧЕН, criteria, comparisons).
bool parseDisplayedNumber(QStringView text, double* out);

// Shortest text that reads back as exactly `x`, in one notation's decimal
// separator ("0,1" or "0.1"); used for number literals in formulas.
QString formatLiteral(double x, QChar decimal);

}  // namespace sheet
