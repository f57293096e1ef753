#include "sections/examples/example_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/design.h"

#include <array>

namespace examples {

namespace {
namespace d = vcl::design;

// clang-format off
constexpr std::array<vcl::ControlDesign, 1> kDesign{{
  {vcl::Kind::Panel, "Panel11", nullptr, 32, 156, 378, 292, "", vcl::clSilver, {}, d::InnerRaised | d::OuterLowered},
}};
// clang-format on
}  // namespace

TForm1234::TForm1234() : chrome::ChromeForm(chrome::row("Form1234")) {}

TForm12::TForm12() : chrome::ChromeForm(chrome::row("Form12")) {
  vcl::build(this, kDesign);
  OleContainer1 = new vcl::TOleContainer(vcl::findControl(this, QStringLiteral("Panel11")));
  OleContainer1->setObjectName(QStringLiteral("OleContainer1"));
  OleContainer1->setGeometry(5, 11, 367, 269);
}

void TForm12::SpeedButton3Click() { chrome::switchWindows(this, reg::Form1234); }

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
