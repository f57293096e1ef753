#include "sections/examples/example_windows.h"

#include "chrome/navigation.h"
#include "chrome/registry.h"
#include "platform/vcl/application.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "sections/examples/catalogue.h"
#include "viewers/picture_window.h"

#include <array>

namespace examples {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

// The list: groups 1 and 2 on top, 3 and 4 below; two panels a row, odd
// positions on the left.
constexpr std::array<vcl::TColor, 4> kGroupColor{vcl::clTeal, vcl::clOlive, 37849, 4473992};
constexpr std::array<int, 4> kGroupLeft{40, 408, 40, 408};
constexpr std::array<int, 4> kGroupTop{138, 138, 332, 332};
constexpr int kRowStep = 30, kPairStep = 184;

struct GroupHeader {
  const char* panel;
  int left, top, width;
  const char* caption;
  int fontHeight;
};
constexpr std::array<GroupHeader, 4> kHeaders{{
    {"Panel7", 40, 104, 344, "1.ИСПОЛЬЗОВАНИЕ АРИФМЕТИЧЕСКИХ ФУНКЦИЙ", -11},
    {"Panel9", 408, 104, 345, "2.ИСПОЛЬЗОВАНИЕ МАТЕМАТИЧЕСКИХ ФУНКЦИЙ", -11},
    {"Panel8", 39, 298, 346, "3.ИСПОЛЬЗОВАНИЕ ФУНКЦИЙ ОБРАБОТКИ ТЕКСТА", -9},
    {"Panel10", 408, 298, 345, "4.ПРИМЕРЫ ИСПОЛЬЗОВАНИЯ ДРУГИХ ФУНКЦИЙ", -11},
}};

// Two panels of group 4 keep the designer's font.
bool sansPanel(const char* panel) { return QByteArrayView(panel) == "Panel84" || QByteArrayView(panel) == "Panel86"; }

std::vector<ControlDesign> listDesign() {
  std::vector<ControlDesign> design;
  for (const GroupHeader& h : kHeaders)
    design.push_back({Kind::Panel, h.panel, nullptr, h.left, h.top, h.width, 30, h.caption, vcl::clScrollBar,
                      {"MS Sans Serif", h.fontHeight, vcl::clBlack, false}, d::InnerLowered});
  for (const ExampleRow& r : rows()) {
    const int g = group(r.k) - 1, i = position(r.k) - 1;
    const bool sans = sansPanel(r.panel);
    design.push_back({Kind::Panel, r.panel, nullptr, kGroupLeft[g] + (i % 2) * kPairStep, kGroupTop[g] + (i / 2) * kRowStep,
                      161, 24, r.listCaption, kGroupColor[g],
                      {sans ? "MS Sans Serif" : "Arial", sans ? -11 : -12, vcl::clWhite, false},
                      d::AlignLeft | d::InnerLowered});
  }
  design.push_back({Kind::SpeedButton, "SpeedButton1", "Panel2", 474, 10, 103, 23, "ИНФОРМАЦИЯ", vcl::kParentColor,
                    {"MS Sans Serif", -11, vcl::clOlive, true}});
  return design;
}

constexpr vcl::FontDesign kButtonFont{"MS Sans Serif", -11, vcl::clBlack, true};
// clang-format off
constexpr std::array<ControlDesign, 13> kViewerDesign{{
  {Kind::Panel, "Panel10", nullptr, 32, 104, 378, 33, "ПРИМЕР 0:00 НАЗВАНИЕ", vcl::clGray, {"MS Sans Serif", -11, vcl::clWhite, true}, d::InnerLowered},
  {Kind::Panel, "Panel11", nullptr, 32, 156, 378, 292, "", vcl::clSilver, {}, d::InnerRaised | d::OuterLowered},
  {Kind::Panel, "Panel9", nullptr, 432, 104, 329, 33, "ВЫПОЛНЕНИЕ ПРИМЕРА 0:00", 1795367, {"MS Sans Serif", -11, vcl::clWhite, true}, d::InnerLowered},
  {Kind::RichEdit, "RichEdit1", nullptr, 432, 157, 329, 268, "RichEdit1", vcl::clCream, {"MS Sans Serif", 11}},
  {Kind::Label, "Label5", nullptr, 431, 436, 0, 0, "СОХРАНИТЬ - лист 0:00 на диск    ОТКРЫТЬ - лист 0:00 с диска", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clBlack, false}},
  {Kind::BitBtn, "BitBtn4", nullptr, 32, 464, 80, 25, "СОЗДАТЬ", vcl::kParentColor, kButtonFont, d::ShowHint, "СОЗДАНИЕ НОВОЙ КНИГИ"},
  {Kind::BitBtn, "BitBtn5", nullptr, 118, 464, 80, 25, "ОТКРЫТЬ", vcl::kParentColor, kButtonFont, d::ShowHint, "СОХРАНЕННЫЙ ДОКУМЕНТ"},
  {Kind::BitBtn, "BitBtn13", nullptr, 204, 464, 80, 25, "СОХРАНИТЬ", vcl::kParentColor, kButtonFont, d::ShowHint | d::Disabled, "ДОКУМЕНТ СОХРАНЯЕТСЯ НА ДИСКЕ"},
  {Kind::SpeedButton, "SpeedButton4", nullptr, 304, 464, 106, 25, "СПРЯТАТЬ ЛИСТ", vcl::kParentColor, kButtonFont, d::ShowHint, "УБРАТЬ ЛИСТ С ЭКРАНА"},
  {Kind::BitBtn, "BitBtn1", nullptr, 432, 464, 161, 25, "ВЫПОЛНЕННЫЙ ПРИМЕР", vcl::kParentColor, kButtonFont, d::ShowHint, "ГОТОВАЯ ТАБЛИЦА"},
  {Kind::SpeedButton, "SpeedButton5", nullptr, 615, 464, 70, 25, "ВИД", vcl::kParentColor, kButtonFont, d::ShowHint, "ВНЕШНИЙ ВИД ПРИМЕРА"},
  {Kind::SpeedButton, "SpeedButton2", nullptr, 691, 464, 70, 25, "ФУНКЦИЯ", vcl::kParentColor, kButtonFont, d::ShowHint, "ВСПОМОГАТЕЛЬНЫЙ РИСУНОК"},
  {Kind::SpeedButton, "SpeedButton1", nullptr, 32, 79, 23, 22, "SHOW", vcl::kParentColor, {}, d::Hidden},
}};
// clang-format on

