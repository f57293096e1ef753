#include "sections/lessons/lesson_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "sections/lessons/catalogue.h"
#include "viewers/excel_launcher.h"

#include <array>

namespace lessons {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

// The menu's grid: two columns of five rows, the button left of its panel.
constexpr std::array<int, 2> kButtonLeft{48, 417};
constexpr std::array<int, 2> kPanelLeft{151, 520};
constexpr int kFirstTop = 127, kRowStep = 70, kCellHeight = 49, kButtonWidth = 97;

std::vector<ControlDesign> menuDesign() {
  std::vector<ControlDesign> design;
  int i = 0;
  for (const MenuCell& cell : menuCells()) {
    const int column = i % 2, top = kFirstTop + (i / 2) * kRowStep;
    design.push_back({Kind::BitBtn, cell.button, nullptr, kButtonLeft[column], top, kButtonWidth, kCellHeight,
                      cell.buttonCaption, vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}, 0, nullptr,
                      "lesson_glyph"});
    design.push_back({Kind::Panel, cell.panel, nullptr, kPanelLeft[column], top, cell.panelWidth, kCellHeight,
                      cell.panelCaption, 37849, {"MS Sans Serif", -11, vcl::clWhite, false}, d::InnerLowered});
    ++i;
  }
  return design;
}

constexpr vcl::FontDesign kPictureFont{"MS Sans Serif", -11, vcl::clWhite, false};
constexpr std::array<const char*, kPictureButtons> kPictureButtonNames{
    "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "Panel23", "Panel24", "Panel25"};
// clang-format off
constexpr std::array<ControlDesign, 17> kReaderDesign{{
  {Kind::Panel, "Panel10", nullptr, 32, 95, 233, 41, "УРОК", 1795367, {"MS Sans Serif", -11, vcl::clWhite, true}, d::InnerLowered},
  {Kind::Image, "Image3", "Panel10", 32, 6, 33, 33, "", vcl::kParentColor, {}, d::Center | d::Proportional | d::Transparent, nullptr, "lesson_number"},
  {Kind::Panel, "Panel9", nullptr, 296, 96, 465, 41, "СОДЕРЖАНИЕ УРОКА", vcl::clScrollBar, {"MS Sans Serif", -11, vcl::clBlack, true}, d::InnerLowered},
  {Kind::GroupBox, "GroupBox1", nullptr, 32, 168, 233, 305},
  {Kind::Label, "Label5", "GroupBox1", 65, 16, 0, 0, "ВЫБОР РИСУНКОВ", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Image, "Image1", "GroupBox1", 93, 48, 65, 65, "", vcl::kParentColor, {}, d::Transparent | d::Center, nullptr, "pictures"},
  {Kind::SpeedButton, "SpeedButton2", "GroupBox1", 32, 264, 169, 25, "СОЗДАТЬ КНИГУ EXCEL", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel18", nullptr, 64, 295, 73, 18, "Рисунок 1", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel19", nullptr, 160, 295, 73, 18, "Рисунок 2", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel20", nullptr, 64, 325, 73, 18, "Рисунок 3", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel21", nullptr, 160, 325, 73, 18, "Рисунок 4", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel22", nullptr, 64, 355, 73, 18, "Рисунок 5", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel23", nullptr, 160, 355, 73, 18, "Рисунок 6", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel24", nullptr, 64, 385, 73, 18, "Рисунок 7", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::Panel, "Panel25", nullptr, 160, 385, 73, 18, "Рисунок 8", vcl::clOlive, kPictureFont, d::Hidden},
  {Kind::RichEdit, "RichEdit1", nullptr, 296, 168, 465, 305, "RichEdit1", vcl::clCream, {"MS Sans Serif", 11}},
  {Kind::SpeedButton, "SpeedButton1", nullptr, 8, 8, 23, 22, "SHOW", vcl::kParentColor, {}, d::Hidden},
}};
// clang-format on
const common::ReaderLayout kReaderLayout{kReaderDesign, kPictureButtonNames, nullptr, viewers::kLessonReaderSlot};

}  // namespace

TForm12345::TForm12345() : chrome::ChromeForm(chrome::row("Form12345")), design_(menuDesign()) {
  vcl::build(this, design_);
  for (const MenuCell& cell : menuCells())
    control<vcl::TBitBtn>(QString::fromUtf8(cell.button))->OnClick = [this, flag = cell.flag] { lessonClick(flag); };
}

void TForm12345::lessonClick(int flag) {
  activatePanel1();
  lessonRegister.choose(flag);
  SetVisible(false);
  reg::Form123456->SetVisible(true);
}

TForm123456::TForm123456() : common::TopicReader("Form123456", kReaderLayout) {}

std::span<const common::ReaderTopic> TForm123456::topics() const { return lessonRows(); }

QString TForm123456::articlePath(const common::ReaderTopic& topic) const { return lessons::articlePath(topic.index); }

std::optional<viewers::Illustration> TForm123456::illustration(int index, int k) const {
  return lessons::illustration(index, k);
}

void TForm123456::SpeedButton3Click() { chrome::switchWindows(this, reg::Form12345); }

}  // namespace lessons
