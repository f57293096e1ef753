// Bitmaps and icons on arbitrary bytes: a decoded picture keeps to the budget,
// and every one of its pixels can be read.
#include "platform/picture/picture.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(const std::optional<QImage>& image) {
  if (!image) return;
  if (image->width() > picture::kMaxSide || image->height() > picture::kMaxSide ||
      qint64(image->width()) * image->height() > picture::kMaxPixels)
    std::abort();
  // Reads every pixel, so the sanitizer sees any that lies outside the image.
  quint64 sum = 0;
  for (int y = 0; y < image->height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image->constScanLine(y));
    for (int x = 0; x < image->width(); ++x) sum += line[x];
  }
  static volatile quint64 sink;
  sink = sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  check(picture::decodeBmp(bytes, picture::kMaxPixels));
  check(picture::decodeIco(bytes, picture::kMaxPixels));
  return 0;
}
