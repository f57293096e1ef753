#pragma once
// The environment articles window: five articles chosen from a column of
// panels, each loaded into the text area, with up to eight picture buttons.
#include "sections/common/article_window.h"

namespace environment {

// Five flags, one per article, numbered 1 to 5.
inline common::ArticleRegister environmentRegister;

class TForm36 : public common::ArticleWindow {
  Q_OBJECT
 public:
  TForm36();
};

}  // namespace environment
