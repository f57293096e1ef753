#pragma once
// Helpers for compound-file tests: generated trees, byte mutations, and a
// small map of where things sit in a version 3 file written by our writer.
#include "platform/storage/cfb_format.h"
#include "platform/storage/compound_file.h"

#include <QByteArray>
#include <QString>
#include <ostream>
#include <random>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace storage::test {

// Deterministic bytes, different for each seed.
inline QByteArray bytes(qsizetype size, unsigned seed) {
  std::mt19937 gen(seed);
  QByteArray out(size, Qt::Uninitialized);
  for (char& c : out) c = char(gen());
  return out;
}

inline QByteArray flipByte(QByteArray data, qsizetype at, std::uint8_t mask = 0xFF) {
  data[at] = char(std::uint8_t(data[at]) ^ mask);
  return data;
}
inline QByteArray truncate(QByteArray data, qsizetype size) {
  data.truncate(size);
  return data;
}
inline std::uint32_t getU32(const QByteArray& data, qsizetype at) {
  return cfb::getU32(reinterpret_cast<const std::uint8_t*>(data.constData()) + at);
}
inline QByteArray setU32(QByteArray data, qsizetype at, std::uint32_t value) {
  cfb::putU32(reinterpret_cast<std::uint8_t*>(data.data()) + at, value);
  return data;
}
inline QByteArray setU16(QByteArray data, qsizetype at, std::uint16_t value) {
  cfb::putU16(reinterpret_cast<std::uint8_t*>(data.data()) + at, value);
  return data;
}

// Offsets in a version 3 file (512-byte sectors, FAT starting in the header's list).
inline std::uint64_t sectorOffset(std::uint32_t s) { return (std::uint64_t(s) + 1) * 512; }
inline std::uint64_t fatEntryOffset(const QByteArray& file, std::uint32_t s) {
  return sectorOffset(getU32(file, cfb::kOffHeaderDifat + 4 * (s / 128))) + 4 * (s % 128);
}
// Follows the FAT from `start` to the n-th sector of a chain.
inline std::uint32_t chainSector(const QByteArray& file, std::uint32_t start, int n) {
  while (n-- > 0) start = getU32(file, fatEntryOffset(file, start));
  return start;
}
// Directory entry `i` (follows the directory chain).
inline std::uint64_t entryOffset(const QByteArray& file, std::uint32_t i) {
  const std::uint32_t s = chainSector(file, getU32(file, cfb::kOffFirstDirSector), int(i / 4));
  return sectorOffset(s) + std::uint64_t(i % 4) * 128;
}
// Index of the directory entry with that name, or -1.
inline int entryIndex(const QByteArray& file, const QString& name) {
  const std::uint32_t first = getU32(file, cfb::kOffFirstDirSector);
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t s = chainSector(file, first, int(i / 4));
    if (s >= cfb::kMaxRegSect) return -1;
    const std::uint64_t at = sectorOffset(s) + std::uint64_t(i % 4) * 128;
    const int units = cfb::getU16(reinterpret_cast<const std::uint8_t*>(file.constData()) + at + 64) / 2 - 1;
    if (units == name.size()) {
      bool same = true;
      for (int k = 0; k < units && same; ++k)
        same = cfb::getU16(reinterpret_cast<const std::uint8_t*>(file.constData()) + at + 2 * k) == name[k].unicode();
      if (same) return int(i);
    }
  }
}

// A tree with a class id, small and big streams, an empty stream and nested storages.
inline Entry sampleTree() {
  Entry root = Entry::storage(QStringLiteral("Root Entry"));
  root.clsid = *clsidFromString(u"{00020830-0000-0000-C000-000000000046}");
  root.modified = 0x01D0000012345678ull;
  root.children.push_back(Entry::stream(QStringLiteral("\u0001Ole"), bytes(20, 1)));
  root.children.push_back(Entry::stream(QStringLiteral("Package"), bytes(9000, 2)));
  root.children.push_back(Entry::stream(QStringLiteral("Empty"), {}));
  Entry sub = Entry::storage(QStringLiteral("Sub"));
  sub.clsid = *clsidFromString(u"{12345678-9ABC-DEF0-1122-334455667788}");
  sub.stateBits = 7;
  sub.created = 42;
  sub.children.push_back(Entry::stream(QStringLiteral("Small"), bytes(100, 3)));
  sub.children.push_back(Entry::stream(QStringLiteral("Border"), bytes(4096, 4)));
  Entry inner = Entry::storage(QStringLiteral("Inner"));
  inner.children.push_back(Entry::stream(QStringLiteral("Just Under"), bytes(4095, 5)));
  sub.children.push_back(inner);
  root.children.push_back(sub);
  sortChildren(root);
  return root;
}

}  // namespace storage::test
