#pragma once
// The Russian edition's words: function names, error literals and the two
// boolean literals, each beside its file (canonical) form. The engine stores
// canonical names only; this table is the one place that knows the Russian.
#include "platform/sheet/value.h"

#include <QString>
#include <QStringView>

namespace sheet {

// Russian name of a canonical function name, or the canonical name itself when
// the edition keeps the English one (LOG, SIN, ...).
QString russianFunctionName(QStringView canonical);
// Canonical name for a name the pupil typed (any case, Ё or Е alike); empty
// when the Russian edition has no such function.
QString canonicalFromRussian(QStringView typed);

// Error literals: "#ДЕЛ/0!" and "#DIV/0!".
QString russianErrorName(ErrorCode code);
QString canonicalErrorName(ErrorCode code);
// Matches the start of `text` against the error literals of one notation;
// returns the literal's length, 0 when none matches.
int matchErrorLiteral(QStringView text, bool russian, ErrorCode* code);

QString russianBoolean(bool b);    // ИСТИНА / ЛОЖЬ
QString canonicalBoolean(bool b);  // TRUE / FALSE

// Upper case with Ё folded to Е: the key under which names are compared.
QString foldName(QStringView name);

}  // namespace sheet
