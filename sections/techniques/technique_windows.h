#pragma once
// The two technique lists and the technique reader.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"

namespace techniques {

// Eighty flags, topic index 10 x (group - 1) + (topic number - 1), and the two
// origin flags that tell which list made the choice.
inline SelectionRegister<80> techniqueRegister;
inline std::uint8_t originI = 0;
inline std::uint8_t originII = 0;

// Technique list I (groups 1-4) and II (groups 5-8).
class TechniqueList : public chrome::ChromeForm {
  Q_OBJECT
 public:
  explicit TechniqueList(const char* name);
  void FormShow() override;
  void FormHide() override;
};

class TForm5 : public TechniqueList {
  Q_OBJECT
 public:
  TForm5() : TechniqueList("Form5") {}
};

class TForm123 : public TechniqueList {
  Q_OBJECT
 public:
  TForm123() : TechniqueList("Form123") {}
};

class TForm35 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm35();
  void FormShow() override { SpeedButton1Click(); }
  void SpeedButton1Click();  // the show handler
  void SpeedButton3Click() override;  // back to the list that opened the reader
};

}  // namespace techniques
