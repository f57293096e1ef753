#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "tests/support/temp_content.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vcl::WriteOutcome;
using vcl::WriteStep;

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Files beside the target that a write left behind.
QStringList leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral(".*.new")}, QDir::Files | QDir::Hidden);
}

class SafeWrite : public ::testing::Test {
 protected:
  void TearDown() override { vcl::failWriteStepForTesting(WriteStep::None, 0); }
  QString at(const QString& name) const { return content.root() + '/' + name; }
  TempContent content;
};

TEST_F(SafeWrite, ReplacesOnlyARegularFileOrCreatesOne) {
  content.write("outside/victim", "precious");
  content.write("old", "old bytes");
  ::chmod(at("old").toUtf8().constData(), 0640);
  ASSERT_EQ(::symlink(at("outside/victim").toUtf8().constData(), at("link").toUtf8().constData()), 0);
  ASSERT_EQ(::symlink(at("outside/nothing").toUtf8().constData(), at("dangling").toUtf8().constData()), 0);
  ASSERT_EQ(::mkfifo(at("fifo").toUtf8().constData(), 0644), 0);
  QDir().mkpath(at("folder"));
  struct Row {
    const char* target;
    WriteOutcome::Kind kind;
    const char* reason;
  } rows[] = {
      {"old", WriteOutcome::Written, ""},
      {"new", WriteOutcome::Written, ""},
      {"link", WriteOutcome::CannotCreate, "Is a symbolic link"},
      {"dangling", WriteOutcome::CannotCreate, "Is a symbolic link"},
      {"fifo", WriteOutcome::CannotCreate, "Not a regular file"},
      {"folder", WriteOutcome::CannotCreate, "Is a directory"},
      {"missing/file", WriteOutcome::CannotCreate, "No such file or directory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.target);
    const WriteOutcome outcome = vcl::writeFileSafely(at(row.target), {"new ", "bytes"});
    EXPECT_EQ(outcome.kind, row.kind);
    EXPECT_EQ(outcome.reason, QString::fromUtf8(row.reason));
    if (outcome.ok()) EXPECT_EQ(contentOf(at(row.target)), "new bytes");
  }
  struct stat info {};
  ASSERT_EQ(::stat(at("old").toUtf8().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replacement keeps the old file's permissions
  EXPECT_EQ(contentOf(at("outside/victim")), "precious");
  EXPECT_FALSE(QFileInfo::exists(at("outside/nothing")));
  EXPECT_TRUE(QFileInfo(at("link")).isSymLink());
  EXPECT_TRUE(leftovers(content.root()).isEmpty());
}

// A failure at any step, for writes smaller and larger than any buffer,
// leaves the old file byte for byte and nothing beside it.
TEST_F(SafeWrite, AFailureAtAnyStepKeepsTheOldFile) {
  const QByteArray old(20'000, 'o');
  struct Row {
    WriteStep step;
    int error;
  } rows[] = {{WriteStep::Write, ENOSPC}, {WriteStep::Sync, EIO}, {WriteStep::Rename, EIO}};
  for (const Row& row : rows) {
    for (const qsizetype size : {qsizetype(100), qsizetype(3) << 20}) {
      SCOPED_TRACE(int(row.step) * 1000 + int(size > 100));
      content.write("book", old);
      vcl::failWriteStepForTesting(row.step, row.error);
      const WriteOutcome outcome = vcl::writeFileSafely(at("book"), {QByteArray(size, 'n')});
      vcl::failWriteStepForTesting(WriteStep::None, 0);
      EXPECT_EQ(outcome.kind, WriteOutcome::WriteFailed);
      EXPECT_EQ(outcome.reason, QString::fromLocal8Bit(std::strerror(row.error)));
      EXPECT_EQ(contentOf(at("book")), old);
      EXPECT_TRUE(leftovers(content.root()).isEmpty());
    }
  }
  // The folder's sync comes after the rename: the new file is in place, but
  // the pupil is told that it may not be on the disk.
  vcl::failWriteStepForTesting(WriteStep::FolderSync, EIO);
  EXPECT_EQ(vcl::writeFileSafely(at("book"), {"x"}).kind, WriteOutcome::WriteFailed);
}

// A file system that runs full, as a file-size limit makes it: the write is
// refused by the system itself, not by an injected failure.
TEST_F(SafeWrite, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
  content.write("book", "old");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 8192;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteOutcome under = vcl::writeFileSafely(at("small"), {QByteArray(4096, 's')});
  const WriteOutcome over = vcl::writeFileSafely(at("book"), {QByteArray(16'384, 'b')});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(under.ok());
  EXPECT_EQ(over.kind, WriteOutcome::WriteFailed);
  EXPECT_EQ(contentOf(at("book")), "old");
  EXPECT_TRUE(leftovers(content.root()).isEmpty());
}

// Only regular files are read, and a FIFO or a device fails at once instead
// of blocking or reading without end.
TEST_F(SafeWrite, ReadsOpenOnlyRegularFilesWithoutWaiting) {
  ASSERT_EQ(::mkfifo(at("fifo").toUtf8().constData(), 0644), 0);
  QDir().mkpath(at("folder"));
  struct Row {
    QString path;
    QString message;
  } rows[] = {
      {at("fifo"), QStringLiteral("Cannot open file \"%1\". Not a regular file").arg(at("fifo"))},
      {QStringLiteral("/dev/zero"), QStringLiteral("Cannot open file \"/dev/zero\". Not a regular file")},
      {at("folder"), QStringLiteral("Cannot open file \"%1\". Is a directory").arg(at("folder"))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path.toStdString());
    QElapsedTimer timer;
    timer.start();
    try {
      vcl::readFile(row.path, 1 << 20);
      ADD_FAILURE() << "read";
    } catch (const vcl::EError& e) {
      EXPECT_EQ(e.message(), row.message);
    }
    EXPECT_LT(timer.elapsed(), 2000);
  }
}

}  // namespace
