#pragma once
// Pictures of one document: decodes \pict data, works out the size on screen
// and keeps the images under one memory budget (kMaxPictureMemory).
#include "platform/richtext/document_model.h"

#include <QByteArray>
#include <QHash>
#include <QTextImageFormat>
#include <optional>

namespace richtext::detail {

struct PictureSource {
  enum class Kind { Unknown, Png, Jpeg, Metafile, Bitmap };
  Kind kind = Kind::Unknown;
  int width = 0, height = 0;          // \picw \pich: pixels, or 0.01 mm for a metafile
  int goalWidth = 0, goalHeight = 0;  // \picwgoal \pichgoal: twips
  int scaleX = 100, scaleY = 100;     // \picscalex \picscaley: percent
  QByteArray data;                    // at most kMaxPictureBytes
  bool overflow = false;              // the data was longer and is cut
};

class PictureStore {
 public:
  // The image format that shows the picture, naming a resource of pictures();
  // nullopt when the picture has no size at all. A picture that cannot be
  // decoded (a metafile, damaged or too large data) is an empty frame.
  std::optional<QTextImageFormat> add(const PictureSource& source);
  std::vector<Picture> take() { return std::move(pictures_); }

 private:
  QString keep(QImage image);
  QString frame(int width, int height);

  qsizetype budget_ = 0;  // bytes used so far
  QHash<quint64, QString> frames_;
  QString blank_;
  std::vector<Picture> pictures_;
};

}  // namespace richtext::detail
