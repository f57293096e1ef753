#pragma once
// The environment articles window: five articles chosen from a column of
// panels, each loaded into the text area, with up to eight picture buttons.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"

namespace environment {

// Five flags, one per article, numbered 1 to 5.
inline SelectionRegister<5, 1> environmentRegister;

class TForm36 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm36();
  void FormCreate() override;
  // Panel11Click .. Panel15Click
  void showArticle(int article);
  // Panel16Click .. Panel23Click
  void showIllustration(int button);
  void BitBtn1Click();
};

}  // namespace environment
