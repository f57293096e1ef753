#include "platform/richtext/picture_store.h"

#include "platform/richtext/rtf_limits.h"

#include "platform/picture/picture.h"

#include <algorithm>

namespace richtext::detail {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kHimetricPerInch = 2540;
constexpr int kPixelsPerInch = 96;
constexpr int kMaxScalePercent = 10'000;
constexpr QRgb kFrameColour = qRgb(160, 160, 160);

// The document's pictures share one memory budget; each decode is refused
// before it allocates when it would pass what is left.
QImage decode(const PictureSource& source, qsizetype budgetLeft) {
  if (source.overflow || source.data.isEmpty()) return {};
  const qint64 pixelsLeft = std::min<qint64>(picture::kMaxPixels, budgetLeft / 4);
  const auto format = source.kind == PictureSource::Kind::Png ? picture::Format::Png : picture::Format::Jpeg;
  std::optional<QImage> image = picture::decode(source.data, format, pixelsLeft);
  if (!image || image->width() > kMaxPictureSide * 4 || image->height() > kMaxPictureSide * 4) return {};
  return std::move(*image);
}

int scaled(int pixels, int percent) {
  if (percent <= 0) percent = 100;
  return int(std::clamp<qint64>(qint64(pixels) * std::min(percent, kMaxScalePercent) / 100, 0, kMaxPictureSide));
}

}  // namespace

std::optional<QTextImageFormat> PictureStore::add(const PictureSource& source) {
  const bool decodable =
      source.kind == PictureSource::Kind::Png || source.kind == PictureSource::Kind::Jpeg;
  QImage image = decodable ? decode(source, kMaxPictureMemory - budget_) : QImage();

  // The goal size is what the author saw; without it a bitmap keeps its own
  // size and a metafile its extent in hundredths of a millimetre.
  auto natural = [&](int goal, int own, int imageSide) -> qint64 {
    if (goal > 0) return goal / kTwipsPerPixel;
    if (!image.isNull()) return imageSide;
    if (source.kind == PictureSource::Kind::Metafile) return qint64(own) * kPixelsPerInch / kHimetricPerInch;
    return own;
  };
  const int width = scaled(int(std::clamp<qint64>(natural(source.goalWidth, source.width, image.width()), 0,
                                                  kMaxPictureSide)),
                           source.scaleX);
  const int height = scaled(int(std::clamp<qint64>(natural(source.goalHeight, source.height, image.height()), 0,
                                                   kMaxPictureSide)),
                            source.scaleY);
  if (width <= 0 || height <= 0) return std::nullopt;

  QTextImageFormat format;
  format.setName(image.isNull() ? frame(width, height) : keep(std::move(image)));
  format.setWidth(width);
  format.setHeight(height);
  return format;
}

QString PictureStore::keep(QImage image) {
  budget_ += image.sizeInBytes();
  QString name = QStringLiteral("rtf-picture:%1").arg(pictures_.size());
  pictures_.push_back({name, std::move(image)});
  return name;
}

// An empty frame is a one-bit image of the picture's own size, so its border
// stays one pixel wide; frames of one size share an image.
QString PictureStore::frame(int width, int height) {
  const quint64 key = (quint64(width) << 32) | quint64(height);
  if (const auto it = frames_.constFind(key); it != frames_.constEnd()) return *it;
  const qsizetype bytes = qsizetype((width + 31) / 32) * 4 * height;
  if (budget_ + bytes > kMaxPictureMemory) {
    if (blank_.isEmpty()) {
      QImage blank(1, 1, QImage::Format_ARGB32);
      blank.fill(Qt::transparent);
      blank_ = keep(std::move(blank));
    }
    return blank_;
  }
  QImage image(width, height, QImage::Format_Mono);
  image.setColorTable({qRgba(0, 0, 0, 0), kFrameColour});
  image.fill(0);
  for (int x = 0; x < width; ++x) {
    image.setPixel(x, 0, 1);
    image.setPixel(x, height - 1, 1);
  }
  for (int y = 0; y < height; ++y) {
    image.setPixel(0, y, 1);
    image.setPixel(width - 1, y, 1);
  }
  QString name = keep(std::move(image));
  frames_.insert(key, name);
  return name;
}

}  // namespace richtext::detail
