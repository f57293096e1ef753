/*
 * Tests the compound file reader. Trees written by the writer must read back equal, a version 4
 * file built by hand must be read, and oddities found in real files must be accepted. Each
 * malformed header field, sector chain, directory entry or DIFAT link must be refused with an
 * ErrorCode and the byte offset of the field at fault. The helpers from cfb_test_util take a const
 * file and return an edited copy, and offsets are computed from the written file through
 * entryOffset, fatEntryOffset and sectorOffset, so each row starts from the same valid bytes.
 * Limits on storage nesting and on input size close the tests.
 */
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"
#include "tests/platform/storage/cfb_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace storage {
namespace {

using namespace storage::test;

// A failed write is recorded as a test failure and yields an empty array, which the following read
// then refuses as not a compound file.
QByteArray written(const Entry& root) {
  auto out = write(root);
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error().message().toStdString());
  return out.ok() ? out.value() : QByteArray();
}

// A version 4 file built by hand: FAT in sector 0, directory in 1, mini FAT in
// 2, mini stream in 3, and the 5000-byte stream "Big" in sectors 4 and 5.
QByteArray versionFourFile(const QByteArray& big, const QByteArray& small) {
  // Version 4 sectors are 4096 bytes and the header takes a whole first sector, so sector s starts
  // at (s + 1) * 4096, and six sectors need seven blocks of space.
  constexpr qsizetype kSector = 4096;
  QByteArray f(kSector * 7, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(f.data());
  using namespace cfb;
  std::memcpy(p, kSignature, 8);
  putU16(p + kOffMinorVersion, kMinorVersion);
  putU16(p + kOffMajorVersion, 4);
  putU16(p + kOffByteOrder, kByteOrderMark);
  putU16(p + kOffSectorShift, kSectorShiftV4);
  putU16(p + kOffMiniSectorShift, kMiniSectorShift);
  putU32(p + kOffDirSectorCount, 1);
  putU32(p + kOffFatSectorCount, 1);
  putU32(p + kOffFirstDirSector, 1);
  putU32(p + kOffMiniCutoff, kMiniStreamCutoff);
  putU32(p + kOffFirstMiniFatSector, 2);
  putU32(p + kOffMiniFatSectorCount, 1);
  putU32(p + kOffFirstDifatSector, kEndOfChain);
  // The header's DIFAT lists sector 0 as the only FAT sector; the other 108 slots are free.
  for (int i = 0; i < 109; ++i) putU32(p + kOffHeaderDifat + 4 * i, i == 0 ? 0 : kFreeSect);
  auto sector = [&](int s) { return p + (s + 1) * kSector; };
  std::memset(sector(0), 0xFF, kSector);
  // Sector 0 is marked as a FAT sector, and sectors 1 to 3 are one-sector chains for the
  // directory, mini FAT and mini stream. Big's 5000 bytes take two sectors, 4 then 5. The rest of
  // the FAT keeps the 0xFF bytes from the memset.
  const std::uint32_t fat[] = {kFatSect, kEndOfChain, kEndOfChain, kEndOfChain, 5, kEndOfChain};
  for (int i = 0; i < 6; ++i) putU32(sector(0) + 4 * i, fat[i]);
  // The mini FAT chains mini sectors 0 and 1 for Small's 100 bytes; the rest is filled with 0xFF
  // bytes.
  std::memset(sector(2), 0xFF, kSector);
  putU32(sector(2), 1);
  putU32(sector(2) + 4, kEndOfChain);
  std::memcpy(sector(3), small.constData(), small.size());
  std::memcpy(sector(4), big.constData(), big.size());
  // Writes one 128-byte directory entry, 32 to a sector. The name length counts the terminating
  // null in bytes, so "Big" gets (3 + 1) * 2 = 8.
  auto entry = [&](int i, const char16_t* name, std::uint8_t type, std::uint32_t left, std::uint32_t right,
                   std::uint32_t child, std::uint32_t start, std::uint64_t size) {
    std::uint8_t* e = sector(1) + i * 128;
    int n = 0;
    for (; name[n]; ++n) putU16(e + 2 * n, name[n]);
    putU16(e + kOffEntryNameLength, std::uint16_t((n + 1) * 2));
    e[kOffEntryType] = type;
    e[kOffEntryColor] = kBlack;
    putU32(e + kOffEntryLeft, left);
    putU32(e + kOffEntryRight, right);
    putU32(e + kOffEntryChild, child);
    putU32(e + kOffEntryStart, start);
    putU64(e + kOffEntrySize, size);
  };
  // All 32 slots are first made unused with no links, then three of them are overwritten.
  for (int i = 0; i < 32; ++i) entry(i, u"", kTypeUnused, kNoStream, kNoStream, kNoStream, 0, 0);
  // The root's start and size give the mini stream: sector 3, 128 bytes. Its child is Small, whose
  // left sibling is Big, and every entry is black.
  entry(0, u"Root Entry", kTypeRoot, kNoStream, kNoStream, 2, 3, 128);
  entry(1, u"Big", kTypeStream, kNoStream, kNoStream, kNoStream, 4, quint64(big.size()));
  entry(2, u"Small", kTypeStream, 1, kNoStream, kNoStream, 0, quint64(small.size()));
  return f;
}

TEST(CfbReader, ReadsBackWhatTheWriterWrote) {
  Entry many = Entry::storage(QStringLiteral("Root Entry"));
  for (int i = 0; i < 300; ++i)  // several directory and mini FAT sectors
    many.children.push_back(Entry::stream(QStringLiteral("s%1").arg(i), bytes(i * 13 % 5000, unsigned(i))));
  sortChildren(many);
  Entry difat = Entry::storage(QStringLiteral("Root Entry"));
  // 8 << 20 is 8388608 bytes, or 16384 sectors of 512 bytes. At 128 entries per FAT sector, that
  // needs 128 FAT sectors for the data alone, past the 109 the header can list.
  difat.children.push_back(Entry::stream(QStringLiteral("Big"), bytes(8 << 20, 9)));  // over 109 FAT sectors
  struct Row {
    const char* name;
    Entry tree;
  };
  const Row rows[] = {
      {"empty root", Entry::storage(QStringLiteral("Root Entry"))},
      {"sample", sampleTree()},
      {"many streams", many},
      {"DIFAT sectors", difat},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray file = written(row.tree);
    auto back = read(file);
    ASSERT_TRUE(back.ok()) << back.error().message().toStdString();
    // Files from the writer are version 3.
    EXPECT_EQ(back->majorVersion, 3);
    EXPECT_TRUE(back->root == row.tree);
    // Bytes after the last sector (slack of a larger memory block) are ignored.
    auto slack = read(file + bytes(1000, 77));
    ASSERT_TRUE(slack.ok());
    EXPECT_TRUE(slack->root == row.tree);
  }
}

TEST(CfbReader, ReadsVersionFour) {
  const QByteArray big = bytes(5000, 1), small = bytes(100, 2);
  const QByteArray file = versionFourFile(big, small);
  auto back = read(file);
  ASSERT_TRUE(back.ok()) << back.error().message().toStdString();
  EXPECT_EQ(back->majorVersion, 4);
  // Names are found regardless of case.
  ASSERT_NE(find(back->root, u"big"), nullptr);
  EXPECT_EQ(find(back->root, u"Big")->data, big);
  EXPECT_EQ(find(back->root, u"SMALL")->data, small);
  // Version 4 sizes are 64 bits wide: a high half makes the size absurd.
  const std::uint64_t bigSize = 4096 * 2 + 128 + cfb::kOffEntrySize;
  // Setting the upper 32 bits to 1 makes the size at least 2^32, so the entry is refused at the
  // start of its size field.
  auto huge = read(setU32(file, bigSize + 4, 1));
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().code, ErrorCode::kBadDirectoryEntry);
  EXPECT_EQ(huge.error().offset, bigSize);
}

