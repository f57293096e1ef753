#pragma once
// Opening files named by content paths. A path is relative to the current
// folder; "\" and "/" both separate folders. Each name is matched exactly
// first and, when no exact match exists, without regard to case (the content
// was named on a case-blind file system).
#include <QByteArray>
#include <QString>

namespace vcl {

// The absolute path a content path resolves to. When some name does not exist
// the result keeps the remaining names as written (so messages name the path
// the program looked for).
QString resolvePath(const QString& path);

// True when the path names an existing regular file.
bool FileExists(const QString& path);

// Reads the whole file. Throws EError("Cannot open file \"FULL\". REASON").
// REQUIRES: maxBytes bounds what is read; a larger file fails the same way
// with the reason "File too large".
QByteArray readFile(const QString& path, qint64 maxBytes = qint64(1) << 30);

// The messages of failed opens, with the full path and the system's reason.
QString cannotOpenMessage(const QString& fullPath, const QString& reason);
QString cannotCreateMessage(const QString& fullPath, const QString& reason);

}  // namespace vcl
