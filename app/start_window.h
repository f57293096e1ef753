#pragma once
// The start window (the main window) and the mode-selection window.
#include "chrome/main_window.h"
#include "viewers/picture_window.h"

#include <span>

namespace app {

// One picture of the start window's picture area.
struct StartPicture {
  const char* control;
  const char* file;
  int demoWidth, demoHeight;  // the demo content draws it at this size
};
// In load order.
std::span<const StartPicture> startPictures();

class TForm1 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm1();
  void FormCreate() override;
};

class TForm2 : public chrome::ChromeForm {
  Q_OBJECT
 public:
  TForm2();
  void FormCreate() override;
};

class TAboutBox : public vcl::TForm {
  Q_OBJECT
 public:
  TAboutBox();
  void OKButtonClick() { SetVisible(false); }
};

}  // namespace app
