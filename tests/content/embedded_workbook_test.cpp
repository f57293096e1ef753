#include "content/embedded_workbook.h"

#include "content/workbook_stream.h"
#include "platform/storage/cfb_reader.h"
#include "tests/platform/storage/cfb_test_util.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using storage::test::bytes;

TEST(EmbeddedWorkbook, NewFileHasTheWorkbookLayout) {
  const QByteArray xlsx = "PK\x03\x04" + bytes(30000, 1);
  const WorkbookStream stream = parseWorkbookStream(makeWorkbookStreamFile(xlsx));
  EXPECT_EQ(stream.aspect, kAspectContent);
  auto file = storage::read(stream.data);
  ASSERT_TRUE(file.ok());
  const storage::Entry& root = file->root;
  EXPECT_EQ(storage::clsidToString(root.clsid), QStringLiteral("{00020830-0000-0000-C000-000000000046}"));
  ASSERT_EQ(root.children.size(), 3u);
  EXPECT_EQ(root.child(kOleStreamName)->data, QByteArray::fromHex("01000002" "00000000" "00000000" "00000000" "00000000"));
  EXPECT_EQ(root.child(kPackageStreamName)->data, xlsx);

  const EmbeddedObjectInfo info = describeEmbeddedObject(root);
  EXPECT_TRUE(info.isWorkbook);
  EXPECT_EQ(info.package, xlsx);
  EXPECT_EQ(info.userType, QString::fromLatin1(kWorkbookUserType));
  EXPECT_EQ(info.progId, QString::fromLatin1(kWorkbookProgId));
  // The CompObj header names the class too.
  EXPECT_EQ(root.child(kCompObjStreamName)->data.mid(8, 20),
            QByteArray::fromHex("ffffffff") + QByteArray(reinterpret_cast<const char*>(kWorkbookClsid.data()), 16));
}

TEST(EmbeddedWorkbook, OtherObjectsAreDescribedNotMistaken) {
  struct Row {
    const char* name;
    storage::Entry root;
    bool isWorkbook;
  };
  storage::Entry otherClass = makeEmbeddedWorkbook("xlsx");
  otherClass.clsid[0] ^= 1;
  storage::Entry noPackage = makeEmbeddedWorkbook("xlsx");
  std::erase_if(noPackage.children, [](const storage::Entry& e) { return e.name == kPackageStreamName; });
  storage::Entry packageStorage = makeEmbeddedWorkbook("xlsx");
  *packageStorage.child(kPackageStreamName) = storage::Entry::storage(kPackageStreamName);
  storage::Entry oddCompObj = makeEmbeddedWorkbook("xlsx");
  oddCompObj.child(kCompObjStreamName)->data = storage::test::setU32(oddCompObj.child(kCompObjStreamName)->data, 28, 0x7FFFFFFF);
  const Row rows[] = {
      {"other class", otherClass, false},
      {"no Package stream", noPackage, false},
      {"Package is a storage", packageStorage, false},
      {"CompObj string length beyond the stream", oddCompObj, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const EmbeddedObjectInfo info = describeEmbeddedObject(row.root);
    EXPECT_EQ(info.isWorkbook, row.isWorkbook);
    EXPECT_EQ(info.clsid, row.root.clsid);
  }
  EXPECT_TRUE(describeEmbeddedObject(oddCompObj).userType.isEmpty());
}

}  // namespace
}  // namespace content
