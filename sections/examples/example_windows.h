#pragma once
// The example list and the example workbook viewer.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"
#include "sections/examples/viewer_logic.h"
#include "viewers/ole_container.h"

#include <vector>

namespace examples {

// Forty flags, example number 1 to 40.
inline SelectionRegister<40, 1> exampleRegister;
// Byte 0: the sample flag; bytes 1-40: the working flags. Kept by value
// writes, never by a choice: several working flags may be 1.
inline SelectionRegister<41> viewerState;

// For test fixtures: the state of a fresh start.
void resetRegisters();

class TForm1234 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm1234();
  // Panel11Click .. Panel92Click: one handler that differs by the flag.
  void panelClick(int k);
  void SpeedButton1Click();  // "ИНФОРМАЦИЯ"

 private:
  std::vector<vcl::ControlDesign> design_;
};

class TForm12 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm12();
  void FormCreate() override;
  void FormShow() override { SpeedButton1Click(); }
  void SpeedButton1Click();  // the show handler
  void FormHide() override;
  void SpeedButton3Click() override;  // "СПИСОК ВСЕХ ПРИМЕРОВ"

  void BitBtn4Click();   // "СОЗДАТЬ"
  void BitBtn5Click();   // "ОТКРЫТЬ"
  void BitBtn13Click();  // "СОХРАНИТЬ"
  void BitBtn1Click();   // "ВЫПОЛНЕННЫЙ ПРИМЕР"
  void SpeedButton4Click();  // the sheet toggle, already flipped
  void SpeedButton2Click();  // "ФУНКЦИЯ"
  void SpeedButton5Click();  // "ВИД"
  void OleContainer1Activate();
  void RichEdit1Click();

  // The workbook frame and the embedded workbook in it.
  vcl::TOleContainer* OleContainer1 = nullptr;

 private:
  // The chosen example (the flag set in the register), 0 when none.
  int chosen() const;
  void run(Event event);
  void carryOut(Step step, int k);
  bool lastSaveOk_ = false;
};

}  // namespace examples
