#pragma once
// The zip container of a package, through libzip, entirely in memory.
#include "platform/sheet/xlsx/xlsx_package.h"

namespace sheet::xlsx {

// Every file entry in archive order. Refuses more than kMaxEntries entries, an
// entry that decompresses beyond kMaxEntryBytes, all entries together beyond
// kMaxTotalBytes (counted on the bytes actually inflated, not the declared
// sizes), encrypted or duplicate entries and entries that fail their checksum.
std::variant<std::vector<Part>, Error> readArchive(QByteArrayView bytes);

// An archive of the parts in the given order, deflated or stored, with a fixed
// timestamp so that equal packages give equal bytes.
enum class Compression { Deflate, Store };
QByteArray writeArchive(const std::vector<Part>& parts, Compression compression = Compression::Deflate);

}  // namespace sheet::xlsx
