#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "tests/platform/storage/cfb_test_util.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace storage {
namespace {

using namespace storage::test;

struct Sibling {
  std::uint32_t left, right;
  std::uint8_t color;
  QString name;
};

Sibling sibling(const QByteArray& file, std::uint32_t i) {
  const std::uint64_t at = entryOffset(file, i);
  const auto* p = reinterpret_cast<const std::uint8_t*>(file.constData()) + at;
  QString name;
  for (int k = 0; k < cfb::getU16(p + 64) / 2 - 1; ++k) name += QChar(cfb::getU16(p + 2 * k));
  return {getU32(file, at + 68), getU32(file, at + 72), p[67], name};
}

// Checks the sibling tree under `node`: names in order, no red entry with a red
// child, the same number of black entries on every path. Returns that number.
int checkRedBlack(const QByteArray& file, std::uint32_t node, const QString* low, const QString* high, bool parentRed) {
  if (node == cfb::kNoStream) return 1;
  const Sibling s = sibling(file, node);
  if (low) EXPECT_TRUE(nameLess(*low, s.name)) << s.name.toStdString();
  if (high) EXPECT_TRUE(nameLess(s.name, *high)) << s.name.toStdString();
  const bool red = s.color == cfb::kRed;
  EXPECT_FALSE(red && parentRed) << "red entry under a red entry: " << s.name.toStdString();
  const int left = checkRedBlack(file, s.left, low, &s.name, red);
  const int right = checkRedBlack(file, s.right, &s.name, high, red);
  EXPECT_EQ(left, right) << "black heights differ under " << s.name.toStdString();
  return left + (red ? 0 : 1);
}

TEST(CfbWriter, StoresChildrenAsAValidRedBlackTree) {
  for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 12, 15, 16, 31, 33, 100}) {
    SCOPED_TRACE(n);
    Entry root = Entry::storage(QStringLiteral("Root Entry"));
    for (int i = 0; i < n; ++i) root.children.push_back(Entry::stream(QStringLiteral("n%1").arg(i * 7919 % 1000), {}));
    auto file = write(root);
    ASSERT_TRUE(file.ok());
    const std::uint32_t top = getU32(file.value(), entryOffset(file.value(), 0) + cfb::kOffEntryChild);
    checkRedBlack(file.value(), top, nullptr, nullptr, false);
  }
}

TEST(CfbWriter, RefusesTreesItCannotWrite) {
  const auto withChild = [](Entry child) {
    return Entry::storage(QStringLiteral("Root Entry"), {std::move(child)});
  };
  Entry nested = Entry::storage(QStringLiteral("Root Entry"));
  Entry* at = &nested;
  for (int depth = 1; depth <= kMaxStorageDepth; ++depth) {
    at->children.push_back(Entry::storage(QStringLiteral("d")));
    at = &at->children.back();
  }
  struct Row {
    const char* name;
    Entry tree;
    ErrorCode code;
  };
  const Row rows[] = {
      {"root is a stream", Entry::stream(QStringLiteral("Root Entry"), "x"), ErrorCode::kInvalidTree},
      {"empty name", withChild(Entry::stream(QString(), "x")), ErrorCode::kInvalidTree},
      {"32 characters", withChild(Entry::stream(QString(32, QLatin1Char('a')), "x")), ErrorCode::kInvalidTree},
      {"slash", withChild(Entry::stream(QStringLiteral("a/b"), "x")), ErrorCode::kInvalidTree},
      {"exclamation mark", withChild(Entry::stream(QStringLiteral("a!"), "x")), ErrorCode::kInvalidTree},
      {"names equal but for case",
       Entry::storage(QStringLiteral("Root Entry"), {Entry::stream(QStringLiteral("Data"), "x"), Entry::storage(QStringLiteral("DATA"))}),
       ErrorCode::kInvalidTree},
      {"storages nested beyond the limit", nested, ErrorCode::kTooDeep},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto result = write(row.tree);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, row.code);
  }
  // Exactly 31 characters is the longest name the format holds.
  EXPECT_TRUE(write(withChild(Entry::stream(QString(31, QLatin1Char('a')), "x"))).ok());
}

TEST(CfbWriter, DirectoryEntryLimitMatchesTheReader) {
  Entry root = Entry::storage(QStringLiteral("Root Entry"));
  root.children.reserve(kMaxDirectoryEntries);
  for (std::uint32_t i = 0; i + 1 < kMaxDirectoryEntries; ++i)
    root.children.push_back(Entry::stream(QString::number(i), {}));
  auto full = write(root);
  ASSERT_TRUE(full.ok());
  EXPECT_TRUE(read(full.value()).ok());
  root.children.push_back(Entry::stream(QStringLiteral("one more"), {}));
  auto over = write(root);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().code, ErrorCode::kTooLarge);
}

// python3-olefile from Debian as an independent reader of what we write.
constexpr char kOlefileListing[] = R"(
import hashlib, sys
try:
    import olefile
except ImportError:
    sys.exit(77)
ole = olefile.OleFileIO(sys.argv[1])
print("root CLSID {%s}" % (ole.root.clsid or "00000000-0000-0000-0000-000000000000"))
for path in ole.listdir(streams=True, storages=False):
    data = ole.openstream(path).read()
    print("%s\t%d\t%s" % ("/".join(path), len(data), hashlib.sha256(data).hexdigest()))
)";

QStringList ourListing(const Entry& root) {
  QStringList lines;
  for (const StreamRef& s : listStreams(root))
    lines << QStringLiteral("%1\t%2\t%3")
                 .arg(s.path.join(QLatin1Char('/')))
                 .arg(s.entry->data.size())
                 .arg(QString::fromLatin1(QCryptographicHash::hash(s.entry->data, QCryptographicHash::Sha256).toHex()));
  lines.sort();
  return lines;
}

TEST(CfbWriter, OlefileReadsWhatWeWrite) {
  const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
  Entry many = sampleTree();
  for (int i = 0; i < 200; ++i) many.children.push_back(Entry::stream(QStringLiteral("extra%1").arg(i), bytes(i * 37, unsigned(i))));
  Entry difat = Entry::storage(QStringLiteral("Root Entry"), {Entry::stream(QStringLiteral("Big"), bytes(8 << 20, 3))});
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Entry& tree : {sampleTree(), many, difat}) {
    auto file = write(tree);
    ASSERT_TRUE(file.ok());
    const QString path = dir.filePath(QStringLiteral("test.cfb"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file.value());
    out.close();
    QProcess py;
    py.start(python, {QStringLiteral("-c"), QString::fromLatin1(kOlefileListing), path});
    ASSERT_TRUE(py.waitForFinished(60000));
    if (py.exitCode() == 77) GTEST_SKIP() << "python3-olefile is not installed";
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("root CLSID ") + clsidToString(tree.clsid));
    lines.sort();
    EXPECT_EQ(lines, ourListing(tree));
  }
}

}  // namespace
}  // namespace storage
