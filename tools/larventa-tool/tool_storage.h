#pragma once
// Listing of compound files for larventa-tool's cfb and bdoc commands.
#include "platform/storage/compound_file.h"

#include <QStringList>

namespace larventa_tool {

// "root CLSID {…}" and then one "PATH<TAB>SIZE<TAB>SHA256" line per stream,
// in directory order; path names joined with "/", control characters written
// as "\" and their decimal code ("\1Ole").
QStringList compoundListing(const storage::Entry& root);

}  // namespace larventa_tool
