#include "sections/examples/catalogue.h"

#include <array>

namespace examples {

namespace {

// clang-format off
constexpr std::array<ExampleRow, kExamples> kRows{{
  {1, "Panel11", " 01 Функция ОТБР", 'M', "ПРИМЕР 1:01 ФУНКЦИЯ \"ОТБР\"", " Аргументы функции ОТБР", 578, 333},
  {2, "Panel12", " 02 Функция ОСТАТ", 'M', "ПРИМЕР 1:02 ФУНКЦИЯ \"ОСТАТ\"", " Аргументы функции ОСТАТ", 538, 333},
  {3, "Panel13", " 03 Функция ОКРУГЛТ", 'M', "ПРИМЕР 1:03 ФУНКЦИЯ \"ОКРУГЛТ\"", " Аргументы функции ОКРУГЛТ", 535, 333},
  {4, "Panel14", " 04 Функция ОКРУГЛ", 'M', "ПРИМЕР 1:04 ФУНКЦИЯ \"ОКРУГЛ\"", " Аргументы функции ОКРУГЛ", 578, 333},
  {5, "Panel15", " 05 Функция ЕЧЕТН", 'P', "ПРИМЕР 1:05 ФУНКЦИЯ \"ЕЧЁТН\"", " Аргументы функции ЕЧЁТН", 515, 284},
  {6, "Panel16", " 06 Функция МАКС", 'S', "ПРИМЕР 1:06 ФУНКЦИЯ \"МАКС\"", " Аргументы функции МАКС", 611, 402},
  {7, "Panel17", " 07 Функция ПРОИЗВЕД", 'M', "ПРИМЕР 1:07 ФУНКЦИЯ \"ПРОИЗВЕД\"", " Аргументы функции ПРОИЗВЕД", 598, 402},
  {8, "Panel18", " 08 Функция ЧАСТНОЕ", 'M', "ПРИМЕР 1:08 ФУНКЦИЯ \"ЧАСТНОЕ\"", " Аргументы функции ЧАСТНОЕ", 558, 333},
  {9, "Panel19", " 09 Функция НОД", 'M', "ПРИМЕР 1:09 ФУНКЦИЯ \"НОД\"", " Аргументы функции НОД", 561, 402},
  {10, "Panel20", " 10 Функция НОК", 'M', "ПРИМЕР 1:10 ФУНКЦИЯ \"НОК\"", " Аргументы функции НОК", 614, 402},
  {11, "Panel59", " 01 Функция КОРЕНЬ", 'M', "ПРИМЕР 2:01 ФУНКЦИЯ \"КОРЕНЬ\"", " Аргументы функции КОРЕНЬ", 545, 284},
  {12, "Panel60", " 02 Функция СТЕПЕНЬ", 'M', "ПРИМЕР 2:02 ФУНКЦИЯ \"СТЕПЕНЬ\"", " Аргументы функции СТЕПЕНЬ", 529, 333},
  {13, "Panel61", " 03 Функция ФАКТР", 'M', "ПРИМЕР 2:03 ФУНКЦИЯ \"ФАКТР\"", " Аргументы функции ФАКТР", 570, 284},
  {14, "Panel62", " 04 Функция LOG", 'M', "ПРИМЕР 2:04 ФУНКЦИЯ \"LOG\"", " Аргументы функции LOG", 609, 333},
  {15, "Panel63", " 05 Функция LN и EXP", 'M', "ПРИМЕР 2:05 ФУНКЦИЯ \"LN\" и \"EXP\"", " Аргументы функции LN", 609, 297},
  {16, "Panel64", " 06 Функция ЧИСЛКОМБ", 'M', "ПРИМЕР 2:06 ФУНКЦИЯ \"ЧИСЛКОМБ\"", " Аргументы функции ЧИСЛКОМБ", 590, 333},
  {17, "Panel65", "07 Функция РАДИАНЫ", 'M', "ПРИМЕР 2:07 ФУНКЦИЯ \"РАДИАНЫ\"", " Аргументы функции РАДИАНЫ", 514, 284},
  {18, "Panel66", " 08 Функция ПИ", 'M', "ПРИМЕР 2:08 ФУНКЦИЯ \"ПИ\"", " Аргументы функции ПИ", 381, 231},
  {19, "Panel67", " 09 Функция SIN", 'M', "ПРИМЕР 2:09 ФУНКЦИЯ \"SIN\"", " Аргументы функции SIN", 558, 297},
  {20, "Panel68", " 10 Функция ASIN", 'M', "ПРИМЕР 2:10 ФУНКЦИЯ \"ASIN\"", " Аргументы функции ASIN", 546, 284},
  {21, "Panel35", " 01 Функция ДЛСТР", 'T', "ПРИМЕР 3:01 ФУНКЦИЯ \"ДЛСТР\"", " Аргументы функции ДЛСТР", 602, 297},
  {22, "Panel36", " 02 Функция ЗАМЕНИТЬ", 'T', "ПРИМЕР 3:02 ФУНКЦИЯ \"ЗАМЕНИТЬ\"", " Аргументы функции ЗАМЕНИТЬ", 565, 379},
  {23, "Panel37", " 03 Функция ПОВТОР", 'T', "ПРИМЕР 3:03 ФУНКЦИЯ \"ПОВТОР\"", " Аргументы функции ПОВТОР", 589, 333},
  {24, "Panel38", " 04 Функция НАЙТИ", 'T', "ПРИМЕР 3:04 ФУНКЦИЯ \"НАЙТИ\"", " Аргументы функции НАЙТИ", 629, 369},
  {25, "Panel39", " 05 Функция ПОДСТАВИТЬ", 'T', "ПРИМЕР 3:05 ФУНКЦИЯ \"ПОДСТАВИТЬ\"", " Аргументы функции ПОДСТАВИТЬ", 610, 379},
  {26, "Panel40", " 06 Функция СЦЕПИТЬ", 'T', "ПРИМЕР 3:06 ФУНКЦИЯ \"СЦЕПИТЬ\"", " Аргументы функции СЦЕПИТЬ", 637, 402},
  {27, "Panel41", " 07 Функция ПОИСК", 'T', "ПРИМЕР 3:07 ФУНКЦИЯ \"ПОИСК\"", " Аргументы функции ПОИСК", 634, 369},
  {28, "Panel42", " 08 Функция ПСТР", 'T', "ПРИМЕР 3:08 ФУНКЦИЯ \"ПСТР\"", " Аргументы функции ПСТР", 598, 356},
  {29, "Panel43", " 09 Функция ПРОПИСН", 'T', "ПРИМЕР 3:09 ФУНКЦИЯ \"ПРОПИСН\"", " Аргументы функции ПРОПИСН", 626, 297},
  {30, "Panel44", " 10 Функция СОВПАД", 'T', "ПРИМЕР 3:10 ФУНКЦИЯ \"СОВПАД\"", " Аргументы функции СОВПАД", 521, 346},
  {31, "Panel83", " 01 Функция РИМСКОЕ", 'M', "ПРИМЕР 4:01 ФУНКЦИЯ \"РИМСКОЕ\"", " Аргументы функции РИМСКОЕ", 576, 333},
  {32, "Panel84", " 02 Функция ПРЕОБР", 'E', "ПРИМЕР 4:02 ФУНКЦИЯ \"ПРЕОБР\"", " Аргументы функции ПРЕОБР", 563, 356},
  {33, "Panel85", " 03 Функция ДЕС.В.ДВ", 'E', "ПРИМЕР 4:03 ФУНКЦИЯ \"ДЕС.В.ДВ\"", " Аргументы функции ДЕС.В.ДВ", 576, 333},
  {34, "Panel86", " 04 Функция ДЕС.В.ШЕСТН", 'E', "ПРИМЕР 4:04 ФУНКЦИЯ \"ДЕС.В.ШЕСТН\"", " Аргументы функции ДЕС.В.ШЕСТН", 576, 333},
  {35, "Panel87", " 05 Функция СЛУЧМЕЖДУ", 'M', "ПРИМЕР 4:05 ФУНКЦИЯ \"СЛУЧМЕЖДУ\"", " Аргументы функции СЛУЧМЕЖДУ", 624, 333},
  {36, "Panel88", " 06 Функция ЗНАК", 'M', "ПРИМЕР 4:06 ФУНКЦИЯ \"ЗНАК\"", " Аргументы функции ЗНАК", 514, 297},
  {37, "Panel89", " 07 Функция И и ИЛИ", 'L', "ПРИМЕР 4:07 ФУНКЦИЯ \"И\" и \"ИЛИ\"", " Аргументы функции И и ИЛИ", 656, 415},
  {38, "Panel90", " 08 Функция ЕСЛИ", 'L', "ПРИМЕР 4:08 ФУНКЦИЯ \"ЕСЛИ\"", " Аргументы функции ЕСЛИ", 614, 369},
  {39, "Panel91", " 09 Функция ТЕКСТ", 'T', "ПРИМЕР 4:09 ФУНКЦИЯ \"ТЕКСТ\"", " Аргументы функции ТЕКСТ", 627, 333},
  {40, "Panel92", " 10 Функция СИМВОЛ", 'T', "ПРИМЕР 4:10 ФУНКЦИЯ \"СИМВОЛ\"", " Аргументы функции СИМВОЛ", 583, 284},
}};
// clang-format on

constexpr bool rowsKeepTheirOrder() {
  for (int k = 1; k <= kExamples; ++k)
    if (kRows[k - 1].k != k) return false;
  return true;
}
static_assert(rowsKeepTheirOrder());

struct Category {
  char code;
  const char* text;
};
constexpr std::array<Category, 6> kCategories{{
    {'M', "КАТЕГОРИЯ: МАТЕМАТИЧЕСКИЕ ФУНКЦИИ"},
    {'P', "КАТЕГОРИЯ: ПРОВЕРКА СВОЙСТВ И ЗНАЧЕНИЙ"},
    {'S', "КАТЕГОРИЯ: СТАТИСТИЧЕСКИЕ ФУНКЦИИ"},
    {'T', "КАТЕГОРИЯ: ТЕКСТОВЫЕ ФУНКЦИИ"},
    {'E', "КАТЕГОРИЯ: ИНЖЕНЕРНЫЕ ФУНКЦИИ"},
    {'L', "КАТЕГОРИЯ: ЛОГИЧЕСКИЕ ФУНКЦИИ"},
}};

QString two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
QString folder(int k) { return QStringLiteral("doc\\prim\\prim%1\\").arg(group(k)); }

}  // namespace

std::span<const ExampleRow> rows() { return kRows; }
const ExampleRow& row(int k) { return kRows[k - 1]; }

int group(int k) { return (k - 1) / 10 + 1; }
int position(int k) { return (k - 1) % 10 + 1; }
QString tag(int k) { return QStringLiteral("%1:%2").arg(group(k)).arg(two(position(k))); }
QString fileNumber(int k) { return QString::number(100 * group(k) + position(k)); }

QString categoryText(int k) {
  for (const Category& category : kCategories)
    if (category.code == row(k).category) return QString::fromUtf8(category.text);
  return {};
}

QString saveAndOpenLine(int k) {
  return QStringLiteral("СОХРАНИТЬ - лист %1 на диск    ОТКРЫТЬ - лист %1 с диска").arg(tag(k));
}
QString articleFile(int k) { return folder(k) + QStringLiteral("prim%1.rtf").arg(two(position(k))); }
QString workingFile(int k) { return folder(k) + QStringLiteral("oper\\oper") + fileNumber(k); }
QString savedFile(int k) { return folder(k) + QStringLiteral("post\\post") + fileNumber(k); }
QString sampleFile(int k) { return folder(k) + QStringLiteral("obzc\\obzc") + fileNumber(k); }
QString workCaption(int k) { return QStringLiteral("OLE ПРИМЕР ") + tag(k); }
QString sampleCaption(int k) { return QStringLiteral("OLE ОБРАЗЕЦ ПРИМЕРА ") + tag(k); }
QString notSavedMessage(int k) { return QStringLiteral("ПРИМЕР %1 еще не сохранялся.").arg(tag(k)); }

viewers::Illustration functionPicture(int k) {
  const ExampleRow& r = row(k);
  // Example 1:05 shows its picture one pixel narrower than the margin gives.
  return viewers::Illustration::inWindow(QString::fromUtf8(r.functionCaption),
                                         folder(k) + QStringLiteral("picture\\fun") + fileNumber(k) + QStringLiteral(".bmp"),
                                         r.functionWidth, r.functionHeight, k == 5 ? 477 : 0);
}

viewers::Illustration viewPicture(int k) {
  // The second picture window: the same window for every example; two
  // examples draw their picture a pixel wider.
  const int imageWidth = (k == 1 || k == 20) ? 377 : 376;
  return {QStringLiteral(" Вид выполненного примера ") + tag(k), folder(k) + QStringLiteral("picture\\vid") + fileNumber(k) + QStringLiteral(".bmp"),
          379, 310, imageWidth, 290};
}

}  // namespace examples
