#include "platform/picture/dib.h"

#include "platform/picture/picture.h"

#include <bit>
#include <vector>

namespace picture::detail {

namespace {

struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int width = 0;  // bits
  uint8_t value(uint32_t pixel) const {
    if (!mask) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (width >= 8) return uint8_t(v >> (width - 8));
    return uint8_t(v * 255 / ((1u << width) - 1));
  }
};

Channel channel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (!mask) return c;
  c.shift = std::countr_zero(mask);
  c.width = std::bit_width(mask >> c.shift);
  return c;
}

// Colour masks must be runs of bits that do not overlap.
bool validMasks(const std::array<uint32_t, 4>& masks) {
  uint32_t seen = 0;
  for (uint32_t m : masks) {
    if (m & seen) return false;
    if (m && std::popcount(m >> std::countr_zero(m)) != int(std::bit_width(m >> std::countr_zero(m)))) return false;
    seen |= m;
  }
  return masks[0] || masks[1] || masks[2];
}

std::vector<QRgb> readPalette(const Bytes& bytes, const DibHeader& h) {
  std::vector<QRgb> palette(size_t(1) << std::min(h.bits, 8), qRgb(0, 0, 0));
  for (int i = 0; i < h.paletteSize; ++i) {
    const qint64 at = h.paletteAt + qint64(i) * h.paletteEntry;
    palette[size_t(i)] = qRgb(uint8_t(bytes.data[at + 2]), uint8_t(bytes.data[at + 1]), uint8_t(bytes.data[at]));
  }
  return palette;
}

// Row y of the file is row `y` or `height - 1 - y` of the picture.
QRgb* line(QImage& image, const DibHeader& h, int fileRow) {
  return reinterpret_cast<QRgb*>(image.scanLine(h.topDown ? fileRow : h.height - 1 - fileRow));
}

void readRows(const Bytes& bytes, const DibHeader& h, qint64 at, QImage& image) {
  const qint64 stride = rowBytes(h.width, h.bits);
  const std::vector<QRgb> palette = h.bits <= 8 ? readPalette(bytes, h) : std::vector<QRgb>();
  const Channel r = channel(h.masks[0]), g = channel(h.masks[1]), b = channel(h.masks[2]), a = channel(h.masks[3]);
  const int perByte = h.bits <= 8 ? 8 / h.bits : 0;
  // The common case, plain 24- or 32-bit rows, straight through.
  const bool plain = h.compression == kRgb && h.bits >= 24 && !h.alpha;
  const int step = h.bits / 8;
  for (int y = 0; y < h.height; ++y) {
    const auto* row = reinterpret_cast<const uint8_t*>(bytes.data.data() + at + y * stride);
    QRgb* out = line(image, h, y);
    if (plain) {
      for (int x = 0; x < h.width; ++x, row += step) out[x] = qRgb(row[2], row[1], row[0]);
      continue;
    }
    for (int x = 0; x < h.width; ++x) {
      if (h.bits <= 8) {
        const int shift = 8 - h.bits * (x % perByte + 1);
        out[x] = palette[(row[x / perByte] >> shift) & ((1 << h.bits) - 1)];
        continue;
      }
      const uint8_t* p = row + x * (h.bits / 8);
      uint32_t pixel = p[0] | uint32_t(p[1]) << 8;
      if (h.bits >= 24) pixel |= uint32_t(p[2]) << 16;
      if (h.bits == 32) pixel |= uint32_t(p[3]) << 24;
      out[x] = qRgba(r.value(pixel), g.value(pixel), b.value(pixel), h.alpha ? a.value(pixel) : 255);
    }
  }
}