constexpr char kHideCaption[] = "СПРЯТАТЬ ЛИСТ";
constexpr char kShowCaption[] = "ПОКАЗАТЬ ЛИСТ";

}  // namespace

void resetRegisters() {
  exampleRegister.clear();
  viewerState.clear();
}

TForm1234::TForm1234() : chrome::ChromeForm(chrome::row("Form1234")), design_(listDesign()) {
  vcl::build(this, design_);
  for (const ExampleRow& r : rows())
    control<vcl::TPanel>(QString::fromUtf8(r.panel))->OnClick = [this, k = r.k] { panelClick(k); };
  control<vcl::TSpeedButton>(QStringLiteral("SpeedButton1"))->OnClick = [this] { SpeedButton1Click(); };
}

void TForm1234::panelClick(int k) {
  exampleRegister.choose(k);
  SetVisible(false);
  reg::Form12->SetVisible(true);
}

void TForm1234::SpeedButton1Click() {
  vcl::ShowMessage(QStringLiteral(
      "Для работы с примерами желательно в вашем EXCEL 2007 отключить АВТОСОХРАНЕНИЕ в окне \"Параметры Excel\" "
      "раздела \"Сохранение\". Вход в данный режим настройки - кнопка \"Office\"."));
}

TForm12::TForm12() : chrome::ChromeForm(chrome::row("Form12")) {
  vcl::build(this, kViewerDesign);
  OleContainer1 = new vcl::TOleContainer(vcl::findControl(this, QStringLiteral("Panel11")));
  OleContainer1->setObjectName(QStringLiteral("OleContainer1"));
  OleContainer1->setGeometry(5, 11, 367, 269);
  OleContainer1->OnActivate = [this] { OleContainer1Activate(); };
  auto* toggle = control<vcl::TSpeedButton>(QStringLiteral("SpeedButton4"));
  toggle->GroupIndex = 1;
  toggle->AllowAllUp = true;
  const std::array<std::pair<const char*, void (TForm12::*)()>, 9> handlers{{
      {"SpeedButton1", &TForm12::SpeedButton1Click},
      {"BitBtn4", &TForm12::BitBtn4Click},
      {"BitBtn5", &TForm12::BitBtn5Click},
      {"BitBtn13", &TForm12::BitBtn13Click},
      {"BitBtn1", &TForm12::BitBtn1Click},
      {"SpeedButton4", &TForm12::SpeedButton4Click},
      {"SpeedButton2", &TForm12::SpeedButton2Click},
      {"SpeedButton5", &TForm12::SpeedButton5Click},
      {"RichEdit1", &TForm12::RichEdit1Click},
  }};
  for (const auto& [name, handler] : handlers)
    vcl::asControl(control<QWidget>(QString::fromUtf8(name)))->OnClick = [this, handler] { (this->*handler)(); };
}

void TForm12::FormCreate() {
  viewerState.clear();
  loadHomeIcon();
  activatePanel1();
}

int TForm12::chosen() const {
  const std::vector<int> set = exampleRegister.indexesSet();
  return set.empty() ? 0 : set.front();
}

void TForm12::SpeedButton1Click() { run(Event::Show); }
void TForm12::FormHide() { run(Event::Hide); }
void TForm12::BitBtn4Click() { run(Event::Create); }
void TForm12::BitBtn5Click() { run(Event::Open); }
void TForm12::BitBtn13Click() { run(Event::Save); }
void TForm12::BitBtn1Click() { run(Event::Sample); }
void TForm12::SpeedButton4Click() { run(Event::Toggle); }
void TForm12::OleContainer1Activate() { run(Event::SheetActivated); }
void TForm12::RichEdit1Click() { run(Event::TextClicked); }

