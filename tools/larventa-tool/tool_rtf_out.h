#pragma once
// Rich text written as the word processors of 2008 wrote Russian articles:
// control words as given, text with ASCII as is, Cyrillic and typography as
// \'xx of Windows-1251 and anything else as \u with a "?" for older readers.
#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

namespace larventa_tool {

class RtfOut {
 public:
  void raw(const char* s) { out_ += s; }
  void raw(const QByteArray& s) { out_ += s; }
  void text(QStringView s) {
    for (const QChar ch : s) {
      const char16_t c = ch.unicode();
      if (c == '\\' || c == '{' || c == '}') {
        out_ += '\\';
        out_ += char(c);
      } else if (c >= 0x20 && c < 0x80) {
        out_ += char(c);
      } else {
        const QByteArray b = encoder_.encode(QStringView(&ch, 1));
        if (b.size() == 1 && !encoder_.hasError() && b[0] != '?')
          out_ += "\\'" + QByteArray::number((unsigned char)b[0], 16).rightJustified(2, '0');
        else
          out_ += "\\u" + QByteArray::number(qint16(c)) + '?';
        encoder_.resetState();
      }
    }
  }
  const QByteArray& bytes() const { return out_; }
  QByteArray take() { return std::move(out_); }

 private:
  QByteArray out_;
  QStringEncoder encoder_{"windows-1251"};
};

}  // namespace larventa_tool
