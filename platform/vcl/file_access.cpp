#include "platform/vcl/file_access.h"

#include "platform/vcl/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace vcl {

QString resolvePath(const QString& path) {
  QString normal = path;
  normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList names = normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString current = normal.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QDir::currentPath();
  bool found = true;
  for (const QString& name : names) {
    QString next = current.endsWith(QLatin1Char('/')) ? current + name : current + QLatin1Char('/') + name;
    if (found && !QFileInfo::exists(next)) {
      // No exact match: look for the one entry that matches without regard to case.
      const QStringList entries = QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
      QString match;
      for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
          match = entry;
          break;
        }
      }
      if (match.isEmpty()) {
        found = false;
      } else {
        next = current.endsWith(QLatin1Char('/')) ? current + match : current + QLatin1Char('/') + match;
      }
    }
    current = next;
  }
  return current;
}

bool FileExists(const QString& path) {
  const QFileInfo info(resolvePath(path));
  return info.exists() && info.isFile();
}

QString cannotOpenMessage(const QString& fullPath, const QString& reason) {
  return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(fullPath), reason);
}

QString cannotCreateMessage(const QString& fullPath, const QString& reason) {
  return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(fullPath), reason);
}

QByteArray readFile(const QString& path, qint64 maxBytes) {
  const QString full = resolvePath(path);
  const QByteArray native = QFile::encodeName(full);
  errno = 0;
  FILE* f = std::fopen(native.constData(), "rb");
  if (!f) throw EError(cannotOpenMessage(full, QString::fromLocal8Bit(std::strerror(errno))));
  QFileInfo info(full);
  if (info.isDir()) {
    std::fclose(f);
    throw EError(cannotOpenMessage(full, QString::fromLocal8Bit(std::strerror(EISDIR))));
  }
  if (info.size() > maxBytes) {
    std::fclose(f);
    throw EError(cannotOpenMessage(full, QStringLiteral("File too large")));
  }
  QByteArray data;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    if (data.size() + qint64(n) > maxBytes) {
      std::fclose(f);
      throw EError(cannotOpenMessage(full, QStringLiteral("File too large")));
    }
    data.append(buffer, qsizetype(n));
  }
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) throw EError(cannotOpenMessage(full, QString::fromLocal8Bit(std::strerror(error))));
  return data;
}

}  // namespace vcl
