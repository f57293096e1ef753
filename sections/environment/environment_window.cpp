#include "sections/environment/environment_window.h"

#include "sections/environment/catalogue.h"
#include "viewers/excel_launcher.h"

#include <array>

namespace environment {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

constexpr vcl::TColor kAmber = 37849;
constexpr vcl::TColor kChosen = 8421504;
constexpr vcl::TColor kGreen = 1795367;
constexpr vcl::FontDesign kPanelFont{"Arial", 12, vcl::clWhite, false};
constexpr vcl::FontDesign kButtonFont{"MS Sans Serif", -11, vcl::clWhite, false};

// clang-format off
constexpr std::array<ControlDesign, 20> kDesign{{
  {Kind::GroupBox, "GroupBox1", nullptr, 30, 96, 233, 377},
  {Kind::Label, "Label5", "GroupBox1", 72, 20, 0, 0, "ВЫБОР СТАТЬИ", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel11", "GroupBox1", 24, 52, 185, 25, "Программа MS Excel 2007", kAmber, kPanelFont},
  {Kind::Panel, "Panel12", "GroupBox1", 24, 80, 185, 25, "Состав окна Excel 2007", kAmber, kPanelFont},
  {Kind::Panel, "Panel13", "GroupBox1", 24, 108, 185, 25, "Настройки окна Excel 2007", kAmber, kPanelFont},
  {Kind::Panel, "Panel14", "GroupBox1", 24, 136, 185, 25, "Общие настройки Excel 2007", kAmber, kPanelFont},
  {Kind::Panel, "Panel15", "GroupBox1", 24, 164, 185, 25, "Основные понятия Excel", kAmber, kPanelFont},
  {Kind::GroupBox, "GroupBox2", nullptr, 56, 305, 185, 110},
  {Kind::Image, "Image1", "GroupBox2", 71, 32, 65, 65, "", vcl::kParentColor, {}, d::Transparent | d::Center, nullptr, "compasses"},
  {Kind::Panel, "Panel16", nullptr, 71, 315, 73, 18, "Рисунок 1", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel17", nullptr, 152, 315, 73, 18, "Рисунок 2", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel18", nullptr, 71, 339, 73, 18, "Рисунок 3", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel19", nullptr, 152, 339, 73, 18, "Рисунок 4", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel20", nullptr, 71, 363, 73, 18, "Рисунок 5", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel21", nullptr, 152, 363, 73, 18, "Рисунок 6", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel22", nullptr, 71, 387, 73, 18, "Рисунок 7", kGreen, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel23", nullptr, 152, 387, 73, 18, "Рисунок 8", kGreen, kButtonFont, d::Hidden},
  {Kind::BitBtn, "BitBtn1", nullptr, 56, 430, 185, 25, "ПОСМОТРЕТЬ В EXCEL 2007", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel9", nullptr, 296, 96, 465, 37, "НАЗВАНИЕ СТАТЬИ", vcl::clScrollBar, {"MS Sans Serif", -11, vcl::clBlack, true}, d::InnerLowered},
  {Kind::RichEdit, "RichEdit1", nullptr, 296, 152, 465, 321, "RichEdit1", vcl::clCream, {"MS Sans Serif", 11}},
}};
// clang-format on

constexpr std::array<const char*, kPictureButtons> kPictureButtonNames{
    "Panel16", "Panel17", "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "Panel23"};
const common::ArticleWindowLayout kLayout{kDesign,  articles(), kPictureButtonNames, illustrations(),
                                         kAmber,   kChosen,    "BitBtn1",       viewers::kArticlesSlot};
}  // namespace

TForm36::TForm36() : common::ArticleWindow("Form36", kLayout, environmentRegister) {}

}  // namespace environment
