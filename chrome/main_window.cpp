#include "chrome/main_window.h"

#include "chrome/cues.h"
#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/menu.h"

#include <QString>
#include <array>
#include <cstring>
#include <vector>

namespace chrome {

using vcl::clSilver;
using vcl::clYellow;
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

namespace {

constexpr vcl::TColor kHeaderGreen = 1795367;
constexpr vcl::TColor kProductYellow = 60652;

// clang-format off
constexpr std::array<MainWindowRow, 11> kMainWindows{{
  // name, caption, page title, title left, footer, footer button, footer caption, disabled item,
  // sound, pictures to close, about, exit, product colour, home top, footer panel, strips, font
  {"Form1", "Excel 2007 табличный процессор", "ТАБЛИЧНЫЙ ПРОЦЕССОР MS EXCEL 2007", 320,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", nullptr, true, 0, "N9", "N10",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form2", "Выбор режимов работы программы", "ВЫБОР РЕЖИМОВ РАБОТЫ ПРОГРАММЫ", 320,
   Footer::Home, "SpeedButton2", "В НАЧАЛО ПРОГРАММЫ", nullptr, true, 0, "N10", "N11",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form36", "Описание среды разработки таблиц Excel 2007", "СРЕДА ТАБЛИЧНОГО ПРОЦЕССОРА EXCEL 2007", 320,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N25", true, 1, "N9", "N10",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", 11},
  {"Form5", "Выбор практических приемов работы в Excel 2007", "ПРАКТИЧЕСКИЕ ПРИЕМЫ РАБОТЫ ЧАСТЬ I", 304,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N1", false, 0, "N9", "N10",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form123", "Выбор практических приемов работы в Excel 2007", "ПРАКТИЧЕСКИЕ ПРИЕМЫ РАБОТЫ ЧАСТЬ II", 304,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N2", false, 0, "N9", "N10",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form35", "Практические приемы работы в среде Excel 2007", "ОПИСАНИЕ ПРИЕМОВ РАБОТЫ В EXCEL 2007", 320,
   Footer::Back, "SpeedButton3", "ВЫБОР ПРИЕМОВ РАБОТЫ", nullptr, false, 1, "N9", "N10",
   kProductYellow, 16, "Panel5", "Panel7", "Panel8", "MS Sans Serif", -11},
  {"Form1234", "Примеры работы со встроенными функциями Excel", "ВЫБОР ПРИМЕРОВ РАБОТЫ С ФУНКЦИЯМИ", 320,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N4", true, 0, "N9", "N10",
   clYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form12", "Выполнение примеров по работе с функциями в Excel", "ПРИМЕРЫ РАБОТЫ С ФУНКЦИЯМИ", 360,
   Footer::Back, "SpeedButton3", "СПИСОК ВСЕХ ПРИМЕРОВ", nullptr, false, 2, "N9", "N10",
   clYellow, 16, "Panel5", "Panel7", "Panel8", "MS Sans Serif", -11},
  {"Form12345", "Десять уроков по работе в Excel 2007", "ВЫБОР УРОКОВ ПО РАБОТЕ В EXCEL", 360,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N3", true, 0, "N10", "N11",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "MS Sans Serif", -11},
  {"Form123456", "Десять уроков по работе в Excel 2007", "ДЕСЯТЬ УРОКОВ  ПО РАБОТЕ В СРЕДЕ EXCEL 2007", 304,
   Footer::Back, "SpeedButton3", "ВЫБОР НОМЕРА УРОКА", nullptr, false, 1, "N9", "N10",
   kProductYellow, 19, "Panel5", "Panel7", "Panel8", "MS Sans Serif", -11},
  {"Form38", "Макросы и программирование на языке VBA в Excel 2007", "МАКРОСЫ И ПРОГРАММИРОВАНИЕ НА ЯЗЫКЕ VBA", 304,
   Footer::Mode, "SpeedButton2", "ВЫБОР РЕЖИМОВ РАБОТЫ", "N5", true, 1, "N9", "N10",
   kProductYellow, 16, "Panel2", "Panel4", "Panel5", "Arial", 11},
}};

constexpr std::array<SectionItem, 6> kSectionItems{{
  {"N25", "Среда Excel", "menu_sreda", &reg::Form36},
  {"N1", "Приемы работы I", "menu_priem1", &reg::Form5},
  {"N2", "Приемы работы II", "menu_priem2", &reg::Form123},
  {"N3", "Уроки по Excel", "menu_urok", &reg::Form12345},
  {"N4", "Функции в Excel", "menu_func", &reg::Form1234},
  {"N5", "Макросы и VBA", "menu_macro", &reg::Form38},
}};
// clang-format on

vcl::FormDesign formDesign(const MainWindowRow& row) {
  return {row.caption, 792, 546, vcl::TBorderStyle::bsSingle,
          std::strcmp(row.name, "Form1") == 0 ? vcl::TPosition::poScreenCenter : vcl::TPosition::poOwnerFormCenter,
          vcl::clCream, row.fontFamily, row.fontHeight, true, true};
}

void buildChrome(ChromeForm* form, const MainWindowRow& row) {
  const bool start = form->isStartWindow();
  const char* homeImage = start ? "Image5" : "Image2";
  const vcl::FontDesign sans{"MS Sans Serif", -11, vcl::clBlack, false};
  std::vector<ControlDesign> rows = {
      {Kind::Panel, "Panel1", nullptr, -8, 0, 805, 73, "", kHeaderGreen},
      {Kind::Label, "Label2", "Panel1", 32, 16, 0, 0, "Quorvel", vcl::kParentColor, {"MS Sans Serif", -11, clSilver, true}},
      {Kind::Label, "Label3", "Panel1", 32, 40, 0, 0, "ЛАРВЕНТА EXCEL", vcl::kParentColor, {"MS Sans Serif", -11, row.productColor, true}},
      {Kind::Label, "Label4", "Panel1", row.titleLeft, 28, 0, 0, row.pageTitle, vcl::kParentColor, {"Arial", -13, vcl::clWhite, true}},
      {Kind::Image, homeImage, "Panel1", 752, row.homeTop, 37, 41, "", vcl::kParentColor, {},
       d::Proportional | d::Transparent | (start ? 0u : unsigned(d::ShowHint)), "В НАЧАЛО ПРОГРАММЫ"},
      {Kind::Panel, row.footerPanel, nullptr, -8, 505, 805, 42, "", clSilver},
      {Kind::Label, "Label1", row.footerPanel, 48, 16, 0, 0, "LARVENTA Training System", vcl::kParentColor, sans},
      {Kind::Image, "Image7", row.footerPanel, 186, 13, 17, 17, "", vcl::kParentColor, {}, d::Proportional | d::Transparent,
       nullptr, "image7"},
      {Kind::SpeedButton, row.footerButton, row.footerPanel, 600, 11, 185, 22, row.footerCaption, vcl::kParentColor,
       {"MS Sans Serif", -11, vcl::clOlive, true}, d::Flat, nullptr, "footer_glyph"},
      {Kind::Panel, row.leftStrip, nullptr, 0, 73, 4, 432, "", clSilver},
      {Kind::Panel, row.rightStrip, nullptr, 788, 73, 4, 432, "", clSilver},
  };
  if (row.sound) {
    rows.push_back({Kind::Button, "Button1", nullptr, 8, 80, 75, 25, "On Activate", vcl::kParentColor, {}, d::Hidden});
    rows.push_back({Kind::Button, "Button2", nullptr, 88, 80, 75, 25, "On DeActivate", vcl::kParentColor, {}, d::Hidden});
  }
  vcl::build(form, rows);
  // The small picture stands just right of the family label, clear of its
  // text, whatever width the stand-in font gives the label.
  const QWidget* family = form->control<QWidget>(QStringLiteral("Label1"));
  QWidget* picture = form->control<QWidget>(QStringLiteral("Image7"));
  picture->move(family->geometry().right() + 6, picture->y());

  std::vector<vcl::MenuItemDesign> menu;
  for (const SectionItem& item : kSectionItems) menu.push_back({item.item, nullptr, item.caption, item.picture});
  menu.push_back({"N27", nullptr, "Выход", "menu_exit"});
  menu.push_back({row.aboutItem, "N27", "О программе", nullptr});
  menu.push_back({row.exitItem, "N27", "Выход", nullptr});
  vcl::buildMenu(form, menu);
  if (row.disabledItem)
    if (QAction* item = vcl::menuItem(form, QString::fromUtf8(row.disabledItem))) item->setEnabled(false);
}

}  // namespace

const MainWindowRow& row(const char* name) {
  for (const MainWindowRow& r : kMainWindows)
    if (std::strcmp(r.name, name) == 0) return r;
  qFatal("no main window named %s", name);
}

std::span<const SectionItem> sectionItems() { return kSectionItems; }

void ChromeForm::loadHomeIcon() {
  control<vcl::TImage>(QStringLiteral("Image2"))->LoadFromFile(QStringLiteral("xmages\\logo\\xls.ico"));
}

void ChromeForm::activatePanel1() { SetActiveControl(control<QWidget>(QStringLiteral("Panel1"))); }

void ChromeForm::FormCreate() {
  loadHomeIcon();
  activatePanel1();
}

bool ChromeForm::isStartWindow() const { return std::strcmp(row_.name, "Form1") == 0; }

void ChromeForm::FormShow() { restackStartWindow(); }

ChromeForm::ChromeForm(const MainWindowRow& row) : vcl::TForm(QString::fromUtf8(row.name), formDesign(row)), row_(row) {
  buildChrome(this, row);
  wireCues(this);
  wireNavigation(this);
  // Each event has one owner: the virtual handler, which a window overrides.
  if (!isStartWindow()) {
    OnShow = [this] { FormShow(); };
    OnHide = [this] { FormHide(); };
    // The close box of any main window but the start window ends the program.
    OnClose = [] { reg::Form1->Close(); };
  }
}

}  // namespace chrome
