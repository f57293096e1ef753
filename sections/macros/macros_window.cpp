#include "sections/macros/macros_window.h"

#include "chrome/navigation.h"

namespace macros {

TForm38::TForm38() : chrome::ChromeForm(chrome::row("Form38")) { chrome::wireNavigation(this); }

void TForm38::FormCreate() {
  macrosRegister.clear();
  loadHomeIcon();
  activatePanel1();
}

}  // namespace macros
