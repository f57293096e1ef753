// The rich-text reader on arbitrary bytes, RTF or plain text: it never reads
// outside them, a failure names an offset inside them, and a document that
// loads can be printed. One document is reused, as a text area reuses its own.
#include "platform/richtext/rtf_reader.h"

#include <QTextDocument>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTextDocument* doc = new QTextDocument;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto error = richtext::load(bytes, *doc);
  if (error) {
    if (error->offset < 0 || error->offset > bytes.size() || error->message.isEmpty()) std::abort();
  } else {
    (void)richtext::plainText(*doc);
  }
  return 0;
}
