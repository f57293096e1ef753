#pragma once
// The toolkit's error: an operation that fails throws EError with the exact
// message the pupil is to see; the guard at the event-dispatch boundary catches
// it and hands the message to the default error report. Nothing else is thrown
// across a handler.
#include <QString>
#include <exception>

namespace vcl {

class EError : public std::exception {
 public:
  explicit EError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
  const QString& message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  QByteArray utf8_;
};

}  // namespace vcl
