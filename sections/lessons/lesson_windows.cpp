#include "sections/lessons/lesson_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/design.h"
#include "viewers/excel_launcher.h"

#include <array>

namespace lessons {

TForm12345::TForm12345() : chrome::ChromeForm(chrome::row("Form12345")) {}

namespace {
constexpr std::array<vcl::ControlDesign, 1> kReaderDesign{{
    {vcl::Kind::SpeedButton, "SpeedButton2", nullptr, 64, 432, 169, 25, "СОЗДАТЬ КНИГУ EXCEL", vcl::kParentColor,
     {"MS Sans Serif", -11, vcl::clOlive, true}},
}};
}  // namespace

TForm123456::TForm123456() : chrome::ChromeForm(chrome::row("Form123456")) {
  vcl::build(this, kReaderDesign);
  control<vcl::TSpeedButton>(QStringLiteral("SpeedButton2"))->OnClick = [] {
    viewers::launchExcel(viewers::kLessonReaderSlot);
  };
}

void TForm123456::SpeedButton3Click() { chrome::switchWindows(this, reg::Form12345); }

void TForm123456::SpeedButton1Click() { chrome::restackStartWindow(); }

}  // namespace lessons
