#pragma once
// The environment articles window.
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
};

}  // namespace environment
