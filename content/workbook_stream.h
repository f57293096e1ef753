#pragma once
// Workbook stream files: the example workbooks as the course stores them.
//
//   file   := signature aspect length data
//   signature := "BDOC"            (42 44 4F 43)
//   aspect := int32 LE             1 = draw the content, 4 = draw an icon
//   length := uint32 LE            N, the number of data bytes
//   data   := N bytes              a compound file, possibly followed by slack
//
// Nothing follows the data. Reading checks only the signature; the data may be
// longer than the compound file inside it and is kept whole.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

namespace content {

inline constexpr char kWorkbookStreamSignature[4] = {'B', 'D', 'O', 'C'};
inline constexpr qsizetype kWorkbookStreamHeaderSize = 12;
inline constexpr qint32 kAspectContent = 1;
inline constexpr qint32 kAspectIcon = 4;
// A data length above this is refused with "Out of memory" before anything is
// allocated; the course's workbooks are a few dozen kilobytes.
inline constexpr qint64 kMaxWorkbookStreamData = qint64(256) << 20;

// The messages of the format, exactly as the pupil sees them.
inline constexpr char kStreamReadError[] = "Stream read error";
inline constexpr char kInvalidStreamFormat[] = "Invalid stream format";
inline constexpr char kOutOfMemory[] = "Out of memory";
inline constexpr char kStreamWriteError[] = "Stream write error";

struct WorkbookStream {
  qint32 aspect = kAspectContent;
  QByteArray data;  // all N bytes after the header
};

// Where the bytes of a workbook stream come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `max` bytes into `buffer`; 0 at the end, -1 on a read error.
  virtual qint64 read(char* buffer, qint64 max) = 0;
  // Bytes left to read, or -1 when the source cannot tell.
  virtual qint64 remaining() const { return -1; }
};

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(QByteArrayView bytes) : bytes_(bytes) {}
  qint64 read(char* buffer, qint64 max) override;
  qint64 remaining() const override { return bytes_.size() - pos_; }

 private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

// A workbook stream file opened for reading. Opening is a step of its own so
// that the container can keep its object when the open fails.
class WorkbookStreamFile : public ByteSource {
 public:
  // Resolves a content path ("\" or "/" separators, names matched without
  // regard to case when no exact match exists) and opens it.
  // Throws vcl::EError("Cannot open file \"FULL\". REASON").
  static WorkbookStreamFile open(const QString& path);
  WorkbookStreamFile(WorkbookStreamFile&& other) noexcept;
  WorkbookStreamFile& operator=(WorkbookStreamFile&&) = delete;
  ~WorkbookStreamFile() override;
  qint64 read(char* buffer, qint64 max) override;
  qint64 remaining() const override;
  const QString& fullPath() const { return fullPath_; }

 private:
  WorkbookStreamFile(int fd, QString fullPath) : fd_(fd), fullPath_(std::move(fullPath)) {}
  int fd_;
  QString fullPath_;
};

// The header and data, read step by step. Throws vcl::EError with
// "Stream read error" (fewer than 12 header bytes, fewer than N data bytes, a
// read that fails), "Invalid stream format" (any other signature) or
// "Out of memory" (N above kMaxWorkbookStreamData or not allocatable). A
// length larger than what the source holds is refused before the data buffer
// is allocated; a source that cannot tell its size gets a buffer that grows
// only as the bytes arrive.
WorkbookStream readWorkbookStream(ByteSource& source);
WorkbookStream parseWorkbookStream(QByteArrayView bytes);

// The whole file: header and data.
QByteArray encodeWorkbookStream(qint32 aspect, QByteArrayView data);

// Creates or replaces the file at a content path. The bytes go to a new file
// beside the target, which is flushed to disk and then renamed over the
// target, so a failed save leaves any old file exactly as it was. Throws
// vcl::EError("Cannot create file \"FULL\". REASON") when the file cannot be
// created and "Stream write error" when writing, flushing or renaming fails.
void writeWorkbookStreamFile(const QString& path, qint32 aspect, QByteArrayView data);

}  // namespace content
