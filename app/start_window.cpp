#include "app/start_window.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/design.h"

#include <array>

namespace app {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

// clang-format off
constexpr std::array<ControlDesign, 6> kStartPictureArea{{
  {Kind::Image, "Image1", nullptr, 199, 100, 417, 369, "", vcl::kParentColor, {}, d::Center | d::Proportional | d::Transparent},
  {Kind::Image, "Image2", nullptr, 64, 103, 137, 169, "", vcl::kParentColor, {}, d::Center | d::Proportional | d::Transparent},
  {Kind::Image, "Image3", nullptr, 600, 119, 134, 153, "", vcl::kParentColor, {}, d::Proportional | d::Transparent},
  {Kind::Image, "Image4", nullptr, 592, 328, 142, 153, "", vcl::kParentColor, {}, d::Center | d::Transparent},
  {Kind::Image, "Image6", nullptr, 56, 317, 153, 169, "", vcl::kParentColor, {}, d::Center | d::Proportional | d::Transparent},
  {Kind::Image, "Image8", nullptr, 275, 373, 67, 68, "", vcl::kParentColor, {}, d::Center | d::Proportional | d::Transparent},
}};

constexpr std::array<StartPicture, 7> kStartPictures{{
  // Larger than their control where the control scales, smaller where it centres.
  {"Image1", "xmages\\logo\\Excel1.bmp", 400, 352},
  {"Image2", "xmages\\logo\\Excel006.bmp", 160, 190},
  {"Image6", "xmages\\logo\\Excel001.bmp", 150, 160},
  {"Image4", "xmages\\logo\\Excel008.bmp", 130, 140},
  {"Image3", "xmages\\logo\\Excel010.bmp", 134, 153},
  {"Image8", "xmages\\logo\\MExcel.bmp", 64, 64},
  {"Image5", "xmages\\logo\\xls.ico", 48, 48},
}};

// The six mode buttons of the mode-selection window and their targets.
struct ModeButton {
  ControlDesign design;
  vcl::TForm** target;
};
constexpr vcl::FontDesign kOliveCaption{"MS Sans Serif", -11, vcl::clOlive, true};
const std::array<ModeButton, 6> kModeButtons{{
  {{Kind::BitBtn, "BitBtn1", nullptr, 48, 128, 249, 73, "СРЕДА ТАБЛИЧНОГО ПРОЦЕССОРА", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_sreda"}, &reg::Form36},
  {{Kind::BitBtn, "BitBtn6", nullptr, 48, 253, 249, 73, "ДЕСЯТЬ УРОКОВ ПО MS EXCEL 2007", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_urok"}, &reg::Form12345},
  {{Kind::BitBtn, "BitBtn8", nullptr, 48, 384, 249, 73, "ПРИМЕРЫ РАБОТЫ С ФУНКЦИЯМИ", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_func"}, &reg::Form1234},
  {{Kind::BitBtn, "BitBtn9", nullptr, 496, 128, 249, 73, "ПРАКТИЧЕСКИЕ ПРИЕМЫ РАБОТЫ I", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_priem1"}, &reg::Form5},
  {{Kind::BitBtn, "BitBtn7", nullptr, 496, 253, 249, 73, "ПРАКТИЧЕСКИЕ ПРИЕМЫ РАБОТЫ II", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_priem2"}, &reg::Form123},
  {{Kind::BitBtn, "BitBtn2", nullptr, 496, 384, 249, 73, "УПРАВЛЕНИЕ МАКРОСАМИ В EXCEL", vcl::kParentColor, kOliveCaption, 0, nullptr, "mode_macro"}, &reg::Form38},
}};

constexpr vcl::FormDesign kAboutDesign{"О программе", 292, 179, vcl::TBorderStyle::bsSingle,
                                       vcl::TPosition::poOwnerFormCenter, vcl::clBtnFace, "MS Sans Serif", -11,
                                       false, true};
constexpr std::array<ControlDesign, 6> kAboutControls{{
  {Kind::Panel, "Panel1", nullptr, 8, 8, 281, 161, "", vcl::clWindow, {}, d::InnerRaised | d::OuterLowered},
  {Kind::Image, "ProgramIcon", "Panel1", 8, 8, 65, 57, "", vcl::kParentColor, {}, d::Center | d::Proportional, nullptr, "program_icon"},
  {Kind::Label, "ProductName", "Panel1", 88, 16, 0, 0, "Ларвента EXCEL 2007"},
  {Kind::Label, "Version", "Panel1", 88, 40, 0, 0, "Версия 1.0"},
  {Kind::Label, "Comments", "Panel1", 8, 112, 264, 17, "LARVENTA Training System", vcl::kParentColor, {}, d::WordWrap},
  {Kind::Button, "OKButton", nullptr, 104, 180, 89, 25, "OK", vcl::kParentColor, {}, d::Default},
}};
// clang-format on
}  // namespace

std::span<const StartPicture> startPictures() { return kStartPictures; }

TForm1::TForm1() : chrome::ChromeForm(chrome::row("Form1")) {
  vcl::build(this, kStartPictureArea);
  auto* home = control<vcl::TImage>(QStringLiteral("Image5"));
  home->raise();
  control<QWidget>(QStringLiteral("Image8"))->raise();
}

void TForm1::FormCreate() {
  for (const StartPicture& picture : kStartPictures)
    control<vcl::TImage>(QString::fromUtf8(picture.control))->LoadFromFile(QString::fromUtf8(picture.file));
}

TForm2::TForm2() : chrome::ChromeForm(chrome::row("Form2")) {
  std::array<ControlDesign, 7> controls;
  for (size_t i = 0; i < kModeButtons.size(); ++i) controls[i] = kModeButtons[i].design;
  controls[6] = {Kind::Image, "Image1", nullptr, 334, 224, 170, 169, "", vcl::kParentColor, {}, d::Proportional | d::Transparent};
  vcl::build(this, controls);
  for (const ModeButton& button : kModeButtons) {
    vcl::TForm** target = button.target;
    control<vcl::TBitBtn>(QString::fromUtf8(button.design.name))->OnClick = [this, target] {
      chrome::switchWindows(this, *target);
    };
  }
}

void TForm2::FormCreate() {
  control<vcl::TImage>(QStringLiteral("Image1"))->LoadFromFile(QStringLiteral("xmages\\logo\\1.ico"));
  loadHomeIcon();
  activatePanel1();
}

TAboutBox::TAboutBox() : vcl::TForm(QStringLiteral("AboutBox"), kAboutDesign) {
  vcl::build(this, kAboutControls);
  control<vcl::TButton>(QStringLiteral("OKButton"))->OnClick = [this] { OKButtonClick(); };
  OnDeactivate = [this] { OKButtonClick(); };
}

}  // namespace app
