#include "platform/picture/picture.h"

#include "platform/picture/dib.h"

#include <QBuffer>
#include <QImageReader>

namespace picture {

namespace {

using detail::Bytes;

constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Qt's readers, with the size read from the header first: a picture over the
// budget is refused before any pixel memory is taken. Qt's own allocation
// limit (a process-wide setting) is left as it is.
std::optional<QImage> decodeWithQt(QByteArrayView bytes, const char* format, qint64 maxPixels) {
  QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxSide || size.height() > kMaxSide ||
      qint64(size.width()) * size.height() > maxPixels)
    return std::nullopt;
  QImage image;
  if (!reader.read(&image) || image.size() != size) return std::nullopt;
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// An icon's picture is followed by a one-bit mask: a set bit is a transparent
// pixel. Pictures with an alpha channel of their own take the mask only when
// that channel is empty.
void applyIconMask(const Bytes& bytes, qint64 maskAt, QImage& image) {
  const qint64 stride = detail::rowBytes(image.width(), 1);
  if (!bytes.has(maskAt, stride * image.height())) return;
  if (image.hasAlphaChannel()) {
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(row[x]) != 0) return;
    }
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* mask = reinterpret_cast<const uint8_t*>(bytes.data.data() + maskAt + (image.height() - 1 - y) * stride);
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (mask[x / 8] & (0x80 >> (x % 8))) row[x] = 0;
      else row[x] |= 0xFF000000;
    }
  }
}

}  // namespace

std::optional<QImage> decodeBmp(QByteArrayView data, qint64 maxPixels) {
  const Bytes bytes{data};
  if (!bytes.has(0, 14) || data[0] != 'B' || data[1] != 'M') return std::nullopt;
  const std::optional<detail::DibHeader> header = detail::readDibHeader(bytes, 14, maxPixels);
  if (!header) return std::nullopt;
  return detail::readDibPixels(bytes, *header, bytes.u32(10));
}

std::optional<QImage> decodeIco(QByteArrayView data, qint64 maxPixels) {
  const Bytes bytes{data};
  if (!bytes.has(0, 6) || bytes.u16(0) != 0 || (bytes.u16(2) != 1 && bytes.u16(2) != 2)) return std::nullopt;
  const int count = bytes.u16(4);
  if (count == 0 || !bytes.has(6, qint64(count) * 16)) return std::nullopt;
  // The largest picture of the directory, the deepest of equal ones.
  qint64 bestAt = -1, bestSize = 0, bestArea = -1;
  int bestBits = -1;
  for (int i = 0; i < count; ++i) {
    const qint64 entry = 6 + qint64(i) * 16;
    const int width = uint8_t(data[entry]) ? uint8_t(data[entry]) : 256;
    const int height = uint8_t(data[entry + 1]) ? uint8_t(data[entry + 1]) : 256;
    const int bits = bytes.u16(entry + 6);
    const qint64 size = bytes.u32(entry + 8), at = bytes.u32(entry + 12);
    if (!bytes.has(at, size)) continue;
    const qint64 area = qint64(width) * height;
    if (area > bestArea || (area == bestArea && bits > bestBits)) {
      bestAt = at, bestSize = size, bestArea = area, bestBits = bits;
    }
  }
  if (bestAt < 0) return std::nullopt;
  const Bytes entry{data.sliced(bestAt, bestSize)};
  if (entry.data.startsWith(kPngSignature)) return decodeWithQt(entry.data, "png", maxPixels);
  std::optional<detail::DibHeader> header = detail::readDibHeader(entry, 0, maxPixels, /*icon=*/true);
  if (!header || header->compression != detail::kRgb) return std::nullopt;
  // A 32-bit icon keeps its transparency in the fourth byte of each pixel.
  if (header->bits == 32) {
    header->masks[3] = 0xFF000000;
    header->alpha = true;
  }
  const qint64 pixelsAt = header->paletteAt + qint64(header->paletteSize) * header->paletteEntry;
  std::optional<QImage> image = detail::readDibPixels(entry, *header, pixelsAt);
  if (!image) return std::nullopt;
  applyIconMask(entry, pixelsAt + detail::rowBytes(header->width, header->bits) * header->height, *image);
  return image;
}

std::optional<QImage> decode(QByteArrayView bytes, Format format, qint64 maxPixels) {
  switch (format) {
    case Format::Bmp: return decodeBmp(bytes, maxPixels);
    case Format::Ico: return decodeIco(bytes, maxPixels);
    case Format::Png: return decodeWithQt(bytes, "png", maxPixels);
    case Format::Jpeg: return decodeWithQt(bytes, "jpeg", maxPixels);
  }
  return std::nullopt;
}

}  // namespace picture
