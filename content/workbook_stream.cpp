#include "content/workbook_stream.h"

#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace content {

namespace {

constexpr qint64 kReadChunk = qint64(1) << 16;

[[noreturn]] void raise(const char* message) { throw vcl::EError(QString::fromLatin1(message)); }

// Reads exactly `size` bytes unless the source ends or fails first.
qint64 readFully(ByteSource& source, char* buffer, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const qint64 n = source.read(buffer + done, size - done);
    if (n < 0) raise(kStreamReadError);
    if (n == 0) break;
    done += n;
  }
  return done;
}

QByteArray header(qint32 aspect, qsizetype length) {
  QByteArray out(kWorkbookStreamSignature, sizeof kWorkbookStreamSignature);
  for (quint32 v : {quint32(aspect), quint32(length)})
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i)));
  return out;
}

}  // namespace

qint64 MemorySource::read(char* buffer, qint64 max) {
  const qint64 n = std::min<qint64>(max, bytes_.size() - pos_);
  std::memcpy(buffer, bytes_.data() + pos_, size_t(n));
  pos_ += n;
  return n;
}

WorkbookStreamFile WorkbookStreamFile::open(const QString& path) {
  const QString full = vcl::resolvePath(path);
  return WorkbookStreamFile(vcl::openForReading(full), full);
}

WorkbookStreamFile::WorkbookStreamFile(WorkbookStreamFile&& other) noexcept
    : fd_(other.fd_), fullPath_(std::move(other.fullPath_)) {
  other.fd_ = -1;
}

WorkbookStreamFile::~WorkbookStreamFile() {
  if (fd_ >= 0) ::close(fd_);
}

qint64 WorkbookStreamFile::read(char* buffer, qint64 max) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size_t(max));
    if (n >= 0 || errno != EINTR) return n;
  }
}

qint64 WorkbookStreamFile::remaining() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  const off_t pos = ::lseek(fd_, 0, SEEK_CUR);
  return pos < 0 ? -1 : std::max<qint64>(0, qint64(info.st_size) - pos);
}

WorkbookStream readWorkbookStream(ByteSource& source) {
  char head[kWorkbookStreamHeaderSize];
  if (readFully(source, head, sizeof head) != kWorkbookStreamHeaderSize) raise(kStreamReadError);
  if (std::memcmp(head, kWorkbookStreamSignature, sizeof kWorkbookStreamSignature) != 0) raise(kInvalidStreamFormat);
  const auto u32 = [&](int at) {
    return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16 |
           quint32(quint8(head[at + 3])) << 24;
  };
  WorkbookStream out;
  out.aspect = qint32(u32(4));
  const qint64 length = u32(8);
  if (length > kMaxWorkbookStreamData) raise(kOutOfMemory);
  const qint64 available = source.remaining();
  if (available >= 0 && available < length) raise(kStreamReadError);
  try {
    if (available >= 0) {
      out.data.resize(length);
      if (readFully(source, out.data.data(), length) != length) raise(kStreamReadError);
    } else {
      // Unknown size: grow with the bytes that actually arrive.
      while (out.data.size() < length) {
        const qint64 want = std::min(kReadChunk, length - out.data.size());
        const qsizetype at = out.data.size();
        if (out.data.capacity() < at + want) out.data.reserve(std::min(length, std::max<qint64>(2 * at, at + want)));
        out.data.resize(at + want);
        if (readFully(source, out.data.data() + at, want) != want) raise(kStreamReadError);
      }
    }
  } catch (const std::bad_alloc&) {
    raise(kOutOfMemory);
  }
  return out;
}

WorkbookStream parseWorkbookStream(QByteArrayView bytes) {
  MemorySource source(bytes);
  return readWorkbookStream(source);
}

QByteArray encodeWorkbookStream(qint32 aspect, QByteArrayView data) {
  QByteArray out = header(aspect, data.size());
  out.append(data);
  return out;
}

void writeWorkbookStreamFile(const QString& path, qint32 aspect, QByteArrayView data) {
  if (data.size() > kMaxWorkbookStreamData) raise(kOutOfMemory);
  const QString full = vcl::resolvePath(path);
  const QByteArray head = header(aspect, data.size());
  const vcl::WriteOutcome outcome = vcl::writeFileSafely(full, {head, data});
  if (outcome.kind == vcl::WriteOutcome::CannotCreate) throw vcl::EError(vcl::cannotCreateMessage(full, outcome.reason));
  if (!outcome.ok()) raise(kStreamWriteError);
}

}  // namespace content
