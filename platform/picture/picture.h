#pragma once
// Pictures from outside bytes: Windows bitmaps and icons (read here, with
// every offset and length checked against the bytes), PNG and JPEG (Qt's
// readers, with the size checked before anything is decoded).
//
//   std::optional<QImage> image = picture::decode(bytes, picture::Format::Bmp);
//
// A picture is refused, never partly shown: truncated pixel data, an offset
// past the end, a broken header or a size over the budget give nullopt. Every
// pixel of a decoded image has been written from the file or, where a
// run-length bitmap skips pixels, set to the first palette colour, as Windows
// draws them. Each call has its own budget; nothing process-wide is changed.
#include <QByteArrayView>
#include <QImage>
#include <optional>

namespace picture {

enum class Format { Bmp, Ico, Png, Jpeg };

// The most one picture may take: 16 MB decoded. The course's largest bitmap
// is under 900 × 720 (0.65 megapixels); this leaves six times that for a
// large screenshot and keeps six hostile start pictures within the start-up
// budget (half a second, 300 MB).
constexpr int kMaxSide = 8192;
constexpr qint64 kMaxPixels = 2048 * 2048;

// The decoded picture: 32 bits a pixel (Format_RGB32, or Format_ARGB32 when
// the picture has an alpha channel of its own).
std::optional<QImage> decode(QByteArrayView bytes, Format format, qint64 maxPixels = kMaxPixels);

// The parts, for tests and fuzzing.
std::optional<QImage> decodeBmp(QByteArrayView bytes, qint64 maxPixels);
std::optional<QImage> decodeIco(QByteArrayView bytes, qint64 maxPixels);

}  // namespace picture
