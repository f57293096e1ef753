#include "sections/techniques/technique_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "sections/techniques/catalogue.h"
#include "viewers/excel_launcher.h"
#include "viewers/lab_work_window.h"

#include <array>

namespace techniques {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

// The lists' geometry: four columns 161 wide, a header band, ten rows 25 high
// at a step of 32, the lab-work button below.
constexpr std::array<int, 4> kColumnLeft{40, 224, 408, 592};
constexpr int kColumnWidth = 161;
constexpr int kHeaderTop = 100, kHeaderHeight = 35;
constexpr int kFirstRowTop = 142, kRowStep = 32, kRowHeight = 25;
constexpr int kLabWorkTop = 462, kLabWorkHeight = 22;

std::vector<ControlDesign> listDesign(const ListTable& table) {
  std::vector<ControlDesign> design;
  for (const ListCell& cell : table.cells) {
    const int left = kColumnLeft[cell.column - 1];
    const vcl::TColor color = cell.color ? cell.color : table.columnColors[cell.column - 1];
    switch (cell.kind) {
      case Cell::GroupHeader:
      case Cell::SmallGroupHeader:
        design.push_back({Kind::Panel, cell.panel, nullptr, left, kHeaderTop, kColumnWidth, kHeaderHeight,
                          cell.caption, vcl::clScrollBar,
                          {"MS Sans Serif", cell.kind == Cell::SmallGroupHeader ? -9 : -11, vcl::clBlack, false},
                          d::InnerLowered});
        break;
      case Cell::Topic:
      case Cell::ArialSubgroup:
      case Cell::SansSubgroup: {
        const bool sans = cell.kind == Cell::SansSubgroup;
        design.push_back({Kind::Panel, cell.panel, nullptr, left, kFirstRowTop + (cell.row - 1) * kRowStep,
                          kColumnWidth, kRowHeight, cell.caption, color,
                          {sans ? "MS Sans Serif" : "Arial", sans ? -11 : -12, vcl::clWhite, false},
                          cell.kind == Cell::Topic ? unsigned(d::AlignLeft) : 0u});
        break;
      }
    }
  }
  for (const LabWorkRow& lab : table.labWorks)
    design.push_back({Kind::BitBtn, lab.button, nullptr, kColumnLeft[(lab.group - 1) % 4], kLabWorkTop, lab.width,
                      kLabWorkHeight, "ЛАБОРАТОРНАЯ РАБОТА", vcl::kParentColor,
                      {lab.fontFamily, -12, vcl::clBlack, false}});
  return design;
}

// The reader between the bands.
constexpr vcl::FontDesign kPictureFont{"MS Sans Serif", -11, vcl::clWhite, false};
constexpr std::array<const char*, kPictureButtons> kPictureButtonNames{
    "Panel2", "Panel3", "Panel4", "Panel6", "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "Panel23"};
// clang-format off
constexpr std::array<ControlDesign, 19> kReaderDesign{{
  {Kind::Panel, "Panel10", nullptr, 32, 95, 233, 41, "0:00 ПРИЕМ РАБОТЫ", 1795367, {"MS Sans Serif", -11, vcl::clWhite, true}, d::InnerLowered},
  {Kind::Panel, "Panel9", nullptr, 296, 96, 465, 41, "НАЗВАНИЕ ПРИЕМА РАБОТЫ", vcl::clScrollBar, {"MS Sans Serif", -11, vcl::clBlack, true}, d::InnerLowered},
  {Kind::GroupBox, "GroupBox1", nullptr, 32, 168, 233, 305},
  {Kind::Label, "Label5", "GroupBox1", 65, 16, 0, 0, "ВЫБОР РИСУНКОВ", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Image, "Image1", "GroupBox1", 84, 40, 65, 65, "", vcl::kParentColor, {}, d::Transparent | d::Center, nullptr, "pictures"},
  {Kind::SpeedButton, "SpeedButton2", nullptr, 64, 432, 169, 25, "ПОСМОТРЕТЬ В EXCEL", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel2", nullptr, 64, 292, 73, 18, "Рисунок 1", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel3", nullptr, 160, 292, 73, 18, "Рисунок 2", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel4", nullptr, 64, 318, 73, 18, "Рисунок 3", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel6", nullptr, 160, 318, 73, 18, "Рисунок 4", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel18", nullptr, 64, 344, 73, 18, "Рисунок 5", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel19", nullptr, 160, 344, 73, 18, "Рисунок 6", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel20", nullptr, 64, 370, 73, 18, "Рисунок 7", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel21", nullptr, 160, 370, 73, 18, "Рисунок 8", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel22", nullptr, 64, 396, 73, 18, "Рисунок 9", vcl::clOlive, kPictureFont},
  {Kind::Panel, "Panel23", nullptr, 160, 396, 73, 18, "Рисунок10", vcl::clOlive, kPictureFont},
  {Kind::Label, "Label6", nullptr, 86, 325, 0, 0, "НЕТ ИЛЛЮСТРАЦИЙ", vcl::kParentColor, {"MS Sans Serif", -11, 1795367, true}, d::Hidden},
  {Kind::RichEdit, "RichEdit1", nullptr, 296, 168, 465, 305, "RichEdit1", vcl::clCream, {"MS Sans Serif", 11}},
  {Kind::SpeedButton, "SpeedButton1", nullptr, 8, 8, 23, 22, "SHOW", vcl::kParentColor, {}, d::Hidden},
}};
// clang-format on
const common::ReaderLayout kReaderLayout{kReaderDesign, kPictureButtonNames, "Label6", viewers::kTechniqueReaderSlot};

}  // namespace

void resetRegisters() {
  techniqueRegister.clear();
  originI = originII = 0;
}

TechniqueList::TechniqueList(const ListTable& table)
    : chrome::ChromeForm(chrome::row(table.form)), table_(table), design_(listDesign(table)) {
  vcl::build(this, design_);
  for (const ListCell& cell : table.cells)
    if (cell.kind == Cell::Topic)
      control<vcl::TPanel>(QString::fromUtf8(cell.panel))->OnClick = [this, index = cell.index] { topicClick(index); };
  for (int column = 1; column <= int(table.labWorks.size()); ++column)
    control<vcl::TBitBtn>(QString::fromUtf8(table.labWorks[column - 1].button))->OnClick = [this, column] {
      labWorkClick(column);
    };
}

void TechniqueList::FormShow() {
  chrome::restackStartWindow();
  activatePanel1();
}

void TechniqueList::FormHide() { reg::AboutBox3->Close(); }

void TechniqueList::topicClick(int index) {
  techniqueRegister.choose(index);
  const bool first = &table_ == &listI();
  originI = first ? 1 : 0;
  originII = first ? 0 : 1;
  SetVisible(false);
  reg::Form35->SetVisible(true);
}

void TechniqueList::labWorkClick(int column) {
  viewers::showLabWork(reg::AboutBox3, QString::fromUtf8(table_.labWorks[column - 1].file));
}

TForm5::TForm5() : TechniqueList(listI()) {}
TForm123::TForm123() : TechniqueList(listII()) {}

TForm35::TForm35() : common::TopicReader("Form35", kReaderLayout) {}

std::span<const common::ReaderTopic> TForm35::topics() const { return techniques::topics(); }

QString TForm35::articlePath(const common::ReaderTopic& topic) const { return techniques::articlePath(topic.index); }

std::optional<viewers::Illustration> TForm35::illustration(int index, int k) const {
  return techniques::illustration(index, k);
}

void TForm35::SpeedButton3Click() {
  reg::AboutBox1->Close();
  SetVisible(false);
  if (originI == 1) reg::Form5->SetVisible(true);
  if (originII == 1) reg::Form123->SetVisible(true);
}

}  // namespace techniques