TEST(CfbReader, ToleratesWhatRealFilesDo) {
  Entry root = Entry::storage(QStringLiteral("Root Entry"));
  // 5000 bytes fill nine 512-byte sectors (4608 bytes), with 392 more in a tenth.
  root.children.push_back(Entry::stream(QStringLiteral("Tail"), bytes(5000, 3)));  // 392 bytes in its last sector
  const QByteArray file = written(root);
  const int tail = entryIndex(file, QStringLiteral("Tail"));
  struct Row {
    const char* name;
    QByteArray input;
  };
  const Row rows[] = {
      // Version 3 writers may leave garbage in the high half of a size.
      {"high size half", setU32(file, entryOffset(file, tail) + cfb::kOffEntrySize + 4, 0xDEADBEEF)},
      {"last sector cut after the data", truncate(file, file.size() - (512 - 392))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto back = read(row.input);
    ASSERT_TRUE(back.ok()) << back.error().message().toStdString();
    EXPECT_EQ(back->root.children.at(0).data, root.children[0].data);
  }
}

TEST(CfbReader, RefusesMalformedInputAtTheFaultyField) {
  const Entry tree = sampleTree();
  const QByteArray file = written(tree);
  const int package = entryIndex(file, QStringLiteral("Package"));
  const int sub = entryIndex(file, QStringLiteral("Sub"));
  const int small = entryIndex(file, QStringLiteral("Small"));
  const int ole = entryIndex(file, QStringLiteral("\u0001Ole"));
  ASSERT_GE(package, 0);
  ASSERT_GE(small, 0);
  const std::uint64_t packageAt = entryOffset(file, package);
  const std::uint32_t packageStart = getU32(file, packageAt + cfb::kOffEntryStart);
  const std::uint32_t firstDir = getU32(file, cfb::kOffFirstDirSector);
  const std::uint64_t oleAt = entryOffset(file, ole), smallAt = entryOffset(file, small);
  const std::uint32_t smallStart = getU32(file, smallAt + cfb::kOffEntryStart);
  const std::uint64_t borderAt = entryOffset(file, entryIndex(file, QStringLiteral("Border")));
  const std::uint32_t firstMiniFat = getU32(file, cfb::kOffFirstMiniFatSector);
  // Small's mini FAT slot, at 4 bytes per mini sector, is taken to lie in the first mini FAT
  // sector.
  const std::uint64_t miniFatAt = sectorOffset(firstMiniFat);

  struct Row {
    const char* name;
    QByteArray input;
    ErrorCode code;
    std::uint64_t offset;
  };
  // Some rows report a field other than the one edited. A version 3 file with 4096-byte sectors is
  // placed at the major version, an entry 0 that is not the root at the entry's start, and cut
  // stream data at Border's start field. The chain rows use Package's start + 2 and + 3, so
  // Package is taken to span at least four sectors laid one after another. A shared mini sector is
  // reported at Ole's start field, not Small's. A name length of 66 bytes is one UTF-16 unit past
  // the 64 a name may take.
  const Row rows[] = {
      {"empty", {}, ErrorCode::kNotCompoundFile, 0},
      {"short header", truncate(file, 511), ErrorCode::kNotCompoundFile, 0},
      {"signature", flipByte(file, 3), ErrorCode::kNotCompoundFile, 0},
      {"byte order", setU16(file, cfb::kOffByteOrder, 0xFEFF), ErrorCode::kUnsupportedHeader, cfb::kOffByteOrder},
      {"version 5", setU16(file, cfb::kOffMajorVersion, 5), ErrorCode::kUnsupportedHeader, cfb::kOffMajorVersion},
      {"v3 with 4096-byte sectors", setU16(file, cfb::kOffSectorShift, 12), ErrorCode::kUnsupportedHeader, cfb::kOffMajorVersion},
      {"mini sector shift", setU16(file, cfb::kOffMiniSectorShift, 7), ErrorCode::kUnsupportedHeader, cfb::kOffMiniSectorShift},
      {"mini cutoff", setU32(file, cfb::kOffMiniCutoff, 8192), ErrorCode::kUnsupportedHeader, cfb::kOffMiniCutoff},
      {"FAT count beyond file", setU32(file, cfb::kOffFatSectorCount, 0x7FFFFFFF), ErrorCode::kTooLarge, cfb::kOffFatSectorCount},
      {"FAT sector out of range", setU32(file, cfb::kOffHeaderDifat, 5000), ErrorCode::kBadSectorNumber, cfb::kOffHeaderDifat},
      {"directory sector out of range", setU32(file, cfb::kOffFirstDirSector, 0xFFFFFF00), ErrorCode::kBadSectorNumber, cfb::kOffFirstDirSector},
      {"directory chain loops", setU32(file, fatEntryOffset(file, firstDir), firstDir), ErrorCode::kChainLoop, fatEntryOffset(file, firstDir)},
      {"stream chain loops", setU32(file, fatEntryOffset(file, packageStart + 3), packageStart + 1), ErrorCode::kChainLoop, fatEntryOffset(file, packageStart + 3)},
      {"stream chain runs into the directory", setU32(file, fatEntryOffset(file, packageStart), firstDir), ErrorCode::kSectorSharedByChains, fatEntryOffset(file, packageStart)},
      {"stream chain ends early", setU32(file, fatEntryOffset(file, packageStart + 2), cfb::kEndOfChain), ErrorCode::kChainTooShort, fatEntryOffset(file, packageStart + 2)},
      {"stream chain leaves the file", setU32(file, fatEntryOffset(file, packageStart), 4000), ErrorCode::kBadSectorNumber, fatEntryOffset(file, packageStart)},
      {"stream start is free", setU32(file, packageAt + cfb::kOffEntryStart, cfb::kFreeSect), ErrorCode::kChainTooShort, packageAt + cfb::kOffEntryStart},
      {"stream size beyond file", setU32(file, packageAt + cfb::kOffEntrySize, 0x7FFFFFFF), ErrorCode::kBadDirectoryEntry, packageAt + cfb::kOffEntrySize},
      {"mini chain loops", setU32(file, miniFatAt + 4 * smallStart, smallStart), ErrorCode::kChainLoop, miniFatAt + 4 * smallStart},
      {"mini chain shares a mini sector", setU32(file, oleAt + cfb::kOffEntryStart, smallStart), ErrorCode::kSectorSharedByChains, oleAt + cfb::kOffEntryStart},
      {"name length", setU16(file, packageAt + cfb::kOffEntryNameLength, 66), ErrorCode::kBadDirectoryEntry, packageAt + cfb::kOffEntryNameLength},
      {"entry type", setU16(file, packageAt + cfb::kOffEntryType, 3), ErrorCode::kBadDirectoryEntry, packageAt + cfb::kOffEntryType},
      {"child beyond directory", setU32(file, entryOffset(file, sub) + cfb::kOffEntryChild, 999), ErrorCode::kBadDirectoryEntry, entryOffset(file, sub) + cfb::kOffEntryChild},
      {"child points back at the root", setU32(file, entryOffset(file, sub) + cfb::kOffEntryChild, 0), ErrorCode::kDirectoryCycle, entryOffset(file, sub) + cfb::kOffEntryChild},
      {"sibling points at itself", setU32(file, packageAt + cfb::kOffEntryLeft, std::uint32_t(package)), ErrorCode::kDirectoryCycle, packageAt + cfb::kOffEntryLeft},
      {"entry 0 not the root", setU16(file, entryOffset(file, 0) + cfb::kOffEntryType, 1), ErrorCode::kBadDirectoryEntry, entryOffset(file, 0)},
      {"stream data cut off", truncate(file, sectorOffset(packageStart) + 700), ErrorCode::kBadSectorNumber, borderAt + cfb::kOffEntryStart},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto result = read(row.input);
    ASSERT_FALSE(result.ok());
    // Codes are compared as ints so that a mismatch prints as numbers.
    EXPECT_EQ(int(result.error().code), int(row.code)) << result.error().message().toStdString();
    EXPECT_EQ(result.error().offset, row.offset) << result.error().message().toStdString();
  }
}

TEST(CfbReader, DifatFaultsAreFound) {
  // 8 MB needs more FAT sectors than the header lists, so one DIFAT sector.
  const QByteArray file = written(Entry::storage(QStringLiteral("Root Entry"), {Entry::stream(QStringLiteral("Big"), bytes(8 << 20, 1))}));
  const std::uint32_t difat = getU32(file, cfb::kOffFirstDifatSector);
  ASSERT_EQ(getU32(file, cfb::kOffDifatSectorCount), 1u);
  // A 512-byte DIFAT sector holds 128 four-byte slots: 127 FAT sector numbers and, in the last
  // slot at 4 * 127, the link to the next DIFAT sector.
  const std::uint64_t first = sectorOffset(difat), next = sectorOffset(difat) + 4 * 127;
  const std::uint32_t fatCount = getU32(file, cfb::kOffFatSectorCount);
  // Claiming 127 more FAT sectors than exist means the single DIFAT sector cannot list them all,
  // so the reader must follow its link.
  const QByteArray needsMore = setU32(file, cfb::kOffFatSectorCount, fatCount + 127);
  struct Row {
    const char* name;
    QByteArray input;
    ErrorCode code;
    std::uint64_t offset;
  };
  // The fault of a DIFAT sector that is also a FAT sector is placed at the header's first DIFAT
  // slot, not at the first-DIFAT-sector field that was edited.
  const Row rows[] = {
      {"FAT sector listed in the DIFAT out of range", setU32(file, first, 0x00FFFFFF), ErrorCode::kBadSectorNumber, first},
      {"DIFAT ends before the FAT is listed", needsMore, ErrorCode::kChainTooShort, next},
      {"DIFAT links to itself", setU32(needsMore, next, difat), ErrorCode::kChainLoop, next},
      {"DIFAT sector is a FAT sector", setU32(file, cfb::kOffFirstDifatSector, 0), ErrorCode::kSectorSharedByChains, cfb::kOffHeaderDifat},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto result = read(row.input);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(int(result.error().code), int(row.code)) << result.error().message().toStdString();
    EXPECT_EQ(result.error().offset, row.offset) << result.error().message().toStdString();
  }
}

TEST(CfbReader, LimitsAreEnforced) {
  // Storages nested beyond the limit: turn a stream at depth kMaxStorageDepth into a storage.
  Entry root = Entry::storage(QStringLiteral("Root Entry"));
  Entry* at = &root;
  // With the root at depth 0, the loop adds storages d1 to d(kMaxStorageDepth - 1), so leaf hangs
  // at depth kMaxStorageDepth and is still accepted.
  for (int depth = 1; depth < kMaxStorageDepth; ++depth) {
    at->children.push_back(Entry::storage(QStringLiteral("d%1").arg(depth)));
    at = &at->children.back();
  }
  at->children.push_back(Entry::stream(QStringLiteral("leaf"), bytes(10, 1)));
  const QByteArray file = written(root);
  ASSERT_TRUE(read(file).ok());
  const std::uint64_t leaf = entryOffset(file, std::uint32_t(entryIndex(file, QStringLiteral("leaf"))));
  auto deep = read(setU16(file, leaf + cfb::kOffEntryType, cfb::kTypeStorage));
  ASSERT_FALSE(deep.ok());
  EXPECT_EQ(deep.error().code, ErrorCode::kTooDeep);
  // The error is placed at the start of the leaf's entry, not at its type field.
  EXPECT_EQ(deep.error().offset, leaf);

  // An input above kMaxInputSize is refused on its size alone, before any byte is read.
  const char probe[cfb::kHeaderSize] = {};
  auto big = read(QByteArrayView(probe, qsizetype(kMaxInputSize + 1)));
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().code, ErrorCode::kTooLarge);
}

}  // namespace
}  // namespace storage
