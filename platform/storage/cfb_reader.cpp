/*
 * Parses an in-memory compound file into a tree of storages and streams, or returns an error code
 * with the byte offset where the fault was referenced. Reader::run works in a fixed order: the
 * header sets the version and sector size, readFat gathers the FAT through the header and DIFAT
 * lists, readDirectory collects the directory chain, and makeEntry rebuilds the tree recursively
 * from entry 0, copying each stream's bytes. Every chain gets an id from one counter and marks the
 * units it claims, so a loop or a shared unit is caught. Failures are thrown and turned into an
 * Error only in read.
 */
#include "platform/storage/cfb_reader.h"

#include "platform/storage/cfb_format.h"

#include <cstring>

namespace storage {

using namespace cfb;

namespace {

// Carries an Error out of any depth of the parse by exception; only read catches it.
struct Failure {
  Error error;
};

[[noreturn]] void fail(ErrorCode code, std::uint64_t offset, QString detail = {}) {
  throw Failure{Error{code, offset, std::move(detail)}};
}

QString hex(std::uint32_t v) { return QStringLiteral("0x") + QString::number(v, 16); }

// One allocation table (the FAT or the mini FAT) with the units it chains: the
// file's sectors or the mini stream's 64-byte mini sectors. `owner` records which
// chain has claimed each unit; claiming a unit twice is how loops and
// cross-linked chains are caught, and it also bounds the copied bytes by the
// input size.
struct Table {
  std::vector<std::uint32_t> next;                // next unit of each unit
  std::vector<std::uint64_t> entrySectorOffsets;  // file offset of each table sector
  std::uint32_t entriesPerSector = 0;
  std::uint32_t unitCount = 0;  // units that exist
  // owner[u] is the id of the chain that claimed unit u, or 0 while u is unclaimed.
  std::vector<std::uint32_t> owner;
  // Gives the file offset of a unit's table entry, used only as the position in error reports. A
  // unit beyond the loaded table sectors gives 0. With 128 entries per sector, unit 300 is entry
  // 44 of table sector 2.
  std::uint64_t entryOffset(std::uint32_t unit) const {
    const std::uint32_t k = unit / entriesPerSector;
    return k < entrySectorOffsets.size() ? entrySectorOffsets[k] + 4ull * (unit % entriesPerSector) : 0;
  }
};

// Passed as `needed` to walk, it means follow the chain to its end marker instead of for a fixed
// count.
constexpr std::uint64_t kUntilEnd = ~std::uint64_t(0);

class Reader {
 public:
  explicit Reader(QByteArrayView bytes)
      : data_(reinterpret_cast<const std::uint8_t*>(bytes.data())), size_(std::uint64_t(bytes.size())) {}

  // The order matters: readDirectory walks a chain through the FAT that readFat built, and
  // makeEntry needs the dirSectors_ and entryCount_ that readDirectory sets.
  CompoundFile run() {
    readHeader();
    readFat();
    readDirectory();
    CompoundFile file;
    file.majorVersion = major_;
    const std::uint8_t* root = entry(0);
    if (root[kOffEntryType] != kTypeRoot) fail(ErrorCode::kBadDirectoryEntry, entryOffset(0), QStringLiteral("entry 0 is not the root"));
    // Marking entry 0 as visited makes any link back to the root a cycle error.
    visited_.assign(entryCount_, false);
    visited_[0] = true;
    file.root = makeEntry(0, 0);
    return file;
  }

