// Compound-file reader: any input reads or fails cleanly; whatever reads can be
// written again and reads back as the same tree.
#include "platform/storage/cfb_reader.h"
#include "platform/storage/cfb_writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto file = storage::read(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!file) {
    (void)file.error().message();
    return 0;
  }
  storage::Entry root = file->root;
  storage::sortChildren(root);  // the writer stores names in the format's order
  auto written = storage::write(root);
  if (!written) return 0;  // names the writer refuses (duplicates, "/", empty)
  auto back = storage::read(written.value());
  if (!back || !(back->root == root)) std::abort();
  return 0;
}
