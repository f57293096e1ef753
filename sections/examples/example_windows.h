#pragma once
// The example list and the example workbook viewer.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"
#include "viewers/ole_container.h"

namespace examples {

// Forty flags, example number 1 to 40.
inline SelectionRegister<40, 1> exampleRegister;
// Byte 0: the sample flag; bytes 1-40: the working flags.
inline SelectionRegister<41> viewerState;

class TForm1234 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm1234();
};

class TForm12 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm12();
  void FormCreate() override;
  void FormShow() override { SpeedButton1Click(); }
  void SpeedButton1Click();  // the show handler
  void FormHide() override;
  void SpeedButton3Click() override;

  // The workbook frame and the embedded workbook in it.
  vcl::TOleContainer* OleContainer1 = nullptr;
};

}  // namespace examples
