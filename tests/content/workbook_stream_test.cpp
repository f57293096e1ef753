#include "content/workbook_stream.h"

#include "platform/vcl/errors.h"
#include "tests/platform/storage/cfb_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace content {
namespace {

using storage::test::bytes;
using storage::test::setU32;

QString errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const vcl::EError& e) {
    return e.message();
  }
  return QStringLiteral("(no error)");
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeAll(const QString& path, const QByteArray& data) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

TEST(WorkbookStream, ReadsHeaderAndDataStepByStep) {
  const QByteArray data = bytes(300, 1);
  const QByteArray good = encodeWorkbookStream(4, data);
  struct Row {
    const char* name;
    QByteArray input;
    const char* error;  // nullptr: reads
  };
  const Row rows[] = {
      {"whole file", good, nullptr},
      {"bytes after the data are not read", good + "tail", nullptr},
      {"empty file", {}, kStreamReadError},
      {"header of 11 bytes", good.first(11), kStreamReadError},
      {"other signature", QByteArray("BDOD") + good.mid(4), kInvalidStreamFormat},
      {"signature in lower case", QByteArray("bdoc") + good.mid(4), kInvalidStreamFormat},
      {"short signature before 12 bytes", QByteArray("BDOC"), kStreamReadError},
      {"data shorter than N", good.first(good.size() - 1), kStreamReadError},
      {"N above the limit", setU32(good, 8, quint32(kMaxWorkbookStreamData + 1)), kOutOfMemory},
      {"N of 4 GiB", setU32(good, 8, 0xFFFFFFFF), kOutOfMemory},
      {"N larger than the file, under the limit", setU32(good, 8, quint32(kMaxWorkbookStreamData)), kStreamReadError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.error) {
      const WorkbookStream stream = parseWorkbookStream(row.input);
      EXPECT_EQ(stream.aspect, 4);
      EXPECT_EQ(stream.data, data);
    } else {
      EXPECT_EQ(errorOf([&] { parseWorkbookStream(row.input); }), QString::fromLatin1(row.error));
    }
  }
}

// A source that cannot tell its size, hands out a few bytes per call and may
// fail after a given number of bytes (a pipe, a failing device).
class TrickleSource : public ByteSource {
 public:
  TrickleSource(QByteArray bytes, qsizetype failAt = -1) : bytes_(std::move(bytes)), failAt_(failAt) {}
  qint64 read(char* buffer, qint64 max) override {
    if (failAt_ >= 0 && pos_ >= failAt_) return -1;
    const qint64 n = std::min<qint64>({max, 7, bytes_.size() - pos_});
    std::memcpy(buffer, bytes_.constData() + pos_, size_t(n));
    pos_ += n;
    return n;
  }

 private:
  QByteArray bytes_;
  qsizetype failAt_;
  qsizetype pos_ = 0;
};

TEST(WorkbookStream, ReadsSourcesOfUnknownSize) {
  const QByteArray data = bytes(200000, 5);
  const QByteArray good = encodeWorkbookStream(1, data);
  TrickleSource whole(good);
  EXPECT_EQ(readWorkbookStream(whole).data, data);
  TrickleSource cut(good.first(good.size() - 10));
  EXPECT_EQ(errorOf([&] { readWorkbookStream(cut); }), QString::fromLatin1(kStreamReadError));
  TrickleSource failing(good, 100000);
  EXPECT_EQ(errorOf([&] { readWorkbookStream(failing); }), QString::fromLatin1(kStreamReadError));
  TrickleSource failingHeader(good, 5);
  EXPECT_EQ(errorOf([&] { readWorkbookStream(failingHeader); }), QString::fromLatin1(kStreamReadError));
}

TEST(WorkbookStream, HeaderLayoutIsExact) {
  const QByteArray file = encodeWorkbookStream(-2, "abc");
  EXPECT_EQ(file, QByteArray::fromHex("42444f43" "feffffff" "03000000") + "abc");
  EXPECT_EQ(parseWorkbookStream(file).aspect, -2);
}

class WorkbookStreamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
    QDir().mkpath(QStringLiteral("doc/prim/prim1/oper"));
  }
  void TearDown() override { QDir::setCurrent(previous_); }
  QString full(const QString& relative) const { return QDir(dir_.path()).filePath(relative); }
  QStringList folder(const QString& relative) const {
    return QDir(full(relative)).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
  QString previous_;
};

TEST_F(WorkbookStreamFiles, WritesAndReadsContentPaths) {
  const QByteArray data = bytes(50000, 2);
  writeWorkbookStreamFile(QStringLiteral("doc\\prim\\prim1\\oper\\oper101"), 1, data);
  EXPECT_EQ(readAll(full(QStringLiteral("doc/prim/prim1/oper/oper101"))), encodeWorkbookStream(1, data));
  // Names are matched without regard to case, "\" and "/" both separate.
  WorkbookStreamFile file = WorkbookStreamFile::open(QStringLiteral("DOC/Prim\\PRIM1\\oper\\OPER101"));
  const WorkbookStream back = readWorkbookStream(file);
  EXPECT_EQ(back.data, data);
  // A second save replaces the file whole.
  writeWorkbookStreamFile(QStringLiteral("doc\\prim\\prim1\\oper\\oper101"), 4, "x");
  EXPECT_EQ(readAll(full(QStringLiteral("doc/prim/prim1/oper/oper101"))), encodeWorkbookStream(4, "x"));
  EXPECT_EQ(folder(QStringLiteral("doc/prim/prim1/oper")), QStringList{QStringLiteral("oper101")});
}

TEST_F(WorkbookStreamFiles, ReportsFilesThatCannotBeOpenedOrCreated) {
  EXPECT_EQ(errorOf([] { WorkbookStreamFile::open(QStringLiteral("doc\\prim\\oper000")); }),
            QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(full(QStringLiteral("doc/prim/oper000"))));
  EXPECT_EQ(errorOf([] { WorkbookStreamFile::open(QStringLiteral("doc\\prim")); }),
            QStringLiteral("Cannot open file \"%1\". Is a directory").arg(full(QStringLiteral("doc/prim"))));
  const QString missingFolder = errorOf([] { writeWorkbookStreamFile(QStringLiteral("doc\\prim\\prim2\\post\\post201"), 1, "x"); });
  EXPECT_TRUE(missingFolder.startsWith(
      QStringLiteral("Cannot create file \"%1\". ").arg(full(QStringLiteral("doc/prim/prim2/post/post201")))))
      << missingFolder.toStdString();
  EXPECT_GT(missingFolder.size(), missingFolder.lastIndexOf(QStringLiteral("\". ")) + 3);
  // A folder standing where the file should go stays a folder.
  QDir().mkpath(QStringLiteral("doc/prim/prim1/oper/oper102"));
  EXPECT_TRUE(errorOf([] { writeWorkbookStreamFile(QStringLiteral("doc\\prim\\prim1\\oper\\oper102"), 1, "x"); })
                  .startsWith(QStringLiteral("Cannot create file \"")));
  EXPECT_TRUE(QFileInfo(full(QStringLiteral("doc/prim/prim1/oper/oper102"))).isDir());
}

// A save that fails midway (here the file-size limit, as a full disk would)
// leaves the old file exactly as it was and no stray file beside it.
TEST_F(WorkbookStreamFiles, FailedSaveKeepsTheOldFile) {
  const QString path = QStringLiteral("doc\\prim\\prim1\\oper\\oper103");
  const QByteArray old = encodeWorkbookStream(1, bytes(100, 3));
  writeAll(full(QStringLiteral("doc/prim/prim1/oper/oper103")), old);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const QString error = errorOf([&] { writeWorkbookStreamFile(path, 1, bytes(50000, 4)); });
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(error, QString::fromLatin1(kStreamWriteError));
  EXPECT_EQ(readAll(full(QStringLiteral("doc/prim/prim1/oper/oper103"))), old);
  EXPECT_EQ(folder(QStringLiteral("doc/prim/prim1/oper")), QStringList{QStringLiteral("oper103")});
}

}  // namespace
}  // namespace content
