#include "sections/environment/environment_window.h"

#include "chrome/navigation.h"

namespace environment {

TForm36::TForm36() : chrome::ChromeForm(chrome::row("Form36")) { chrome::wireNavigation(this); }

void TForm36::FormCreate() {
  environmentRegister.clear();
  loadHomeIcon();
  activatePanel1();
}

}  // namespace environment
