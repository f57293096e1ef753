#include "platform/vcl/file_access.h"

#include "platform/vcl/errors.h"

#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

QString reasonOf(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

WriteStep gFailingStep = WriteStep::None;
int gFailingError = 0;

// True when a test makes this step fail; errno then says why.
bool injected(WriteStep which) {
  if (gFailingStep != which) return false;
  errno = gFailingError;
  return true;
}

bool writeAll(int fd, QByteArrayView bytes) {
  const char* at = bytes.data();
  qint64 left = bytes.size();
  while (left > 0) {
    if (injected(WriteStep::Write)) return false;
    const ssize_t n = ::write(fd, at, size_t(std::min<qint64>(left, qint64(1) << 30)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    at += n;
    left -= n;
  }
  return true;
}

}  // namespace

void failWriteStepForTesting(WriteStep which, int error) {
  gFailingStep = which;
  gFailingError = error;
}

int openForReading(const QString& full) {
  const QByteArray native = QFile::encodeName(full);
  const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw EError(cannotOpenMessage(full, reasonOf(errno)));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const QString reason = S_ISDIR(info.st_mode) ? reasonOf(EISDIR) : QStringLiteral("Not a regular file");
    ::close(fd);
    throw EError(cannotOpenMessage(full, reason));
  }
  return fd;
}

QByteArray readFile(const QString& path, qint64 maxBytes) {
  const QString full = resolvePath(path);
  const int fd = openForReading(full);
  QByteArray data;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw EError(cannotOpenMessage(full, reasonOf(error)));
    }
    if (n == 0) break;
    if (data.size() + qint64(n) > maxBytes) {
      ::close(fd);
      throw EError(cannotOpenMessage(full, QStringLiteral("File too large")));
    }
    data.append(buffer, qsizetype(n));
  }
  ::close(fd);
  return data;
}

WriteOutcome writeFileSafely(const QString& fullPath, std::initializer_list<QByteArrayView> parts) {
  const QFileInfo target(fullPath);
  const QByteArray folder = QFile::encodeName(target.absolutePath());
  const QByteArray name = QFile::encodeName(target.fileName());
  auto refuse = [](WriteOutcome::Kind kind, QString reason) { return WriteOutcome{kind, std::move(reason)}; };

  // Only a regular file is replaced; a link is never followed.
  struct stat old {};
  const bool existed = ::lstat(QFile::encodeName(fullPath).constData(), &old) == 0;
  if (!existed && errno != ENOENT) return refuse(WriteOutcome::CannotCreate, reasonOf(errno));
  if (existed && S_ISLNK(old.st_mode)) return refuse(WriteOutcome::CannotCreate, QStringLiteral("Is a symbolic link"));
  if (existed && S_ISDIR(old.st_mode)) return refuse(WriteOutcome::CannotCreate, reasonOf(EISDIR));
  if (existed && !S_ISREG(old.st_mode)) return refuse(WriteOutcome::CannotCreate, QStringLiteral("Not a regular file"));

  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return refuse(WriteOutcome::CannotCreate, reasonOf(errno));
  // The new file beside the target: a name nobody else holds, created here.
  QByteArray beside;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    beside = "." + name + "." + QByteArray::number(::getpid()) + "-" +
             QByteArray::number(quint32(QRandomGenerator::global()->generate()), 36) + ".new";
    fd = ::openat(dir, beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    ::close(dir);
    return refuse(WriteOutcome::CannotCreate, reasonOf(error));
  }
  bool written = true;
  for (QByteArrayView part : parts) written = written && writeAll(fd, part);
  // The replacement keeps the permissions of the file it replaces.
  if (written && existed) ::fchmod(fd, old.st_mode & 07777);
  written = written && !injected(WriteStep::Sync) && ::fdatasync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && (injected(WriteStep::Rename) || ::renameat(dir, beside.constData(), dir, name.constData()) != 0)) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlinkat(dir, beside.constData(), 0);
    ::close(dir);
    return refuse(WriteOutcome::WriteFailed, reasonOf(error));
  }
  const bool synced = !injected(WriteStep::FolderSync) && ::fsync(dir) == 0;
  error = errno;
  ::close(dir);
  if (!synced) return refuse(WriteOutcome::WriteFailed, reasonOf(error));
  return {};
}

}  // namespace vcl
