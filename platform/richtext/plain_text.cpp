// Plain text into the document model: one paragraph a line, in the text
// area's own font.
#include "platform/richtext/code_pages.h"
#include "platform/richtext/load_errors.h"
#include "platform/richtext/rtf_limits.h"
#include "platform/richtext/rtf_parser.h"
#include "platform/richtext/text_formats.h"

#include <QStringDecoder>
#include <cstring>

namespace richtext::detail {

namespace {

QString decodeText(QByteArrayView bytes) {
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  const ByteTable& table = *byteTable(1251);
  text.resize(bytes.size());
  QChar* out = text.data();
  for (const char c : bytes) *out++ = QChar(table[(unsigned char)c]);
  return text;
}

}  // namespace

std::optional<LoadError> parsePlainText(QByteArrayView bytes, Document& model) {
  if (bytes.size() > kMaxInputBytes) return LoadError{errorMessage(ErrorCode::TooLarge), kMaxInputBytes};
  QString text;
  const bool utf16le = bytes.startsWith("\xFF\xFE");
  if (utf16le || bytes.startsWith("\xFE\xFF")) {
    QStringDecoder utf16(utf16le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    text = utf16.decode(bytes);
  } else {
    if (const void* nul = std::memchr(bytes.data(), 0, size_t(bytes.size())))
      return LoadError{errorMessage(ErrorCode::NulByte), static_cast<const char*>(nul) - bytes.data()};
    text = decodeText(bytes);
  }

  const QTextCharFormat format = defaultCharFormat();
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
    if (qsizetype(model.items.size()) >= kMaxParagraphs)
      return LoadError{errorMessage(ErrorCode::TooManyParagraphs), end};
    Paragraph paragraph{QTextBlockFormat(), format, {}};
    if (end > start) paragraph.runs.push_back({text.mid(start, end - start), format});
    model.items.emplace_back(std::move(paragraph));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace richtext::detail
