#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <vector>

namespace {

using picture::Format;

QByteArray saved(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format));
  return bytes;
}

void put16(QByteArray& b, int at, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + at); }
void put32(QByteArray& b, int at, qint64 v) { qToLittleEndian<quint32>(quint32(v), b.data() + at); }

// A bitmap file with a 40-byte header: palette (B G R 0 each) and pixel
// bytes as given.
QByteArray bitmap(int width, int height, int bits, int compression, const std::vector<QRgb>& palette,
                  const QByteArray& pixels) {
  QByteArray b(14 + 40, '\0');
  b[0] = 'B';
  b[1] = 'M';
  put32(b, 10, 14 + 40 + 4 * qint64(palette.size()));
  put32(b, 14, 40);
  put32(b, 18, width);
  put32(b, 22, height);
  put16(b, 26, 1);
  put16(b, 28, bits);
  put32(b, 30, compression);
  put32(b, 46, qint64(palette.size()));
  for (QRgb c : palette) b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
  b.append(pixels);
  put32(b, 2, b.size());
  return b;
}

QImage pattern(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
  return image;
}

TEST(Bitmap, DecodesEveryDepthQtWritesPixelForPixel) {
  const QImage colour = pattern(QSize(13, 7));  // odd width: padded rows
  struct Row {
    const char* name;
    QImage image;
  } rows[] = {
      {"24 bits", colour},
      {"8 bits with a palette", colour.convertToFormat(QImage::Format_Indexed8)},
      {"1 bit", colour.convertToFormat(QImage::Format_Mono)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<QImage> decoded = picture::decode(saved(row.image, "BMP"), Format::Bmp);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, row.image.convertToFormat(QImage::Format_RGB32));
  }
}

TEST(Bitmap, TopDownBitfieldsAndFourBitRows) {
  // 16 bits, 5-6-5 masks after the header, two rows stored top-down.
  QByteArray pixels;
  for (quint16 v : {quint16(0xF800), quint16(0x07E0), quint16(0x001F), quint16(0xFFFF)})
    pixels.append(char(v & 0xFF)).append(char(v >> 8));
  QByteArray masks(12, '\0');
  put32(masks, 0, 0xF800);
  put32(masks, 4, 0x07E0);
  put32(masks, 8, 0x001F);
  QByteArray file = bitmap(2, -2, 16, 3, {}, masks + pixels);
  put32(file, 10, 14 + 40 + 12);
  std::optional<QImage> image = picture::decode(file, Format::Bmp);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image->pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image->pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image->pixel(1, 1), qRgb(255, 255, 255));

  // 4 bits: three pixels, indexes 1 2 3, one row padded to four bytes.
  image = picture::decode(bitmap(3, 1, 4, 0, {qRgb(0, 0, 0), qRgb(9, 0, 0), qRgb(0, 9, 0), qRgb(0, 0, 9)},
                                 QByteArray("\x12\x30\x00\x00", 4)),
                          Format::Bmp);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel(0, 0), qRgb(9, 0, 0));
  EXPECT_EQ(image->pixel(2, 0), qRgb(0, 0, 9));
}

// Run-length bitmaps: runs, literals, deltas and line ends; what the stream
// skips is the first palette colour, also when the stream stops early.
TEST(Bitmap, RunLengthStreamsFillSkippedPixelsWithTheBackground) {
  const std::vector<QRgb> palette{qRgb(10, 10, 10), qRgb(200, 0, 0), qRgb(0, 200, 0)};
  const QRgb bg = palette[0], red = palette[1], green = palette[2];
  struct Row {
    const char* name;
    int compression;
    QByteArray stream;
    std::vector<QRgb> bottomRow, topRow;  // 4 × 2 picture, rows stored bottom-up
  } rows[] = {
      {"RLE8 run, line end, literal, end", 1, QByteArray("\x03\x01\x00\x00\x00\x03\x02\x01\x02\x00\x00\x01", 12),
       {red, red, red, bg}, {green, red, green, bg}},
      {"RLE8 delta skips pixels", 1, QByteArray("\x01\x01\x00\x02\x02\x01\x01\x02\x00\x01", 10),
       {red, bg, bg, bg}, {bg, bg, bg, green}},
      {"RLE8 stream cut short", 1, QByteArray("\x02\x02", 2), {green, green, bg, bg}, {bg, bg, bg, bg}},
      {"RLE4 alternating nibbles", 2, QByteArray("\x04\x12\x00\x01", 4), {red, green, red, green}, {bg, bg, bg, bg}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<QImage> image =
        picture::decode(bitmap(4, 2, row.compression == 1 ? 8 : 4, row.compression, palette, row.stream), Format::Bmp);
    ASSERT_TRUE(image);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(image->pixel(x, 1), row.bottomRow[size_t(x)]) << "bottom " << x;
      EXPECT_EQ(image->pixel(x, 0), row.topRow[size_t(x)]) << "top " << x;
    }
  }
}

