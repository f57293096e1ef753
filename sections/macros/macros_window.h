#pragma once
// The macros and VBA articles window.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"

namespace macros {

// Five flags, one per article, numbered 1 to 5.
inline SelectionRegister<5, 1> macrosRegister;

class TForm38 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm38();
  void FormCreate() override;
};

}  // namespace macros
