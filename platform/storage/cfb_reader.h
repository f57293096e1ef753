#pragma once
// Reading compound files (versions 3 and 4) from memory.
#include "platform/storage/compound_file.h"

#include <QByteArrayView>

namespace storage {

// Inputs above this size are refused before anything is parsed.
inline constexpr std::uint64_t kMaxInputSize = std::uint64_t(1) << 30;
// Storages nested deeper than this are refused (the tree is built recursively).
inline constexpr int kMaxStorageDepth = 64;
// Directory entries beyond this number are refused.
inline constexpr std::uint32_t kMaxDirectoryEntries = 1u << 16;

// Parses a whole compound file. Bytes past the last sector the file uses are
// ignored (a workbook stream file may carry such slack). Every sector belongs
// to at most one chain, so a loop, a cross-linked chain or a directory cycle is
// an error, and the memory used stays within a small multiple of the input.
// The input is not kept: the tree owns copies of the stream bytes.
Result<CompoundFile> read(QByteArrayView bytes);

}  // namespace storage
