#pragma once
// The two floating picture windows and the one operation that drives them.
#include "platform/vcl/form.h"

#include <QString>

namespace viewers {

// What show illustration takes: the window's caption, the bitmap, the window's
// outer size and the image area's size. Catalogues whose captions and files
// follow a rule build these values instead of spelling every literal.
struct Illustration {
  QString caption;
  QString bitmap;
  int windowWidth;
  int windowHeight;
  int imageWidth;
  int imageHeight;

  // The picture window's usual margin: the image 37 narrower and 64 lower
  // than the window, unless the row gives a size of its own (non-zero).
  static Illustration inWindow(QString caption, QString bitmap, int windowWidth, int windowHeight,
                               int imageWidth = 0, int imageHeight = 0) {
    return {std::move(caption), std::move(bitmap), windowWidth, windowHeight,
            imageWidth ? imageWidth : windowWidth - kMarginWidth, imageHeight ? imageHeight : windowHeight - kMarginHeight};
  }
  static constexpr int kMarginWidth = 37;
  static constexpr int kMarginHeight = 64;
};

// The same as a row of a constant table.
struct IllustrationRow {
  const char* caption;
  const char* bitmap;
  int windowWidth;
  int windowHeight;
  int imageWidth;
  int imageHeight;

  Illustration value() const {
    return {QString::fromUtf8(caption), QString::fromUtf8(bitmap), windowWidth, windowHeight, imageWidth, imageHeight};
  }
};

// The picture window (image area at 16, 21) and the second picture window
// (image area at -2, -2). Their close box only hides them.
class TAboutBox1 : public vcl::TForm {
  Q_OBJECT
 public:
  TAboutBox1();
};

class TAboutBox2 : public vcl::TForm {
  Q_OBJECT
 public:
  TAboutBox2();
};

// Close, size, caption, image size, load, show, in this order. A failed load
// throws after the window was closed, sized and captioned: it stays hidden.
void showIllustration(vcl::TForm* window, const Illustration& picture);
inline void showIllustration(vcl::TForm* window, const IllustrationRow& row) { showIllustration(window, row.value()); }

}  // namespace viewers
