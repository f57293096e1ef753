#include "sections/lessons/lesson_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"

namespace lessons {

TForm12345::TForm12345() : chrome::ChromeForm(chrome::row("Form12345")) { chrome::wireNavigation(this); }

TForm123456::TForm123456() : chrome::ChromeForm(chrome::row("Form123456")) {
  chrome::wireNavigation(this, [this] { chrome::switchWindows(this, reg::Form12345); });
  OnShow = [this] { SpeedButton1Click(); };
}

void TForm123456::SpeedButton1Click() { chrome::restackStartWindow(); }

}  // namespace lessons
