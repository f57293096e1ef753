#include "sections/macros/macros_window.h"

#include "chrome/navigation.h"
#include "platform/vcl/design.h"
#include "viewers/excel_launcher.h"

#include <array>

namespace macros {

namespace {
constexpr std::array<vcl::ControlDesign, 1> kDesign{{
    {vcl::Kind::BitBtn, "BitBtn1", nullptr, 56, 431, 185, 25, "СОЗДАТЬ КНИГУ  EXCEL", vcl::kParentColor,
     {"MS Sans Serif", -11, vcl::clOlive, true}},
}};
}  // namespace

TForm38::TForm38() : chrome::ChromeForm(chrome::row("Form38")) {
  vcl::build(this, kDesign);
  control<vcl::TBitBtn>(QStringLiteral("BitBtn1"))->OnClick = [] { viewers::launchExcel(viewers::kArticlesSlot); };
}

void TForm38::FormCreate() {
  macrosRegister.clear();
  loadHomeIcon();
  activatePanel1();
}

}  // namespace macros