 private:
  // --- header -----------------------------------------------------------------
  void readHeader() {
    // The size cap comes first. It keeps the sector count below 2^21 for 512-byte sectors, well
    // within 32 bits.
    if (size_ > kMaxInputSize) fail(ErrorCode::kTooLarge, 0, QString::number(size_) + QStringLiteral(" bytes"));
    if (size_ < kHeaderSize || std::memcmp(data_, kSignature, sizeof kSignature) != 0)
      fail(ErrorCode::kNotCompoundFile, 0);
    if (getU16(data_ + kOffByteOrder) != kByteOrderMark)
      fail(ErrorCode::kUnsupportedHeader, kOffByteOrder, QStringLiteral("byte order ") + hex(getU16(data_ + kOffByteOrder)));
    major_ = getU16(data_ + kOffMajorVersion);
    const std::uint16_t shift = getU16(data_ + kOffSectorShift);
    if (!(major_ == 3 && shift == kSectorShiftV3) && !(major_ == 4 && shift == kSectorShiftV4))
      fail(ErrorCode::kUnsupportedHeader, kOffMajorVersion,
           QStringLiteral("version %1 with sector shift %2").arg(major_).arg(shift));
    if (getU16(data_ + kOffMiniSectorShift) != kMiniSectorShift)
      fail(ErrorCode::kUnsupportedHeader, kOffMiniSectorShift, QStringLiteral("mini sector shift"));
    if (getU32(data_ + kOffMiniCutoff) != kMiniStreamCutoff)
      fail(ErrorCode::kUnsupportedHeader, kOffMiniCutoff, QStringLiteral("mini stream cutoff"));
    // shift_ and sectorSize_ must be set before the unit count below is computed. For 1536 bytes
    // with 512-byte sectors, (1536 - 512 + 511) >> 9 = 2; for 1537 bytes the count is 3, and the
    // third sector holds one byte.
    shift_ = shift;
    sectorSize_ = 1u << shift;
    // Sector 0 starts right after the header's sector; a last sector cut short
    // still counts, its missing bytes are caught where they are needed.
    sectors_.unitCount = size_ > sectorSize_ ? std::uint32_t((size_ - sectorSize_ + sectorSize_ - 1) >> shift_) : 0;
    sectors_.entriesPerSector = sectorSize_ / 4;
    sectors_.owner.assign(sectors_.unitCount, 0);
  }

  // Sector s sits after the header's sector, so with 512-byte sectors sector 0 starts at 512 and
  // sector 3 at 2048.
  std::uint64_t sectorOffset(std::uint32_t s) const { return (std::uint64_t(s) + 1) << shift_; }
  // Unlike unitCount, which also counts a cut-short last sector, this is true only when the whole
  // sector lies inside the input.
  bool sectorComplete(std::uint32_t s) const { return s < sectors_.unitCount && sectorOffset(s) + sectorSize_ <= size_; }

  // A whole sector that holds tables or directory entries.
  const std::uint8_t* metaSector(std::uint32_t s, std::uint64_t referencedAt) const {
    // Marker values and sectors not wholly present are refused before any byte is read.
    if (s > kMaxRegSect || !sectorComplete(s))
      fail(ErrorCode::kBadSectorNumber, referencedAt, QStringLiteral("sector ") + hex(s));
    return data_ + sectorOffset(s);
  }

  // The range check comes first so that owner is never indexed out of bounds. A repeat claim by
  // the same chain means the chain loops; a claim on a unit owned by another chain means two
  // chains share it.
  void claim(Table& table, std::uint32_t unit, std::uint32_t chainId, std::uint64_t referencedAt) {
    if (unit > kMaxRegSect || unit >= table.unitCount)
      fail(ErrorCode::kBadSectorNumber, referencedAt, QStringLiteral("sector ") + hex(unit));
    std::uint32_t& owner = table.owner[unit];
    if (owner == chainId) fail(ErrorCode::kChainLoop, referencedAt, QStringLiteral("sector ") + hex(unit));
    if (owner != 0) fail(ErrorCode::kSectorSharedByChains, referencedAt, QStringLiteral("sector ") + hex(unit));
    owner = chainId;
  }

