// Workbook stream files through the container: any input loads or fails with a
// message; an unedited object saves the bytes it was loaded from.
#include "content/embedded_workbook.h"
#include "content/ole_object.h"
#include "platform/vcl/errors.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), qsizetype(size));
  content::OleObject ole;
  try {
    ole.LoadFromBytes(input);
  } catch (const vcl::EError&) {
    return 0;
  }
  const QByteArray saved = ole.SaveToBytes();
  if (saved.size() > input.size() || QByteArrayView(saved) != input.first(saved.size())) std::abort();
  (void)content::describeEmbeddedObject(ole.storageTree());
  try {
    ole.setPackage(QByteArrayLiteral("PK\x03\x04"));
    (void)ole.SaveToBytes();
  } catch (const vcl::EError&) {
  }
  return 0;
}
