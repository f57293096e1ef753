/*
 * Serializes an Entry tree into a version 3 compound file with 512-byte sectors. Writer::run
 * checks the root, then addChildren numbers the entries and links each storage's children as a
 * balanced red-black tree. layout then counts sectors and assigns each region and large stream its
 * start, and serialize fills a zeroed buffer to match. The regions follow in one fixed order: FAT,
 * DIFAT, directory, mini FAT, mini stream, then large streams in entry order, each contiguous.
 * Failures are thrown and returned as an Error with offset 0.
 */
#include "platform/storage/cfb_writer.h"

#include "platform/storage/cfb_format.h"
#include "platform/storage/cfb_reader.h"

#include <algorithm>
#include <cstring>

namespace storage {

using namespace cfb;

namespace {

constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kPerSector = kSectorSize / 4;        // FAT entries in a sector
// One slot of each DIFAT sector links to the next DIFAT sector, which leaves 127 for sector
// numbers.
constexpr std::uint32_t kPerDifat = kPerSector - 1;          // FAT sector numbers in a DIFAT sector
constexpr std::uint32_t kEntriesPerSector = kSectorSize / kDirEntrySize;

std::uint64_t ceilDiv(std::uint64_t a, std::uint64_t b) { return (a + b - 1) / b; }

// Node i becomes directory entry i. entry points into the caller's tree, which must outlive the
// Writer.
struct Node {
  const Entry* entry;
  std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream;
  std::uint8_t color = kBlack;
  // For a mini stream this is a mini sector index; for a large stream it is a file sector. Empty
  // streams keep kEndOfChain.
  std::uint32_t start = kEndOfChain;  // first sector or mini sector of a stream
  bool mini = false;
};

struct Failure {
  Error error;
};
[[noreturn]] void fail(ErrorCode code, QString detail) { throw Failure{Error{code, 0, std::move(detail)}}; }

// A name of at most 31 characters fits the 64-byte field together with its terminator.
bool validName(const QString& name) {
  if (name.isEmpty() || name.size() > qsizetype(kMaxNameBytes / 2 - 1)) return false;
  for (QChar c : name)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'!') return false;
  return true;
}

class Writer {
 public:
  QByteArray run(const Entry& root) {
    if (!root.isStorage()) fail(ErrorCode::kInvalidTree, QStringLiteral("the root is a stream"));
    // The root's name is only length-checked and does not go through validName.
    if (root.name.size() > qsizetype(kMaxNameBytes / 2 - 1)) fail(ErrorCode::kInvalidTree, QStringLiteral("root name too long"));
    nodes_.push_back(Node{&root});
    addChildren(0, 0);
    layout();
    return serialize();
  }

 private:
  // Gives the children of nodes_[parent] consecutive indices and links them as
  // a balanced search tree in the format's name order.
  void addChildren(std::uint32_t parent, int depth) {
    const Entry& storage = *nodes_[parent].entry;
    if (depth >= kMaxStorageDepth) fail(ErrorCode::kTooDeep, storage.name);
    if (storage.children.empty()) return;
    std::vector<const Entry*> sorted;
    sorted.reserve(storage.children.size());
    for (const Entry& c : storage.children) {
      if (!validName(c.name)) fail(ErrorCode::kInvalidTree, QStringLiteral("name \"%1\"").arg(c.name));
      sorted.push_back(&c);
    }
    // After sorting, neighbours that are not strictly ordered compare equal under nameLess and are
    // reported as duplicates.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry* a, const Entry* b) { return nameLess(a->name, b->name); });
    for (std::size_t i = 1; i < sorted.size(); ++i)
      if (!nameLess(sorted[i - 1]->name, sorted[i]->name))
        fail(ErrorCode::kInvalidTree, QStringLiteral("two entries named \"%1\"").arg(sorted[i]->name));
    // The count is checked each time a storage is expanded, so the total stays within the reader's
    // entry limit.
    if (nodes_.size() + sorted.size() > kMaxDirectoryEntries) fail(ErrorCode::kTooLarge, QStringLiteral("too many entries"));
    const std::uint32_t first = std::uint32_t(nodes_.size());
    for (const Entry* c : sorted) nodes_.push_back(Node{c});
    // A tree built on midpoints has all its empty links on two adjacent levels;
    // colouring the deepest level red (when it is not full) keeps every path's
    // count of black entries equal, as a red-black tree must.
    const std::size_t n = sorted.size();
    // For 5 children, (2 << 1) - 1 = 3 < 5 and (2 << 2) - 1 = 7 >= 5, so height is 2, and since 7
    // != 5, level 2 is red. For 3 children the tree is perfect and every node is black.
    int height = 0;
    while ((std::size_t(2) << height) - 1 < n) ++height;
    const bool perfect = (std::size_t(2) << height) - 1 == n;
    nodes_[parent].child = link(first, 0, n, 0, perfect ? -1 : height);
    // Recursion starts only after all siblings are numbered, so each storage's children occupy one
    // consecutive block.
    for (std::size_t i = 0; i < n; ++i)
      if (nodes_[first + i].entry->isStorage()) addChildren(std::uint32_t(first + i), depth + 1);
  }

