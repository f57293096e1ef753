#include "platform/vcl/rich_text_load.h"

#ifdef LARVENTA_HAS_RICHTEXT
#include "platform/richtext/rtf_reader.h"
#endif

#include <QStringDecoder>

namespace vcl {

bool loadRichText(const QByteArray& bytes, QTextDocument& doc) {
#ifdef LARVENTA_HAS_RICHTEXT
  return !richtext::load(QByteArrayView(bytes), doc).has_value();
#else
  if (bytes.contains('\0')) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QStringDecoder("windows-1251")(bytes);
  doc.setPlainText(text);
  return true;
#endif
}

}  // namespace vcl
