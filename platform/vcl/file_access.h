#pragma once
// Opening files named by content paths. A path is relative to the current
// folder; "\" and "/" both separate folders. Each name is matched exactly
// first and, when no exact match exists, without regard to case (the content
// was named on a case-blind file system).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>

namespace vcl {

// The absolute path a content path resolves to. When some name does not exist
// the result keeps the remaining names as written (so messages name the path
// the program looked for).
QString resolvePath(const QString& path);

// True when the path names an existing regular file.
bool FileExists(const QString& path);

// Opens a resolved path for reading: only a regular file, and without ever
// waiting (a FIFO, a device or a folder in its place fails at once). Returns
// the descriptor; throws EError("Cannot open file \"FULL\". REASON").
int openForReading(const QString& fullPath);

// Reads the whole file. Throws EError("Cannot open file \"FULL\". REASON").
// REQUIRES: maxBytes bounds what is read; a larger file fails the same way
// with the reason "File too large".
QByteArray readFile(const QString& path, qint64 maxBytes = qint64(1) << 30);

// The one way a file is written. The bytes go to a new file beside the
// target, which is written, flushed and synced, then renamed over the target;
// then the folder is synced. The target must be a regular file or absent: a
// link (even a dangling one), a folder, a device or a FIFO in its place is
// refused and nothing it points to is touched. On any failure the new file is
// removed and the previous file stays as it was, byte for byte.
struct WriteOutcome {
  enum Kind { Written, CannotCreate, WriteFailed };
  Kind kind = Written;
  QString reason;  // the system's description of the cause
  bool ok() const { return kind == Written; }
};
WriteOutcome writeFileSafely(const QString& fullPath, std::initializer_list<QByteArrayView> parts);

// Tests make one step of the next writes fail as a full or broken disk would.
enum class WriteStep { None, Write, Sync, Rename, FolderSync };
void failWriteStepForTesting(WriteStep step, int error);

// The messages of failed opens, with the full path and the system's reason.
QString cannotOpenMessage(const QString& fullPath, const QString& reason);
QString cannotCreateMessage(const QString& fullPath, const QString& reason);

}  // namespace vcl
