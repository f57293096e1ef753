#pragma once
// Writing compound files, version 3 (512-byte sectors).
#include "platform/storage/compound_file.h"

namespace storage {

// Output above this size is refused (it is also what the reader accepts).
inline constexpr std::uint64_t kMaxOutputSize = std::uint64_t(1) << 30;

// Writes `root` (a storage; its name is written as the root entry's name) and
// everything below it: streams under 4096 bytes go to the mini stream, larger
// ones to their own sectors. Children are stored in the format's name order.
// Fails with kInvalidTree for a root that is a stream, a name that is empty,
// longer than 31 UTF-16 units or holds one of / \ : !, or two names in one
// storage that differ only in case; with kTooLarge beyond kMaxOutputSize.
Result<QByteArray> write(const Entry& root);

}  // namespace storage
