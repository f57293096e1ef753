#include "content/ole_object.h"

#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "platform/vcl/errors.h"
#include "tests/platform/storage/cfb_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace content {
namespace {

using storage::test::bytes;

QString errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const vcl::EError& e) {
    return e.message();
  }
  return QStringLiteral("(no error)");
}

class OleObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    previous_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override { QDir::setCurrent(previous_); }
  static void put(const QString& name, const QByteArray& data) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  static QByteArray get(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }

  QTemporaryDir dir_;
  QString previous_;
  OleObject ole_;
};

// A workbook stream file whose compound file is followed by slack, as a larger
// memory block leaves it, with aspect 4 and an extra stream.
QByteArray workbookWithSlack(const QByteArray& xlsx) {
  storage::Entry root = makeEmbeddedWorkbook(xlsx);
  root.children.push_back(storage::Entry::stream(QStringLiteral("\u0003ObjInfo"), bytes(6, 9)));
  auto cfb = storage::write(root);
  return encodeWorkbookStream(kAspectIcon, cfb.value() + QByteArray(700, '\xCD'));
}

TEST_F(OleObjectTest, EmptyContainerRefusesToSaveAndIgnoresDestroy) {
  EXPECT_TRUE(ole_.isEmpty());
  EXPECT_EQ(ole_.aspect(), kAspectContent);
  EXPECT_FALSE(ole_.isChanged());
  ole_.DestroyObject();
  EXPECT_TRUE(ole_.isEmpty());
  put(QStringLiteral("old"), "old bytes");
  for (const QString& target : {QStringLiteral("old"), QStringLiteral("new")}) {
    EXPECT_EQ(errorOf([&] { ole_.SaveToFile(target); }), QString::fromLatin1(kEmptyContainer));
  }
  EXPECT_EQ(get(QStringLiteral("old")), "old bytes");
  EXPECT_FALSE(QFile::exists(QStringLiteral("new")));
  EXPECT_EQ(errorOf([&] { ole_.package(); }), QString::fromLatin1(kEmptyContainer));
}

TEST_F(OleObjectTest, UneditedObjectSavesEveryByteAndTheAspect) {
  const QByteArray file = workbookWithSlack("PK" + bytes(20000, 1));
  put(QStringLiteral("in"), file);
  ole_.LoadFromFile(QStringLiteral("in"));
  EXPECT_FALSE(ole_.isEmpty());
  EXPECT_TRUE(ole_.isChanged());  // a load marks the object changed
  EXPECT_EQ(ole_.aspect(), kAspectIcon);
  EXPECT_TRUE(ole_.isWorkbook());
  EXPECT_EQ(ole_.classId(), kWorkbookClsid);
  ole_.SaveToFile(QStringLiteral("out"));
  EXPECT_FALSE(ole_.isChanged());
  EXPECT_EQ(get(QStringLiteral("out")), file);  // slack and all
  ole_.SaveToFile(QStringLiteral("out2"));
  EXPECT_EQ(get(QStringLiteral("out2")), file);
}

TEST_F(OleObjectTest, EditedPackageIsWrittenAndOtherStreamsKept) {
  put(QStringLiteral("in"), workbookWithSlack("PK old"));
  ole_.LoadFromFile(QStringLiteral("in"));
  ole_.SaveToFile(QStringLiteral("first"));
  ASSERT_FALSE(ole_.isChanged());
  const storage::Entry before = ole_.storageTree();
  const QByteArray edited = "PK" + bytes(9000, 2);
  ole_.setPackage(edited);
  EXPECT_TRUE(ole_.isChanged());
  EXPECT_EQ(ole_.package(), edited);
  ole_.SaveToFile(QStringLiteral("second"));
  EXPECT_FALSE(ole_.isChanged());

  OleObject back;
  back.LoadFromFile(QStringLiteral("second"));
  EXPECT_EQ(back.aspect(), kAspectIcon);
  EXPECT_EQ(back.package(), edited);
  storage::Entry expected = before;
  expected.child(kPackageStreamName)->data = edited;
  EXPECT_TRUE(back.storageTree() == expected);
}

TEST_F(OleObjectTest, FailedOpenKeepsTheObjectLaterFailuresEmptyIt) {
  put(QStringLiteral("good"), workbookWithSlack("PK good"));
  const QByteArray badCfb = encodeWorkbookStream(1, storage::test::flipByte(makeEmbeddedWorkbookFile("PK"), 0));
  const QByteArray loopingCfb = [] {
    QByteArray cfb = makeEmbeddedWorkbookFile("PK");
    const std::uint32_t dir = storage::test::getU32(cfb, 48);
    return encodeWorkbookStream(1, storage::test::setU32(cfb, storage::test::fatEntryOffset(cfb, dir), dir));
  }();
  put(QStringLiteral("signature"), "BDOX" + QByteArray(8, '\0'));
  put(QStringLiteral("short"), "BDOC");
  put(QStringLiteral("not-cfb"), badCfb);
  put(QStringLiteral("looping"), loopingCfb);
  struct Row {
    const char* file;
    QString message;
    bool keepsObject;
  };
  const Row rows[] = {
      {"missing", QStringLiteral("Cannot open file \"%1\". No such file or directory").arg(QDir::current().filePath(QStringLiteral("missing"))), true},
      {"signature", QString::fromLatin1(kInvalidStreamFormat), false},
      {"short", QString::fromLatin1(kStreamReadError), false},
      {"not-cfb", QStringLiteral("The file is not a valid compound file."), false},
      {"looping", QStringLiteral("The compound file is corrupt."), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ole_.LoadFromFile(QStringLiteral("good"));
    EXPECT_EQ(errorOf([&] { ole_.LoadFromFile(QString::fromLatin1(row.file)); }), row.message);
    EXPECT_EQ(ole_.isEmpty(), !row.keepsObject);
    if (row.keepsObject) EXPECT_EQ(ole_.package(), "PK good");
    EXPECT_EQ(ole_.aspect(), kAspectIcon);  // adopted only by a load that succeeds
  }
}

TEST_F(OleObjectTest, ObjectOfAnotherClassKeepsItsBytes) {
  storage::Entry root = storage::test::sampleTree();
  root.clsid = *storage::clsidFromString(u"{0003000C-0000-0000-C000-000000000046}");
  const QByteArray file = encodeWorkbookStream(1, storage::write(root).value());
  put(QStringLiteral("other"), file);
  ole_.LoadFromFile(QStringLiteral("other"));
  EXPECT_FALSE(ole_.isWorkbook());
  EXPECT_EQ(ole_.SaveToBytes(), file);
}

TEST_F(OleObjectTest, NewWorkbookSavesInTheEmbeddedLayout) {
  ole_.CreateWorkbook("PK new");
  EXPECT_TRUE(ole_.isChanged());
  ole_.SaveToFile(QStringLiteral("made"));
  EXPECT_EQ(get(QStringLiteral("made")), makeWorkbookStreamFile("PK new"));
}

}  // namespace
}  // namespace content
