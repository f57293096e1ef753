/*
 * Names the fixed numbers of the compound file layout (signature, header and directory-entry field
 * offsets, sector-number markers, entry types) and supplies little-endian load and store helpers
 * over raw byte pointers. The reader compares its input against these values and the writer emits
 * them, so a change here alters both sides at once.
 */
#pragma once
// On-disk constants of the Compound File Binary format, shared by the reader
// and the writer. The byte grammar is in README.md beside this file.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace storage::cfb {

inline constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr std::size_t kHeaderSize = 512;   // the header's own bytes; v4 pads it to a 4096-byte sector
inline constexpr std::uint16_t kByteOrderMark = 0xFFFE;
inline constexpr std::uint16_t kMinorVersion = 0x003E;
// A sector is 1 << shift bytes. A shift of 9 gives 512 bytes for version 3 and 12 gives 4096 for
// version 4; the reader accepts only these two pairings.
inline constexpr std::uint16_t kSectorShiftV3 = 9;
inline constexpr std::uint16_t kSectorShiftV4 = 12;
// 1 << 6 = 64, which must stay equal to kMiniSectorSize.
inline constexpr std::uint16_t kMiniSectorShift = 6;
inline constexpr std::uint32_t kMiniSectorSize = 64;
// Streams strictly smaller than this many bytes live in the mini stream, so a stream of exactly
// 4096 bytes goes to ordinary sectors.
inline constexpr std::uint32_t kMiniStreamCutoff = 4096;
// The header itself lists the first 109 FAT sector numbers: 76 + 4 * 109 = 512, so the list ends
// exactly where the header ends. Further numbers come from DIFAT sectors.
inline constexpr std::size_t kHeaderDifatCount = 109;
// A 512-byte sector holds 4 entries and a 4096-byte sector holds 32.
inline constexpr std::size_t kDirEntrySize = 128;
inline constexpr std::size_t kMaxNameBytes = 64;  // 31 UTF-16 units and the terminator

// Header field offsets.
inline constexpr std::size_t kOffMinorVersion = 24;
inline constexpr std::size_t kOffMajorVersion = 26;
inline constexpr std::size_t kOffByteOrder = 28;
inline constexpr std::size_t kOffSectorShift = 30;
inline constexpr std::size_t kOffMiniSectorShift = 32;
inline constexpr std::size_t kOffDirSectorCount = 40;
inline constexpr std::size_t kOffFatSectorCount = 44;
inline constexpr std::size_t kOffFirstDirSector = 48;
inline constexpr std::size_t kOffMiniCutoff = 56;
inline constexpr std::size_t kOffFirstMiniFatSector = 60;
inline constexpr std::size_t kOffMiniFatSectorCount = 64;
inline constexpr std::size_t kOffFirstDifatSector = 68;
inline constexpr std::size_t kOffDifatSectorCount = 72;
inline constexpr std::size_t kOffHeaderDifat = 76;

// Directory entry field offsets.
inline constexpr std::size_t kOffEntryNameLength = 64;
inline constexpr std::size_t kOffEntryType = 66;
inline constexpr std::size_t kOffEntryColor = 67;
inline constexpr std::size_t kOffEntryLeft = 68;
inline constexpr std::size_t kOffEntryRight = 72;
inline constexpr std::size_t kOffEntryChild = 76;
inline constexpr std::size_t kOffEntryClsid = 80;
inline constexpr std::size_t kOffEntryStateBits = 96;
inline constexpr std::size_t kOffEntryCreated = 100;
inline constexpr std::size_t kOffEntryModified = 108;
inline constexpr std::size_t kOffEntryStart = 116;
inline constexpr std::size_t kOffEntrySize = 120;

// Special sector numbers.
inline constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
inline constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
inline constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
// Has the same value as kFreeSect but marks an absent sibling or child link in a directory entry.
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry types and colours.
inline constexpr std::uint8_t kTypeUnused = 0;
inline constexpr std::uint8_t kTypeStorage = 1;
inline constexpr std::uint8_t kTypeStream = 2;
inline constexpr std::uint8_t kTypeRoot = 5;
inline constexpr std::uint8_t kRed = 0;
inline constexpr std::uint8_t kBlack = 1;

// Each helper reads or writes 2, 4 or 8 bytes, least significant first, without a bounds check, so
// the caller must guarantee that many valid bytes at p.
inline std::uint16_t getU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t getU64(const std::uint8_t* p) { return getU32(p) | (std::uint64_t(getU32(p + 4)) << 32); }
inline void putU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void putU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}
inline void putU64(std::uint8_t* p, std::uint64_t v) {
  putU32(p, std::uint32_t(v));
  putU32(p + 4, std::uint32_t(v >> 32));
}

}  // namespace storage::cfb