void TForm12::SpeedButton2Click() {
  if (const int k = chosen()) viewers::showIllustration(reg::AboutBox1, functionPicture(k));
}

void TForm12::SpeedButton5Click() {
  if (const int k = chosen()) viewers::showIllustration(reg::AboutBox2, viewPicture(k));
}

void TForm12::SpeedButton3Click() { chrome::switchWindows(this, reg::Form1234); }

void TForm12::run(Event event) {
  const int k = chosen();
  if (k == 0) {
    // Never reached through the list; a show or hide then does only what
    // needs no example.
    if (event == Event::Show) chrome::restackStartWindow();
    if (event == Event::Hide) carryOut(Step::ClosePictures, 0);
    return;
  }
  Situation now;
  now.sample = viewerState[0] == 1;
  now.working = viewerState[k] == 1;
  now.savedExists = event == Event::Open && vcl::FileExists(savedFile(k));
  now.toggleDown = control<vcl::TSpeedButton>(QStringLiteral("SpeedButton4"))->Down();
  for (Step step : plan(event, now)) carryOut(step, k);
}

void TForm12::carryOut(Step step, int k) {
  auto* toggle = control<vcl::TSpeedButton>(QStringLiteral("SpeedButton4"));
  auto* text = control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  auto* save = control<vcl::TBitBtn>(QStringLiteral("BitBtn13"));
  switch (step) {
    case Step::Restack: chrome::restackStartWindow(); break;
    case Step::ShowTexts:
      control<vcl::TPanel>(QStringLiteral("Panel9"))->SetCaption(categoryText(k));
      control<vcl::TPanel>(QStringLiteral("Panel10"))->SetCaption(QString::fromUtf8(row(k).title));
      control<vcl::TLabel>(QStringLiteral("Label5"))->SetCaption(saveAndOpenLine(k));
      break;
    case Step::LoadArticle: text->LoadFromFile(articleFile(k)); break;
    case Step::ClosePictures:
      reg::AboutBox1->Close();
      reg::AboutBox2->Close();
      break;
    case Step::FocusPanel1: activatePanel1(); break;
    case Step::FocusContainer:
      // Activates the sheet in place; an empty container refuses.
      OleContainer1->SetFocus();
      SetActiveControl(OleContainer1);
      break;
    case Step::FocusText: SetActiveControl(text); break;
    case Step::ReleaseToggle:
      toggle->SetDown(false);
      toggle->SetCaption(QString::fromUtf8(kHideCaption));
      break;
    case Step::ToggleShowCaption: toggle->SetCaption(QString::fromUtf8(kShowCaption)); break;
    case Step::ToggleHideCaption: toggle->SetCaption(QString::fromUtf8(kHideCaption)); break;
    case Step::PushToggleUp: toggle->SetDown(false); break;
    case Step::DestroyObject: OleContainer1->DestroyObject(); break;
    case Step::SampleOn: viewerState.set(0, 1); break;
    case Step::SampleOff: viewerState.set(0, 0); break;
    case Step::WorkingOn: viewerState.set(k, 1); break;
    case Step::WorkingOff: viewerState.set(k, 0); break;
    case Step::EnableContainer: OleContainer1->SetEnabled(true); break;
    case Step::DisableContainer: OleContainer1->SetEnabled(false); break;
    case Step::WorkCaption: OleContainer1->SetCaption(workCaption(k)); break;
    case Step::SampleCaption: OleContainer1->SetCaption(sampleCaption(k)); break;
    case Step::LoadBlank: OleContainer1->LoadFromFile(QString::fromUtf8(kBlankWorkbook)); break;
    case Step::LoadSaved: OleContainer1->LoadFromFile(savedFile(k)); break;
    case Step::LoadSample: OleContainer1->LoadFromFile(sampleFile(k)); break;
    case Step::LoadWorking: OleContainer1->LoadFromFile(workingFile(k)); break;
    case Step::SaveWorking: OleContainer1->SaveToFile(workingFile(k)); break;
    case Step::SaveSaved:
      // The outcome is the pupil's message, not an error box.
      lastSaveOk_ = true;
      try {
        OleContainer1->SaveToFile(savedFile(k));
      } catch (const vcl::EError&) {
        lastSaveOk_ = false;
      }
      break;
    case Step::ReportSave:
      vcl::ShowMessage(lastSaveOk_ ? QStringLiteral("Текущий ПРИМЕР сохранен на диске.")
                                   : QStringLiteral("Ошибка при сохранении ПРИМЕРА."));
      break;
    case Step::ShowNotSaved: vcl::ShowMessage(notSavedMessage(k)); break;
    case Step::EnableSaveButton: save->setEnabled(true); break;
    case Step::DisableSaveButton: save->setEnabled(false); break;
  }
}

}  // namespace examples
