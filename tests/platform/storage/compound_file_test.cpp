#include "platform/storage/compound_file.h"

#include <gtest/gtest.h>

namespace storage {
namespace {

TEST(Clsid, TextFormRoundTripsAndRejectsMalformedText) {
  const auto clsid = clsidFromString(u"{00020830-0000-0000-C000-000000000046}");
  ASSERT_TRUE(clsid);
  // Data1..Data3 are stored little-endian.
  const Clsid stored = {0x30, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
  EXPECT_EQ(*clsid, stored);
  EXPECT_EQ(clsidToString(*clsid), QStringLiteral("{00020830-0000-0000-C000-000000000046}"));
  EXPECT_EQ(clsidToString(*clsidFromString(u"{12345678-9abc-def0-1122-334455667788}")),
            QStringLiteral("{12345678-9ABC-DEF0-1122-334455667788}"));
  for (const char16_t* bad : {u"", u"00020830-0000-0000-C000-000000000046", u"{00020830-0000-0000-C000-00000000004G}",
                              u"{00020830+0000-0000-C000-000000000046}", u"{00020830-0000-0000-C000-0000000000461}"}) {
    SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
    EXPECT_FALSE(clsidFromString(QStringView(bad)));
  }
}

TEST(CompoundTree, FindsStreamsByPathWithoutRegardToCase) {
  Entry root = Entry::storage(QStringLiteral("Root Entry"),
                              {Entry::stream(QStringLiteral("Package"), "xlsx"),
                               Entry::storage(QStringLiteral("Sub"), {Entry::stream(QStringLiteral("\u0001Ole"), "ole")})});
  ASSERT_NE(find(root, u"package"), nullptr);
  EXPECT_EQ(find(root, u"package")->data, "xlsx");
  EXPECT_EQ(find(root, QStringList{QStringLiteral("SUB"), QStringLiteral("\u0001ole")})->data, "ole");
  EXPECT_EQ(find(root, u"Sub/\u0001Ole")->data, "ole");
  EXPECT_EQ(find(root, u"Sub/Missing"), nullptr);
  EXPECT_EQ(find(root, u"Package/Deeper"), nullptr);

  const auto streams = listStreams(root);
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[1].path, (QStringList{QStringLiteral("Sub"), QStringLiteral("\u0001Ole")}));
}

TEST(CompoundTree, NameOrderIsLengthThenUpperCase) {
  EXPECT_TRUE(nameLess(u"Zz", u"aaa"));
  EXPECT_TRUE(nameLess(u"abc", u"ABD"));
  EXPECT_FALSE(nameLess(u"abc", u"ABC"));
  EXPECT_FALSE(nameLess(u"ABC", u"abc"));
}

}  // namespace
}  // namespace storage
