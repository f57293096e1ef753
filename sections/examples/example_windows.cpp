#include "sections/examples/example_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"

namespace examples {

TForm1234::TForm1234() : chrome::ChromeForm(chrome::row("Form1234")) { chrome::wireNavigation(this); }

TForm12::TForm12() : chrome::ChromeForm(chrome::row("Form12")) {
  chrome::wireNavigation(this, [this] { chrome::switchWindows(this, reg::Form1234); });
  OnShow = [this] { SpeedButton1Click(); };
  OnHide = [this] { FormHide(); };
}

void TForm12::FormCreate() {
  viewerState.clear();
  loadHomeIcon();
  activatePanel1();
}

void TForm12::SpeedButton1Click() { chrome::restackStartWindow(); }

void TForm12::FormHide() {
  reg::AboutBox1->Close();
  reg::AboutBox2->Close();
  activatePanel1();
}

}  // namespace examples
