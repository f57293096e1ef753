#pragma once
// Number format codes for ТЕКСТ: digits ("0,00", "# ##0", "0%", "0,00E+00"),
// dates and times ("ДД.ММ.ГГГГ", "чч:мм:сс") in the Russian codes, and the
// English ones ("0.00", "#,##0", "dd.mm.yyyy", "hh:mm:ss"). Up to three
// sections for positive, negative and zero. Output uses the decimal comma.
#include <QString>

namespace sheet {

constexpr int kMaxFormatLength = 255;

// False when the code cannot format the number (a date out of range, a code too long).
bool formatNumberWithCode(double value, const QString& code, QString* out);

}  // namespace sheet
