#pragma once
// The lessons menu and the lesson reader.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"

namespace lessons {

// Ten flags, index = lesson number - 1.
inline SelectionRegister<10> lessonRegister;

class TForm12345 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm12345();
};

class TForm123456 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm123456();
  void FormShow() override { SpeedButton1Click(); }
  void SpeedButton1Click();  // the show handler
  void SpeedButton3Click() override;
};

}  // namespace lessons
