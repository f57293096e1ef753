#pragma once
// The two floating picture windows and the one operation that drives them.
#include "platform/vcl/form.h"

namespace viewers {

// What a caller passes to show illustration: the window's caption, the bitmap,
// the window's outer size and the image area's size.
struct IllustrationRow {
  const char* caption;
  const char* bitmap;
  int windowWidth;
  int windowHeight;
  int imageWidth;
  int imageHeight;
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
void showIllustration(vcl::TForm* window, const IllustrationRow& row);

}  // namespace viewers
