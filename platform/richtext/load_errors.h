#pragma once
#include <QString>

namespace richtext::detail {

enum class ErrorCode { NulByte, TooLarge, TooDeep, TooManyParagraphs, TooManyCells, TooManyRuns };

// The message of a failed load, one wording per code.
QString errorMessage(ErrorCode code);

}  // namespace richtext::detail
