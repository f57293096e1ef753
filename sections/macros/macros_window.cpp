#include "sections/macros/macros_window.h"

#include "viewers/excel_launcher.h"

#include <array>

namespace macros {

namespace {
using vcl::ControlDesign;
using vcl::Kind;
namespace d = vcl::design;

constexpr vcl::TColor kGreen = 1795367;
constexpr vcl::TColor kChosen = 8421504;
constexpr vcl::TColor kAmber = 37849;
constexpr vcl::FontDesign kPanelFont{"Arial", 12, vcl::clWhite, false};
constexpr vcl::FontDesign kButtonFont{"MS Sans Serif", -11, vcl::clWhite, false};

// clang-format off
constexpr std::array<common::ArticleRow, 5> kArticles{{
  {"Panel11", "Макросы и язык VBA в Excel", "ПОНЯТИЕ МАКРОСА В MICROSOFT OFFICE И ЯЗЫК ПРОГРАММИРОВАНИЯ VBA", false, "doc\\topic\\sprav\\spr01.rtf"},
  {"Panel12", "Создание макросов в VBA", "СОЗДАНИЕ МАКРОСОВ В СРЕДЕ РАЗРАБОТКИ ПРОГРАММ VISUAL BASIC", true, "doc\\topic\\sprav\\spr02.rtf"},
  {"Panel13", "Элементы ActiveX", "ИСПОЛЬЗОВАНИЕ ЭЛЕМЕНТОВ УПРАВЛЕНИЯ ACTIVEX НА РАБОЧЕМ ЛИСТЕ", true, "doc\\topic\\sprav\\spr03.rtf"},
  {"Panel14", "Работа с рекордером", "СОЗДАНИЕ МАКРОСОВ С ПОМОЩЬЮ МАКРОРЕКОРДЕРА EXCEL 2007", true, "doc\\topic\\sprav\\spr04.rtf"},
  {"Panel15", "Краткий справочник по VBA", "ОСНОВНЫЕ ПОНЯТИЯ И СТРУКТУРА ЯЗЫКА ПРОГРАММИРОВАНИЯ VBA", false, "doc\\topic\\sprav\\spr05.rtf"},
}};

// No blank after the figure number in this window's captions; the image is
// always 37 narrower and 64 lower than the window.
#define ROW(button, article, caption, file, w, h) \
  {button, article, {caption, "doc\\topic\\sprav\\picture\\" file, w, h, w - viewers::Illustration::kMarginWidth, h - viewers::Illustration::kMarginHeight}}
constexpr std::array<common::ArticleIllustration, 18> kIllustrations{{
  ROW(1, 2, "РИСУНОК 1.Окно Visual Basic", "pic201.bmp", 624, 531),
  ROW(1, 3, "РИСУНОК 1.Панель выбора элементов управления", "pic301.bmp", 767, 416),
  ROW(1, 4, "РИСУНОК 1.Окно \"Запись макроса\"", "pic401.bmp", 385, 352),
  ROW(2, 2, "РИСУНОК 2.Форма UserForm1 и Панель элементов ToolBox", "pic202.bmp", 624, 531),
  ROW(2, 3, "РИСУНОК 2.Контекстное меню элемента управления", "pic302.bmp", 447, 656),
  ROW(2, 4, "РИСУНОК 2.Вкладка \"Главная\". Раздел \"Число\"", "pic402.bmp", 767, 356),
  ROW(3, 2, "РИСУНОК 3.Начальное расположение элементов управления на форме", "pic203.bmp", 624, 531),
  ROW(3, 3, "РИСУНОК 3.Выбор элементов ActiveX", "pic303.bmp", 639, 396),
  ROW(3, 4, "РИСУНОК 3.Вкладка \"Вид\". Группа \"Показать или скрыть\"", "pic403.bmp", 639, 496),
  ROW(4, 2, "РИСУНОК 4.Окончательный вид формы UserForm1", "pic204.bmp", 624, 531),
  ROW(4, 3, "РИСУНОК 4.Окно \"Свойства\" элемента Счетчик", "pic304.bmp", 383, 656),
  ROW(4, 4, "РИСУНОК 4.Окно \"Макрос\"", "pic404.bmp", 440, 427),
  ROW(5, 2, "РИСУНОК 5.Вид окна макроса во время работы", "pic205.bmp", 357, 304),
  ROW(5, 3, "РИСУНОК 5.Окно среды Visual Basic", "pic305.bmp", 575, 646),
  ROW(5, 4, "РИСУНОК 5.Окно \"Макрос\"", "pic405.bmp", 440, 427),
  ROW(6, 2, "РИСУНОК 6.Сохранение Книги с поддержкой макросов", "pic206.bmp", 837, 284),
  ROW(6, 3, "РИСУНОК 6.Исполнение макроса Пифагор", "pic306.bmp", 447, 556),
  ROW(6, 4, "РИСУНОК 6.Окно системы программирования Visual Basic", "pic406.bmp", 638, 515),
}};
#undef ROW

constexpr std::array<ControlDesign, 18> kDesign{{
  {Kind::GroupBox, "GroupBox1", nullptr, 32, 96, 233, 377},
  {Kind::Label, "Label5", "GroupBox1", 72, 20, 0, 0, "ВЫБОР СТАТЬИ", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel11", "GroupBox1", 24, 52, 185, 25, "Макросы и язык VBA в Excel", kGreen, kPanelFont},
  {Kind::Panel, "Panel12", "GroupBox1", 24, 80, 185, 25, "Создание макросов в VBA", kGreen, kPanelFont},
  {Kind::Panel, "Panel13", "GroupBox1", 24, 108, 185, 25, "Элементы ActiveX", kGreen, kPanelFont},
  {Kind::Panel, "Panel14", "GroupBox1", 24, 136, 185, 25, "Работа с рекордером", kGreen, kPanelFont},
  {Kind::Panel, "Panel15", "GroupBox1", 24, 164, 185, 25, "Краткий справочник по VBA", kGreen, kPanelFont},
  {Kind::GroupBox, "GroupBox2", "GroupBox1", 24, 208, 185, 112},
  {Kind::Image, "Image1", "GroupBox2", 71, 32, 65, 65, "", vcl::kParentColor, {}, d::Transparent | d::Center, nullptr, "compasses"},
  {Kind::Panel, "Panel21", nullptr, 71, 321, 73, 18, "Рисунок 1", kAmber, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel22", nullptr, 152, 321, 73, 18, "Рисунок 2", kAmber, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel23", nullptr, 71, 351, 73, 18, "Рисунок 3", kAmber, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel24", nullptr, 152, 351, 73, 18, "Рисунок 4", kAmber, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel25", nullptr, 71, 381, 73, 18, "Рисунок 5", kAmber, kButtonFont, d::Hidden},
  {Kind::Panel, "Panel26", nullptr, 152, 381, 73, 18, "Рисунок 6", kAmber, kButtonFont, d::Hidden},
  {Kind::BitBtn, "BitBtn1", nullptr, 56, 431, 185, 25, "СОЗДАТЬ КНИГУ  EXCEL", vcl::kParentColor, {"MS Sans Serif", -11, vcl::clOlive, true}},
  {Kind::Panel, "Panel9", nullptr, 296, 96, 465, 37, "НАЗВАНИЕ СТАТЬИ", vcl::clScrollBar, {"MS Sans Serif", -11, vcl::clBlack, true}, d::InnerLowered},
  {Kind::RichEdit, "RichEdit1", nullptr, 296, 152, 465, 321, "RichEdit1", vcl::clCream, {"MS Sans Serif", 11}},
}};
// clang-format on

constexpr std::array<const char*, 6> kPictureButtons{"Panel21", "Panel22", "Panel23", "Panel24", "Panel25", "Panel26"};
const common::ArticleWindowLayout kLayout{kDesign, kArticles, kPictureButtons, kIllustrations,
                                          kGreen,  kChosen,   "BitBtn1",       viewers::kArticlesSlot};
}  // namespace

std::span<const common::ArticleRow> articles() { return kArticles; }
std::span<const common::ArticleIllustration> illustrations() { return kIllustrations; }

TForm38::TForm38() : common::ArticleWindow("Form38", kLayout, macrosRegister) {}

}  // namespace macros
