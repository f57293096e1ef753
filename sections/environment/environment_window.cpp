#include "sections/environment/environment_window.h"

#include "chrome/cues.h"
#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "sections/environment/catalogue.h"
#include "viewers/excel_launcher.h"
#include "viewers/picture_window.h"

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

QString pictureButton(int button) { return QStringLiteral("Panel%1").arg(15 + button); }
}  // namespace

TForm36::TForm36() : chrome::ChromeForm(chrome::row("Form36")) {
  vcl::build(this, kDesign);
  for (int k = 1; k <= kArticles; ++k)
    control<vcl::TPanel>(QString::fromUtf8(articles()[k - 1].panel))->OnClick = [this, k] { showArticle(k); };
  for (int j = 1; j <= kPictureButtons; ++j)
    control<vcl::TPanel>(pictureButton(j))->OnClick = [this, j] { showIllustration(j); };
  control<vcl::TBitBtn>(QStringLiteral("BitBtn1"))->OnClick = [this] { BitBtn1Click(); };
}

void TForm36::FormCreate() {
  environmentRegister.clear();
  loadHomeIcon();
  control<vcl::TRichEdit>(QStringLiteral("RichEdit1"))->LoadFromFile(QStringLiteral("doc\\topic\\logo.rtf"));
  activatePanel1();
}

void TForm36::showArticle(int article) {
  const ArticleRow& row = articles()[article - 1];
  reg::AboutBox1->Close();
  chrome::cuePlayer(this, "MediaPlayer1")->Play();
  environmentRegister.choose(article);
  for (const ArticleRow& other : articles())
    control<vcl::TPanel>(QString::fromUtf8(other.panel))->SetColor(&other == &row ? kChosen : kAmber);
  control<vcl::TPanel>(QStringLiteral("Panel9"))->SetCaption(QString::fromUtf8(row.title));
  control<QWidget>(QStringLiteral("Image1"))->setVisible(!row.pictures);
  for (int j = 1; j <= kPictureButtons; ++j) control<QWidget>(pictureButton(j))->setVisible(row.pictures);
  auto* text = control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  text->LoadFromFile(QString::fromUtf8(row.file));
  SetActiveControl(text);
}

void TForm36::showIllustration(int button) {
  // Flags 2, 3 and 4 in this order; the first that is set picks the row.
  for (int article = 2; article <= 4; ++article) {
    if (environmentRegister[article] != 1) continue;
    for (const IllustrationRow& row : illustrations())
      if (row.button == button && row.article == article) viewers::showIllustration(reg::AboutBox1, row.row);
    return;
  }
}

void TForm36::BitBtn1Click() { viewers::launchExcel(viewers::kArticlesSlot); }

}  // namespace environment
