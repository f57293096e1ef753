#include "sections/environment/catalogue.h"

#include <array>

namespace environment {

namespace {

// clang-format off
constexpr std::array<ArticleRow, kArticles> kArticleRows{{
  {"Panel11", "Программа MS Excel 2007", "ОБЩИЕ СВЕДЕНИЯ О ТАБЛИЧНОМ ПРОЦЕССОРЕ MICROSOFT EXCEL 2007", false, "doc\\topic\\sreda\\srd01.rtf"},
  {"Panel12", "Состав окна Excel 2007", "ОБЩЕЕ ОПИСАНИЕ ОСНОВНЫХ ЭЛЕМЕНТОВ ОКНА ПРОГРАММЫ EXCEL 2007", true, "doc\\topic\\sreda\\srd02.rtf"},
  {"Panel13", "Настройки окна Excel 2007", "НАСТРОЙКИ НЕКОТОРЫХ КОМПОНЕНТОВ ОКНА MICROSOFT EXCEL 2007", true, "doc\\topic\\sreda\\srd03.rtf"},
  {"Panel14", "Общие настройки Excel 2007", "ОБЩИЕ НАСТРОЙКИ ТАБЛИЧНОГО ПРОЦЕССОРА MICROSOFT EXCEL 2007", true, "doc\\topic\\sreda\\srd04.rtf"},
  {"Panel15", "Основные понятия Excel", "СПИСОК ОСНОВНЫХ ПОНЯТИЙ ТАБЛИЧНОГО ПРОЦЕССОРА EXCEL 2007", false, "doc\\topic\\sreda\\srd05.rtf"},
}};

// The image area is always 37 narrower and 64 lower than the window.
#define ROW(button, article, caption, file, w, h) \
  {button, article, {caption, "doc\\topic\\sreda\\picture\\" file, w, h, w - viewers::Illustration::kMarginWidth, h - viewers::Illustration::kMarginHeight}}
constexpr std::array<IllustrationRow, 24> kIllustrationRows{{
  ROW(1, 2, "РИСУНОК 1. Кнопка Office и Меню типичных задач", "pic021.bmp", 639, 556),
  ROW(1, 3, "РИСУНОК 1. Окно \"Параметры Excel\". Вкладка \"Основные\"", "pic031.bmp", 791, 439),
  ROW(1, 4, "РИСУНОК 1. Окно \"Параметры Excel\". Вкладка \"Основные\"", "pic041.bmp", 718, 440),
  ROW(2, 2, "РИСУНОК 2. Окно \"Параметры Excel\". Вкладка \"Дополнительно\"", "pic022.bmp", 725, 450),
  ROW(2, 3, "РИСУНОК 2. Кнопка \"Настройка панели быстрого доступа\"", "pic032.bmp", 511, 453),
  ROW(2, 4, "РИСУНОК 2. Окно \"Языковые параметры Microsoft Office 2007\"", "pic042.bmp", 918, 513),
  ROW(3, 2, "РИСУНОК 3. Лента Excel 2007", "pic023.bmp", 850, 211),
  ROW(3, 3, "РИСУНОК 3. Контекстное меню панели быстрого доступа", "pic033.bmp", 575, 333),
  ROW(3, 4, "РИСУНОК 3. Окно \"Параметры Excel\". Вкладка \"Основные\"", "pic043.bmp", 790, 635),
  ROW(4, 2, "РИСУНОК 4. Панель быстрого доступа", "pic024.bmp", 511, 456),
  ROW(4, 3, "РИСУНОК 4. Кнопка \"Настройка панели быстрого доступа\"", "pic034.bmp", 511, 456),
  ROW(4, 4, "РИСУНОК 4. Окно \"Параметры Excel\". Вкладка \"Дополнительно\"", "pic044.bmp", 792, 520),
  ROW(5, 2, "РИСУНОК 5. Строка формул", "pic025.bmp", 639, 302),
  ROW(5, 3, "РИСУНОК 5. Окно \"Параметры Excel\". Вкладка \"Настройка\"", "pic035.bmp", 666, 516),
  ROW(5, 4, "РИСУНОК 5. Окно \"Параметры Excel\". Вкладка \"Правописание\"", "pic045.bmp", 792, 520),
  ROW(6, 2, "РИСУНОК 6. Табличное поле Excel", "pic026.bmp", 511, 484),
  ROW(6, 3, "РИСУНОК 6. Вкладка \"Вид\". Группа \"Показать или скрыть\"", "pic036.bmp", 614, 473),
  ROW(6, 4, "РИСУНОК 6. Окно \"Автозамена: русский (английский)\"", "pic046.bmp", 490, 471),
  ROW(7, 2, "РИСУНОК 7. Строка состояния с контекстным меню", "pic027.bmp", 524, 625),
  ROW(7, 3, "РИСУНОК 7. Кнопка \"Развернуть строку формул\"", "pic037.bmp", 588, 393),
  ROW(7, 4, "РИСУНОК 7. Окно \"Автозамена: русский\"", "pic047.bmp", 490, 471),
  ROW(8, 2, "РИСУНОК 8. Вид ленты с нажатой клавишей Alt", "pic028.bmp", 767, 302),
  // Figure 8 of article 3 shows figure 7 of article 2 under its own caption.
  ROW(8, 3, "РИСУНОК 8. Строка состояния с контекстным меню", "pic027.bmp", 524, 625),
  ROW(8, 4, "РИСУНОК 8. Окно \"Автозамена\"", "pic048.bmp", 490, 471),
}};
#undef ROW
// clang-format on

}  // namespace

std::span<const ArticleRow> articles() { return kArticleRows; }
std::span<const IllustrationRow> illustrations() { return kIllustrationRows; }

}  // namespace environment
