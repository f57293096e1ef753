#pragma once
// The device-independent bitmap inside a .bmp file and inside an icon: a
// header, an optional palette or colour masks, then the pixel rows.
//
// Grammar as read (little-endian):
//   header   = size:u32 (12 | 40 | 52 | 56 | 108 | 124) fields...
//   core(12) = width:u16 height:u16 planes:u16 bits:u16
//   info(40+)= width:i32 height:i32 planes:u16 bits:u16 compression:u32
//              imageSize:u32 xppm:i32 yppm:i32 used:u32 important:u32
//              [red green blue masks:u32 (52+)] [alpha mask:u32 (56+)] ...
//   masks    = red green blue [alpha]:u32 after a 40-byte header (BITFIELDS)
//   palette  = used (or 2^bits) entries of B G R [0], 3 bytes each after a core header
//   rows     = |height| rows of ((width × bits + 31) / 32) × 4 bytes, bottom-up
//              unless height < 0; or an RLE4/RLE8 stream of (count, value)
//              pairs and escapes 0 0 (end of line), 0 1 (end), 0 2 dx dy (delta),
//              0 n (n literal values, padded to a 16-bit boundary)
#include <QByteArrayView>
#include <QImage>
#include <array>
#include <cstdint>
#include <optional>

namespace picture::detail {

struct Bytes {
  QByteArrayView data;
  bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at <= data.size() && n <= data.size() - at; }
  uint16_t u16(qint64 at) const {
    return uint16_t(uint8_t(data[at]) | uint8_t(data[at + 1]) << 8);
  }
  uint32_t u32(qint64 at) const { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; }
  int32_t i32(qint64 at) const { return int32_t(u32(at)); }
};

struct DibHeader {
  int width = 0;
  int height = 0;  // rows of the picture (an icon's header counts its mask too)
  bool topDown = false;
  int bits = 0;
  uint32_t compression = 0;
  int paletteSize = 0;     // entries
  int paletteEntry = 4;    // bytes an entry
  qint64 paletteAt = 0;    // offset of the palette or the masks' end
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha
  bool alpha = false;      // the alpha mask carries transparency
};

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Reads the header at `at`; an icon's header counts the rows of its picture
// and of its transparency mask, so `icon` halves them. Checks the sizes
// against the budget and that the palette lies within the bytes.
std::optional<DibHeader> readDibHeader(const Bytes& bytes, qint64 at, qint64 maxPixels, bool icon = false);

// The pixel rows at `pixelsAt`: uncompressed rows must all lie within the
// bytes; a run-length stream may end early (the rest stays palette colour 0).
std::optional<QImage> readDibPixels(const Bytes& bytes, const DibHeader& header, qint64 pixelsAt);

// Bytes of one uncompressed row.
qint64 rowBytes(int width, int bits);

}  // namespace picture::detail
