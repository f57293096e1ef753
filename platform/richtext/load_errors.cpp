#include "platform/richtext/load_errors.h"

#include "platform/richtext/rtf_limits.h"

namespace richtext::detail {

QString errorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::NulByte: return QStringLiteral("NUL byte outside binary data: not a text file");
    case ErrorCode::TooLarge: return QStringLiteral("file larger than %1 bytes").arg(kMaxInputBytes);
    case ErrorCode::TooDeep: return QStringLiteral("groups nested deeper than %1").arg(kMaxGroupDepth);
    case ErrorCode::TooManyParagraphs: return QStringLiteral("more than %1 paragraphs").arg(kMaxParagraphs);
    case ErrorCode::TooManyRuns: return QStringLiteral("more than %1 differently formatted runs").arg(kMaxRuns);
    case ErrorCode::TooManyCells: return QStringLiteral("tables of more than %1 cells").arg(kMaxTableCells);
  }
  return {};
}

}  // namespace richtext::detail
