#pragma once
// Number format codes for ТЕКСТ: digits ("0,00", "# ##0", "0%", "0,00E+00"),
// dates and times ("ДД.ММ.ГГГГ", "чч:мм:сс") in the Russian codes, and the
// English ones ("0.00", "#,##0", "dd.mm.yyyy", "hh:mm:ss"). Up to three
// sections for positive, negative and zero. Output uses the decimal comma.
#include <QString>

namespace sheet {

constexpr int kMaxFormatLength = 255;

// Which notation a code is written in. A cell's format in a file is in the
// file's (English) notation: "." the decimal point, "," the thousands. ТЕКСТ
// takes what the pupil typed: a code with a point is English, one without is
// Russian ("," the decimal comma, a blank the thousands).
enum class CodeNotation { Typed, File };

// False when the code cannot format the number (a date out of range, a code too long).
bool formatNumberWithCode(double value, const QString& code, QString* out, CodeNotation notation = CodeNotation::Typed);

}  // namespace sheet