TEST(Bitmap, DamagedOrOversizedBitmapsAreRefused) {
  const QByteArray good = saved(pattern(QSize(200, 200)), "BMP");
  QByteArray offsetPastEnd = good;
  put32(offsetPastEnd, 10, good.size() + 10);
  QByteArray paletteCut = saved(pattern(QSize(4, 4)).convertToFormat(QImage::Format_Indexed8), "BMP").left(14 + 40 + 20);
  QByteArray bomb = bitmap(5792, 5792, 24, 0, {}, QByteArray(64, '\0'));  // 118 bytes claiming 128 MB
  QByteArray rleBomb = bitmap(5792, 5792, 8, 1, {qRgb(0, 0, 0)}, QByteArray(1000, '\x7f'));
  QByteArray badMasks = bitmap(2, 2, 32, 3, {}, QByteArray(12 + 16, '\xff'));
  struct Row {
    const char* name;
    QByteArray bytes;
  } rows[] = {
      {"cut to 1000 bytes", good.left(1000)},
      {"one row short", good.left(good.size() - 600)},
      {"pixel offset past the end", offsetPastEnd},
      {"palette cut", paletteCut},
      {"picture bomb", bomb},
      {"run-length bomb", rleBomb},
      {"overlapping masks", badMasks},
      {"zero width", bitmap(0, 4, 24, 0, {}, QByteArray(64, '\0'))},
      {"unknown compression", bitmap(2, 2, 24, 4, {}, QByteArray(64, '\0'))},
      {"run lengths at 24 bits", bitmap(2, 2, 24, 1, {}, QByteArray(64, '\0'))},
      {"not a bitmap", QByteArray("BM")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(picture::decode(row.bytes, Format::Bmp));
  }
  EXPECT_TRUE(picture::decode(good, Format::Bmp));
}

TEST(Icon, ThePictureAndItsMask) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(qRgba(0, 0, 255, 255));
  image.setPixel(3, 4, qRgba(0, 0, 0, 0));
  const std::optional<QImage> icon = picture::decode(saved(image, "ICO"), Format::Ico);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->size(), QSize(32, 32));
  EXPECT_EQ(icon->pixel(0, 0), qRgba(0, 0, 255, 255));
  EXPECT_EQ(qAlpha(icon->pixel(3, 4)), 0);

  // A directory entry whose picture lies past the end, and a cut directory.
  QByteArray damaged = saved(image, "ICO");
  put32(damaged, 6 + 12, damaged.size());
  EXPECT_FALSE(picture::decode(damaged, Format::Ico));
  EXPECT_FALSE(picture::decode(QByteArray("\0\0\1\0\5\0", 6), Format::Ico));
}

TEST(Png, TheSizeIsCheckedBeforeDecoding) {
  const QByteArray png = saved(pattern(QSize(300, 200)), "PNG");
  EXPECT_TRUE(picture::decode(png, Format::Png));
  EXPECT_FALSE(picture::decode(png, Format::Png, 300 * 200 - 1));
  EXPECT_FALSE(picture::decode(png.left(png.size() / 2), Format::Png));
  // Each picture's budget is its own: a small one leaves nothing behind that
  // the next reader would meet.
  const int limit = QImageReader::allocationLimit();
  EXPECT_FALSE(picture::decode(png, Format::Png, 10));
  EXPECT_EQ(QImageReader::allocationLimit(), limit);
  EXPECT_TRUE(picture::decode(png, Format::Png));
}

}  // namespace
