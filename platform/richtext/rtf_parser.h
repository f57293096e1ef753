#pragma once
// RTF bytes to the document model. Reads the subset of RTF 1.9 that word
// processors of the Windows-1251 era wrote (see README.md); unknown control
// words are ignored and unknown "\*" destinations skipped, as the Rich
// Text Format standard (1.9.1) asks of a reader.
#include "platform/richtext/document_model.h"
#include "platform/richtext/rtf_reader.h"

#include <QByteArrayView>
#include <optional>

namespace richtext::detail {

// REQUIRES: bytes begin with "{\rtf". On error model is half built and must be dropped.
std::optional<LoadError> parseRtf(QByteArrayView bytes, Document& model);

// Plain text: UTF-16 with a byte-order mark, UTF-8 when valid, otherwise
// Windows-1251; a NUL byte makes it no text at all.
std::optional<LoadError> parsePlainText(QByteArrayView bytes, Document& model);

}  // namespace richtext::detail