  // --- allocation tables ------------------------------------------------------
  void readFat() {
    const std::uint32_t fatCount = getU32(data_ + kOffFatSectorCount);
    if (fatCount > sectors_.unitCount)
      fail(ErrorCode::kTooLarge, kOffFatSectorCount,
           QStringLiteral("%1 FAT sectors in a file of %2 sectors").arg(fatCount).arg(sectors_.unitCount));
    // The FAT and the DIFAT get separate chain ids, so a sector listed both as a FAT sector and as
    // a DIFAT sector is reported as shared.
    const std::uint32_t fatChain = newChain();
    // Each FAT sector number with the offset it was read from, for errors.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> fatSectors;
    fatSectors.reserve(fatCount);
    for (std::size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatCount; ++i)
      fatSectors.emplace_back(getU32(data_ + kOffHeaderDifat + 4 * i), kOffHeaderDifat + 4 * i);
    // Further FAT sector numbers come from the DIFAT chain; its last entry in
    // each sector links to the next one.
    std::uint32_t difat = getU32(data_ + kOffFirstDifatSector);
    std::uint64_t referencedAt = kOffFirstDifatSector;
    const std::uint32_t difatChain = newChain();
    // The last 4-byte slot of each DIFAT sector is the link, so with 512-byte sectors 127 of the
    // 128 slots hold FAT sector numbers.
    const std::uint32_t perDifat = sectors_.entriesPerSector - 1;
    while (fatSectors.size() < fatCount) {
      if (difat == kEndOfChain || difat == kFreeSect)
        fail(ErrorCode::kChainTooShort, referencedAt, QStringLiteral("DIFAT lists %1 of %2 FAT sectors").arg(fatSectors.size()).arg(fatCount));
      claim(sectors_, difat, difatChain, referencedAt);
      const std::uint8_t* p = metaSector(difat, referencedAt);
      for (std::uint32_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
        fatSectors.emplace_back(getU32(p + 4 * i), sectorOffset(difat) + 4ull * i);
      // Errors about the next DIFAT sector then point at the link slot just read.
      referencedAt = sectorOffset(difat) + 4ull * perDifat;
      difat = getU32(p + 4ull * perDifat);
    }
    // Each FAT sector contributes entriesPerSector links, in list order, so next[u] is the link of
    // unit u.
    sectors_.next.resize(std::size_t(fatCount) * sectors_.entriesPerSector);
    sectors_.entrySectorOffsets.reserve(fatCount);
    for (std::uint32_t k = 0; k < fatCount; ++k) {
      const auto [s, at] = fatSectors[k];
      // Claims happen only after the whole list is gathered, all under the one FAT id, so a FAT
      // sector that is listed twice is reported as a loop.
      claim(sectors_, s, fatChain, at);
      const std::uint8_t* p = metaSector(s, at);
      sectors_.entrySectorOffsets.push_back(sectorOffset(s));
      std::uint32_t* out = sectors_.next.data() + std::size_t(k) * sectors_.entriesPerSector;
      for (std::uint32_t i = 0; i < sectors_.entriesPerSector; ++i) out[i] = getU32(p + 4 * i);
    }
  }

  // Ids start at 1, which leaves 0 in owner meaning unclaimed.
  std::uint32_t newChain() { return ++chains_; }

  // Follows a chain from `start`, claiming each unit, and hands contiguous runs
  // of units to `onRun(firstUnit, count)`. `needed` is the exact number of units
  // the chain must have, or kUntilEnd to follow it to its end marker.
  template <class OnRun>
  void walk(Table& table, std::uint32_t start, std::uint64_t needed, std::uint64_t referencedAt, OnRun onRun) {
    // Each walk gets a fresh id, so meeting one of this chain's own units again is a loop, while
    // meeting another chain's unit is sharing.
    const std::uint32_t id = newChain();
    std::uint32_t unit = start;
    std::uint32_t runStart = 0, runLength = 0;
    // With a fixed `needed`, an end or free marker before that count is an error and links past it
    // are never read. With kUntilEnd only the end marker stops the loop, and claim bounds it by
    // the unit count.
    for (std::uint64_t n = 0; n < needed; ++n) {
      if (unit == kEndOfChain && needed == kUntilEnd) break;
      if (unit == kEndOfChain || unit == kFreeSect)
        fail(ErrorCode::kChainTooShort, referencedAt, QStringLiteral("ends after %1 sectors").arg(n));
      claim(table, unit, id, referencedAt);
      // Adjacent units merge into runs, so a chain 5, 6, 7, 10 yields onRun(5, 3) and then
      // onRun(10, 1), and callers can copy each run at once.
      if (runLength > 0 && unit == runStart + runLength) {
        ++runLength;
      } else {
        if (runLength > 0) onRun(runStart, runLength);
        runStart = unit;
        runLength = 1;
      }
      // claim bounds the unit only by unitCount, and the loaded table may have fewer entries than
      // that.
      if (unit >= table.next.size()) fail(ErrorCode::kBadSectorNumber, referencedAt, QStringLiteral("sector %1 has no table entry").arg(unit));
      // Errors about the next unit are reported at the table entry that pointed to it.
      referencedAt = table.entryOffset(unit);
      unit = table.next[unit];
    }
    if (runLength > 0) onRun(runStart, runLength);
  }

  // Copies `size` bytes of a chain of file sectors.
  QByteArray readSectors(std::uint32_t start, std::uint64_t size, std::uint64_t referencedAt) {
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    char* dst = out.data();
    std::uint64_t left = size;
    // needed is size rounded up to whole sectors. 1000 bytes with 512-byte sectors need 2, and a
    // run of both copies min(1000, 1024) = 1000 bytes.
    walk(sectors_, start, (size + sectorSize_ - 1) >> shift_, referencedAt, [&](std::uint32_t first, std::uint32_t count) {
      const std::uint64_t from = sectorOffset(first);
      const std::uint64_t want = std::min<std::uint64_t>(left, std::uint64_t(count) << shift_);
      // This catches a cut-short final sector, whose missing bytes lie past the input.
      if (from + want > size_) fail(ErrorCode::kBadSectorNumber, referencedAt, QStringLiteral("sector %1 beyond end of file").arg(first));
      std::memcpy(dst, data_ + from, want);
      dst += want;
      left -= want;
    });
    return out;
  }

  void loadMiniStream() {
    // Set first so the mini stream is loaded once, and only when the first small stream is read.
    miniLoaded_ = true;
    const std::uint8_t* root = entry(0);
    const std::uint64_t size = streamSize(root);
    if (size > size_) fail(ErrorCode::kBadDirectoryEntry, entryOffset(0) + kOffEntrySize, QStringLiteral("mini stream size %1").arg(size));
    miniStream_ = readSectors(getU32(root + kOffEntryStart), size, entryOffset(0) + kOffEntryStart);
    // Mini units are 64-byte slices of the root's stream, so a 200-byte mini stream has 4 units,
    // and the last of them is partial.
    mini_.unitCount = std::uint32_t((size + kMiniSectorSize - 1) / kMiniSectorSize);
    mini_.owner.assign(mini_.unitCount, 0);
    // Mini FAT sectors are ordinary file sectors, so they hold as many entries as FAT sectors.
    mini_.entriesPerSector = sectors_.entriesPerSector;
    // The mini FAT chain is followed to its end marker and is claimed in the file's FAT, so
    // overlapping a stream or the directory fails as sharing.
    walk(sectors_, getU32(data_ + kOffFirstMiniFatSector), kUntilEnd, kOffFirstMiniFatSector,
         [&](std::uint32_t first, std::uint32_t count) {
           for (std::uint32_t s = first; s < first + count; ++s) {
             const std::uint8_t* p = metaSector(s, 0);
             mini_.entrySectorOffsets.push_back(sectorOffset(s));
             for (std::uint32_t i = 0; i < mini_.entriesPerSector; ++i) mini_.next.push_back(getU32(p + 4 * i));
           }
         });
  }

  QByteArray readMini(std::uint32_t start, std::uint64_t size, std::uint64_t referencedAt) {
    if (!miniLoaded_) loadMiniStream();
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    char* dst = out.data();
    std::uint64_t left = size;
    walk(mini_, start, (size + kMiniSectorSize - 1) / kMiniSectorSize, referencedAt, [&](std::uint32_t first, std::uint32_t count) {
      // Mini sectors are addressed from the start of miniStream_, not of the file: mini sector 3
      // begins at byte 192.
      const std::uint64_t from = std::uint64_t(first) * kMiniSectorSize;
      const std::uint64_t want = std::min<std::uint64_t>(left, std::uint64_t(count) * kMiniSectorSize);
      if (from + want > std::uint64_t(miniStream_.size()))
        fail(ErrorCode::kBadSectorNumber, referencedAt, QStringLiteral("mini sector %1 beyond the mini stream").arg(first));
      std::memcpy(dst, miniStream_.constData() + from, want);
      dst += want;
      left -= want;
    });
    return out;
  }

  // --- directory ----------------------------------------------------------------
  void readDirectory() {
    // Directory sectors are recorded in chain order so that entryOffset can locate entry i.
    // metaSector is called only to refuse a cut-short sector.
    walk(sectors_, getU32(data_ + kOffFirstDirSector), kUntilEnd, kOffFirstDirSector, [&](std::uint32_t first, std::uint32_t count) {
      for (std::uint32_t s = first; s < first + count; ++s) {
        metaSector(s, kOffFirstDirSector);
        dirSectors_.push_back(sectorOffset(s));
      }
    });
    const std::uint64_t perSector = sectorSize_ / kDirEntrySize;
    const std::uint64_t count = dirSectors_.size() * perSector;
    if (count == 0) fail(ErrorCode::kBadDirectoryEntry, kOffFirstDirSector, QStringLiteral("no directory"));
    if (count > kMaxDirectoryEntries) fail(ErrorCode::kTooLarge, kOffFirstDirSector, QStringLiteral("%1 directory entries").arg(count));
    entryCount_ = std::uint32_t(count);
  }

  std::uint64_t entryOffset(std::uint32_t i) const {
    const std::uint32_t perSector = sectorSize_ / kDirEntrySize;
    // With 4 entries per sector, entry 9 is slot 1 of the third directory sector. Callers keep i
    // below entryCount_.
    return dirSectors_[i / perSector] + std::uint64_t(i % perSector) * kDirEntrySize;
  }
  const std::uint8_t* entry(std::uint32_t i) const { return data_ + entryOffset(i); }

  std::uint64_t streamSize(const std::uint8_t* e) const {
    // Version 3 files may leave garbage in the high half of the size.
    return major_ == 3 ? getU32(e + kOffEntrySize) : getU64(e + kOffEntrySize);
  }

  Entry makeEntry(std::uint32_t index, int depth) {
    const std::uint8_t* e = entry(index);
    const std::uint64_t at = entryOffset(index);
    Entry out;
    // The length counts bytes including the terminator, so 10 bytes give 4 UTF-16 units, and both
    // 0 and 2 give an empty name.
    const std::uint16_t nameBytes = getU16(e + kOffEntryNameLength);
    if (nameBytes > kMaxNameBytes || nameBytes % 2 != 0)
      fail(ErrorCode::kBadDirectoryEntry, at + kOffEntryNameLength, QStringLiteral("name length %1").arg(nameBytes));
    const int units = nameBytes >= 2 ? nameBytes / 2 - 1 : 0;
    // The length check caps the name at 31 units, so this 32-slot buffer suffices.
    char16_t name[kMaxNameBytes / 2];
    for (int i = 0; i < units; ++i) name[i] = getU16(e + 2 * i);
    out.name = QString::fromUtf16(name, units);
    std::memcpy(out.clsid.data(), e + kOffEntryClsid, out.clsid.size());
    out.stateBits = getU32(e + kOffEntryStateBits);
    out.created = getU64(e + kOffEntryCreated);
    out.modified = getU64(e + kOffEntryModified);
    const std::uint8_t type = e[kOffEntryType];
    // The child link of a stream entry is never followed.
    if (type == kTypeStream) {
      out.kind = Entry::Kind::Stream;
      const std::uint64_t size = streamSize(e);
      if (size > size_) fail(ErrorCode::kBadDirectoryEntry, at + kOffEntrySize, QStringLiteral("stream size %1").arg(size));
      // An empty stream copies nothing and touches neither the FAT nor the mini stream, whatever
      // its start sector says.
      if (size == 0) return out;
      const std::uint32_t start = getU32(e + kOffEntryStart);
      // Below the 4096-byte cutoff the start is a mini sector number; at or above it, the start is
      // a file sector number.
      out.data = size < kMiniStreamCutoff ? readMini(start, size, at + kOffEntryStart) : readSectors(start, size, at + kOffEntryStart);
      return out;
    }
    // The root type is accepted only at index 0. Any other type, including unused, is an error
    // when an entry is reached through a link.
    if (type != kTypeStorage && !(type == kTypeRoot && index == 0))
      fail(ErrorCode::kBadDirectoryEntry, at + kOffEntryType, QStringLiteral("entry type %1").arg(type));
    out.kind = Entry::Kind::Storage;
    // Bounds the recursion, since each storage's children are built one level deeper.
    if (depth >= kMaxStorageDepth) fail(ErrorCode::kTooDeep, at, QStringLiteral("depth %1").arg(depth));
    // The children form a binary tree through the sibling links; walking it in
    // order gives the directory's own order.
    std::vector<std::uint32_t> stack;
    std::uint32_t current = getU32(e + kOffEntryChild);
    std::uint64_t linkAt = at + kOffEntryChild;
    // Walks the tree in order without recursion: it descends left links pushing each entry, then
    // emits the top entry and moves to its right link. visited_ spans the whole file, so an entry
    // reached twice from anywhere is a cycle.
    while (current != kNoStream || !stack.empty()) {
      while (current != kNoStream) {
        if (current >= entryCount_)
          fail(ErrorCode::kBadDirectoryEntry, linkAt, QStringLiteral("entry %1 of %2").arg(current).arg(entryCount_));
        if (visited_[current]) fail(ErrorCode::kDirectoryCycle, linkAt, QStringLiteral("entry %1").arg(current));
        visited_[current] = true;
        stack.push_back(current);
        // linkAt tracks the link field that led to current, so errors point at that field.
        linkAt = entryOffset(current) + kOffEntryLeft;
        current = getU32(entry(current) + kOffEntryLeft);
      }
      const std::uint32_t node = stack.back();
      stack.pop_back();
      // Each child, with its stream bytes or subtree, is built completely before the next one.
      out.children.push_back(makeEntry(node, depth + 1));
      linkAt = entryOffset(node) + kOffEntryRight;
      current = getU32(entry(node) + kOffEntryRight);
    }
    return out;
  }

  // A view of the caller's bytes, which must stay alive while run executes.
  const std::uint8_t* data_;
  std::uint64_t size_;
  std::uint16_t major_ = 3;
  std::uint32_t shift_ = 9;
  std::uint32_t sectorSize_ = 512;
  std::uint32_t chains_ = 0;
  Table sectors_;
  // Empty until loadMiniStream fills it on the first small stream.
  Table mini_;
  bool miniLoaded_ = false;
  QByteArray miniStream_;
  std::vector<std::uint64_t> dirSectors_;
  std::uint32_t entryCount_ = 0;
  // Holds one flag per directory entry, shared by the whole tree walk.
  std::vector<bool> visited_;
};

}  // namespace

// Running out of memory is reported as kTooLarge instead of escaping to the caller.
Result<CompoundFile> read(QByteArrayView bytes) {
  try {
    return Reader(bytes).run();
  } catch (const Failure& f) {
    return f.error;
  } catch (const std::bad_alloc&) {
    return Error{ErrorCode::kTooLarge, 0, QStringLiteral("out of memory")};
  }
}

}  // namespace storage
