#pragma once
// The macros and VBA articles window: the article window with its own
// articles, six picture buttons and swapped colours.
#include "sections/common/article_window.h"

namespace macros {

// Five flags, one per article, numbered 1 to 5; independent of the
// environment window's.
inline common::ArticleRegister macrosRegister;

std::span<const common::ArticleRow> articles();
std::span<const common::ArticleIllustration> illustrations();

class TForm38 : public common::ArticleWindow {
  Q_OBJECT
 public:
  TForm38();
};

}  // namespace macros