// Run-length rows. Windows leaves the pixels a stream skips (deltas, early
// line or picture ends) in the background, palette colour 0.
void readRunLengths(const Bytes& bytes, const DibHeader& h, qint64 at, QImage& image) {
  const std::vector<QRgb> palette = readPalette(bytes, h);
  image.fill(palette[0]);
  const qint64 end = bytes.data.size();
  const bool four = h.compression == kRle4;
  auto put = [&](int x, int y, int index) {
    if (x < h.width && y < h.height) line(image, h, y)[x] = palette[size_t(index)];
  };
  int x = 0, y = 0;
  while (y < h.height && at + 2 <= end) {
    const int count = uint8_t(bytes.data[at]);
    const int value = uint8_t(bytes.data[at + 1]);
    at += 2;
    if (count > 0) {  // a run of one value (two alternating nibbles in RLE4)
      for (int i = 0; i < count && x < h.width; ++i, ++x)
        put(x, y, four ? (i % 2 ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // delta
      if (at + 2 > end) break;
      x += uint8_t(bytes.data[at]);
      y += uint8_t(bytes.data[at + 1]);
      at += 2;
    } else {  // literal values, the stream padded to 16 bits
      const qint64 length = four ? (value + 1) / 2 : value;
      if (at + length > end) break;
      for (int i = 0; i < value; ++i, ++x) {
        const int byte = uint8_t(bytes.data[at + (four ? i / 2 : i)]);
        put(x, y, four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte);
      }
      at += (length + 1) & ~qint64(1);
    }
  }
}

}  // namespace

qint64 rowBytes(int width, int bits) { return (qint64(width) * bits + 31) / 32 * 4; }

std::optional<DibHeader> readDibHeader(const Bytes& bytes, qint64 at, qint64 maxPixels, bool icon) {
  if (!bytes.has(at, 4)) return std::nullopt;
  const uint32_t size = bytes.u32(at);
  DibHeader h;
  int64_t height = 0;
  int planes = 0;
  if (size == 12) {
    if (!bytes.has(at, 12)) return std::nullopt;
    h.width = bytes.u16(at + 4);
    height = bytes.u16(at + 6);
    planes = bytes.u16(at + 8);
    h.bits = bytes.u16(at + 10);
    h.paletteEntry = 3;
  } else if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) {
    if (!bytes.has(at, size)) return std::nullopt;
    h.width = bytes.i32(at + 4);
    height = bytes.i32(at + 8);
    planes = bytes.u16(at + 12);
    h.bits = bytes.u16(at + 14);
    h.compression = bytes.u32(at + 16);
    h.paletteSize = int(std::min<uint32_t>(bytes.u32(at + 32), 1u << 16));
    if (size >= 52) h.masks = {bytes.u32(at + 40), bytes.u32(at + 44), bytes.u32(at + 48), 0};
    if (size >= 56) h.masks[3] = bytes.u32(at + 52);
  } else {
    return std::nullopt;
  }
  if (height < 0) {
    h.topDown = true;
    height = -height;
  }
  if (icon) height /= 2;
  if (planes != 1 || h.width <= 0 || height <= 0 || h.width > kMaxSide || height > kMaxSide) return std::nullopt;
  h.height = int(height);
  if (qint64(h.width) * h.height > maxPixels) return std::nullopt;

  h.paletteAt = at + size;
  switch (h.compression) {
    case kRgb:
      if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
        return std::nullopt;
      if (h.bits == 16) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
      if (h.bits >= 24) h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
      break;
    case kRle8:
    case kRle4:
      if (h.bits != (h.compression == kRle8 ? 8 : 4) || h.topDown) return std::nullopt;
      break;
    case kBitfields:
    case kAlphaBitfields: {
      if (h.bits != 16 && h.bits != 32) return std::nullopt;
      if (size == 40) {  // the masks follow the header
        const int count = h.compression == kAlphaBitfields ? 4 : 3;
        if (!bytes.has(h.paletteAt, 4 * count)) return std::nullopt;
        for (int i = 0; i < count; ++i) h.masks[size_t(i)] = bytes.u32(h.paletteAt + 4 * i);
        h.paletteAt += 4 * count;
      }
      if (!validMasks(h.masks)) return std::nullopt;
      h.alpha = h.masks[3] != 0;
      break;
    }
    default:
      return std::nullopt;
  }
  if (h.bits <= 8) {
    const int most = 1 << h.bits;
    if (h.paletteSize == 0 || h.paletteSize > most) h.paletteSize = most;
    if (!bytes.has(h.paletteAt, qint64(h.paletteSize) * h.paletteEntry)) return std::nullopt;
  } else {
    h.paletteSize = 0;
  }
  return h;
}

std::optional<QImage> readDibPixels(const Bytes& bytes, const DibHeader& h, qint64 pixelsAt) {
  const bool runLengths = h.compression == kRle8 || h.compression == kRle4;
  if (runLengths ? !bytes.has(pixelsAt, 2) : !bytes.has(pixelsAt, rowBytes(h.width, h.bits) * h.height))
    return std::nullopt;
  QImage image(h.width, h.height, h.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  if (runLengths) readRunLengths(bytes, h, pixelsAt, image);
  else readRows(bytes, h, pixelsAt, image);
  return image;
}

}  // namespace picture::detail