  // Links nodes base+lo through base+hi-1 and returns the subtree root, or kNoStream for an empty
  // range. For 5 nodes, node 2 is at level 0, nodes 1 and 4 are at level 1, and nodes 0 and 3 are
  // at level 2.
  std::uint32_t link(std::uint32_t base, std::size_t lo, std::size_t hi, int level, int redLevel) {
    if (lo >= hi) return kNoStream;
    const std::size_t mid = lo + (hi - lo) / 2;
    Node& node = nodes_[base + mid];
    node.color = level == redLevel ? kRed : kBlack;
    const std::uint32_t left = link(base, lo, mid, level + 1, redLevel);
    const std::uint32_t right = link(base, mid + 1, hi, level + 1, redLevel);
    nodes_[base + mid].left = left;
    nodes_[base + mid].right = right;
    return base + std::uint32_t(mid);
  }

  void layout() {
    std::uint64_t bigSectors = 0;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      Node& node = nodes_[i];
      if (!node.entry->isStream()) continue;
      const std::uint64_t size = std::uint64_t(node.entry->data.size());
      if (size > kMaxOutputSize) fail(ErrorCode::kTooLarge, node.entry->name);
      if (size == 0) continue;
      // Mini streams are packed in entry order, so streams of 100 and 200 bytes take mini sectors
      // 0-1 and 2-5.
      if (size < kMiniStreamCutoff) {
        node.mini = true;
        node.start = std::uint32_t(miniSectors_);
        miniSectors_ += ceilDiv(size, kMiniSectorSize);
      } else {
        bigSectors += ceilDiv(size, kSectorSize);
        // The running total is checked for each stream, so it cannot overflow before the final
        // size check.
        if (bigSectors > kMaxOutputSize / kSectorSize) fail(ErrorCode::kTooLarge, QStringLiteral("streams too large"));
      }
    }
    dirSectors_ = ceilDiv(nodes_.size(), kEntriesPerSector);
    // One mini FAT entry per mini sector. 6 mini sectors need one mini FAT sector and ceil(384 /
    // 512) = 1 mini stream sector.
    miniFatSectors_ = ceilDiv(miniSectors_, kPerSector);
    miniStreamSectors_ = ceilDiv(miniSectors_ * kMiniSectorSize, kSectorSize);
    const std::uint64_t payload = dirSectors_ + miniFatSectors_ + miniStreamSectors_ + bigSectors;
    // The FAT must also map its own sectors and the DIFAT sectors.
    fatSectors_ = ceilDiv(payload, kPerSector);
    // Raises the count until the FAT also covers its own sectors and the DIFAT's. A payload of 128
    // first gives 1 FAT sector, but 128 < 129, so it becomes 2. Beyond 109 FAT sectors, each
    // further 127 need one DIFAT sector.
    for (;;) {
      difatSectors_ = fatSectors_ > kHeaderDifatCount ? ceilDiv(fatSectors_ - kHeaderDifatCount, kPerDifat) : 0;
      if (fatSectors_ * kPerSector >= payload + fatSectors_ + difatSectors_) break;
      ++fatSectors_;
    }
    totalSectors_ = payload + fatSectors_ + difatSectors_;
    if ((totalSectors_ + 1) * kSectorSize > kMaxOutputSize) fail(ErrorCode::kTooLarge, QStringLiteral("%1 sectors").arg(totalSectors_));
    firstDir_ = std::uint32_t(fatSectors_ + difatSectors_);
    firstMiniFat_ = std::uint32_t(firstDir_ + dirSectors_);
    firstMiniStream_ = std::uint32_t(firstMiniFat_ + miniFatSectors_);
    std::uint32_t next = std::uint32_t(firstMiniStream_ + miniStreamSectors_);
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      Node& node = nodes_[i];
      if (!node.entry->isStream() || node.mini || node.entry->data.isEmpty()) continue;
      node.start = next;
      next += std::uint32_t(ceilDiv(std::uint64_t(node.entry->data.size()), kSectorSize));
    }
  }

  // Sector s starts after the 512-byte header, at (s + 1) * 512.
  std::uint8_t* sector(std::uint32_t s) { return out_ + (std::uint64_t(s) + 1) * kSectorSize; }

  // Links `count` table entries from `first` into one chain.
  static void chain(std::uint8_t* table, std::uint32_t first, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i)
      putU32(table + 4 * (first + i), i + 1 < count ? std::uint32_t(first + i + 1) : kEndOfChain);
  }

  QByteArray serialize() {
    // The buffer is zero-filled, so unset fields, name terminators and the tails of last sectors
    // read as zero.
    QByteArray bytes((totalSectors_ + 1) * kSectorSize, '\0');
    out_ = reinterpret_cast<std::uint8_t*>(bytes.data());
    writeHeader();
    writeFat();
    writeDirectory();
    writeMini();
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (node.entry->isStream() && !node.mini && !node.entry->data.isEmpty())
        std::memcpy(sector(node.start), node.entry->data.constData(), node.entry->data.size());
    }
    return bytes;
  }

  void writeHeader() {
    std::memcpy(out_, kSignature, sizeof kSignature);
    putU16(out_ + kOffMinorVersion, kMinorVersion);
    putU16(out_ + kOffMajorVersion, 3);
    putU16(out_ + kOffByteOrder, kByteOrderMark);
    putU16(out_ + kOffSectorShift, kSectorShiftV3);
    putU16(out_ + kOffMiniSectorShift, kMiniSectorShift);
    putU32(out_ + kOffFatSectorCount, std::uint32_t(fatSectors_));
    putU32(out_ + kOffFirstDirSector, firstDir_);
    putU32(out_ + kOffMiniCutoff, kMiniStreamCutoff);
    // Without mini sectors, the mini FAT start is the end marker; likewise the DIFAT start below
    // when there are no DIFAT sectors.
    putU32(out_ + kOffFirstMiniFatSector, miniFatSectors_ ? firstMiniFat_ : kEndOfChain);
    putU32(out_ + kOffMiniFatSectorCount, std::uint32_t(miniFatSectors_));
    putU32(out_ + kOffFirstDifatSector, difatSectors_ ? std::uint32_t(fatSectors_) : kEndOfChain);
    putU32(out_ + kOffDifatSectorCount, std::uint32_t(difatSectors_));
    for (std::size_t i = 0; i < kHeaderDifatCount; ++i)
      putU32(out_ + kOffHeaderDifat + 4 * i, i < fatSectors_ ? std::uint32_t(i) : kFreeSect);
  }

  void writeFat() {
    // The FAT sectors are contiguous from sector 0, so the FAT is one table.
    std::uint8_t* fat = sector(0);
    // Setting every byte to 0xFF makes each entry kFreeSect until a chain or marker overwrites it.
    std::memset(fat, 0xFF, fatSectors_ * kSectorSize);
    for (std::uint32_t s = 0; s < fatSectors_; ++s) putU32(fat + 4 * s, kFatSect);
    for (std::uint64_t d = 0; d < difatSectors_; ++d) {
      const std::uint32_t s = std::uint32_t(fatSectors_ + d);
      putU32(fat + 4 * s, kDifSect);
      std::uint8_t* p = sector(s);
      std::memset(p, 0xFF, kSectorSize);
      for (std::uint32_t i = 0; i < kPerDifat; ++i) {
        // DIFAT sector d lists FAT sector numbers from 109 + 127 * d onward, so the second DIFAT
        // sector starts at 236.
        const std::uint64_t k = kHeaderDifatCount + d * kPerDifat + i;
        if (k < fatSectors_) putU32(p + 4 * i, std::uint32_t(k));
      }
      putU32(p + 4 * kPerDifat, d + 1 < difatSectors_ ? s + 1 : kEndOfChain);
    }
    chain(fat, firstDir_, dirSectors_);
    chain(fat, firstMiniFat_, miniFatSectors_);
    chain(fat, firstMiniStream_, miniStreamSectors_);
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (node.entry->isStream() && !node.mini && !node.entry->data.isEmpty())
        chain(fat, node.start, ceilDiv(std::uint64_t(node.entry->data.size()), kSectorSize));
    }
  }

  void writeDirectory() {
    std::uint8_t* dir = sector(firstDir_);
    const std::uint64_t entrySlots = dirSectors_ * kEntriesPerSector;
    // Every slot of the last directory sector is written. Slots beyond nodes_ keep zeros plus the
    // three no-stream links, which makes their type unused.
    for (std::uint64_t i = 0; i < entrySlots; ++i) {
      std::uint8_t* e = dir + i * kDirEntrySize;
      putU32(e + kOffEntryLeft, kNoStream);
      putU32(e + kOffEntryRight, kNoStream);
      putU32(e + kOffEntryChild, kNoStream);
      if (i >= nodes_.size()) continue;
      const Node& node = nodes_[i];
      const Entry& entry = *node.entry;
      for (qsizetype k = 0; k < entry.name.size(); ++k) putU16(e + 2 * k, entry.name[k].unicode());
      // The length counts the zero terminator left by the buffer fill: "Book" gives (4 + 1) * 2 =
      // 10.
      putU16(e + kOffEntryNameLength, std::uint16_t((entry.name.size() + 1) * 2));
      e[kOffEntryType] = i == 0 ? kTypeRoot : entry.isStorage() ? kTypeStorage : kTypeStream;
      e[kOffEntryColor] = node.color;
      putU32(e + kOffEntryLeft, node.left);
      putU32(e + kOffEntryRight, node.right);
      putU32(e + kOffEntryChild, node.child);
      std::memcpy(e + kOffEntryClsid, entry.clsid.data(), entry.clsid.size());
      putU32(e + kOffEntryStateBits, entry.stateBits);
      putU64(e + kOffEntryCreated, entry.created);
      putU64(e + kOffEntryModified, entry.modified);
      // The root's start and size cover the whole mini stream, rounded up to whole mini sectors.
      if (i == 0) {
        putU32(e + kOffEntryStart, miniSectors_ ? firstMiniStream_ : kEndOfChain);
        putU64(e + kOffEntrySize, miniSectors_ * kMiniSectorSize);
      } else if (entry.isStream()) {
        putU32(e + kOffEntryStart, node.start);
        putU64(e + kOffEntrySize, std::uint64_t(entry.data.size()));
      }
    }
  }

  void writeMini() {
    // With no mini sectors, the mini FAT and mini stream have no sectors to fill.
    if (miniSectors_ == 0) return;
    std::uint8_t* miniFat = sector(firstMiniFat_);
    std::memset(miniFat, 0xFF, miniFatSectors_ * kSectorSize);
    std::uint8_t* miniStream = sector(firstMiniStream_);
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
      const Node& node = nodes_[i];
      if (!node.mini) continue;
      const QByteArray& data = node.entry->data;
      chain(miniFat, node.start, ceilDiv(std::uint64_t(data.size()), kMiniSectorSize));
      std::memcpy(miniStream + std::uint64_t(node.start) * kMiniSectorSize, data.constData(), data.size());
    }
  }

  std::vector<Node> nodes_;
  std::uint64_t miniSectors_ = 0;
  std::uint64_t dirSectors_ = 0, miniFatSectors_ = 0, miniStreamSectors_ = 0;
  std::uint64_t fatSectors_ = 0, difatSectors_ = 0, totalSectors_ = 0;
  std::uint32_t firstDir_ = 0, firstMiniFat_ = 0, firstMiniStream_ = 0;
  std::uint8_t* out_ = nullptr;
};

}  // namespace

Result<QByteArray> write(const Entry& root) {
  try {
    return Writer().run(root);
  } catch (const Failure& f) {
    return f.error;
  } catch (const std::bad_alloc&) {
    return Error{ErrorCode::kTooLarge, 0, QStringLiteral("out of memory")};
  }
}

}  // namespace storage
