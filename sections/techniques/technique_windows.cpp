#include "sections/techniques/technique_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/design.h"
#include "viewers/excel_launcher.h"

#include <array>

namespace techniques {

TechniqueList::TechniqueList(const char* name) : chrome::ChromeForm(chrome::row(name)) {
}

void TechniqueList::FormShow() {
  chrome::restackStartWindow();
  activatePanel1();
}

void TechniqueList::FormHide() { reg::AboutBox3->Close(); }

namespace {
constexpr std::array<vcl::ControlDesign, 1> kReaderDesign{{
    {vcl::Kind::SpeedButton, "SpeedButton2", nullptr, 64, 432, 169, 25, "ПОСМОТРЕТЬ В EXCEL", vcl::kParentColor,
     {"MS Sans Serif", -11, vcl::clOlive, true}},
}};
}  // namespace

TForm35::TForm35() : chrome::ChromeForm(chrome::row("Form35")) {
  vcl::build(this, kReaderDesign);
  control<vcl::TSpeedButton>(QStringLiteral("SpeedButton2"))->OnClick = [] {
    viewers::launchExcel(viewers::kTechniqueReaderSlot);
  };
}

void TForm35::SpeedButton1Click() { chrome::restackStartWindow(); }

void TForm35::SpeedButton3Click() {
  reg::AboutBox1->Close();
  SetVisible(false);
  if (originI == 1) reg::Form5->SetVisible(true);
  if (originII == 1) reg::Form123->SetVisible(true);
}

}  // namespace techniques
