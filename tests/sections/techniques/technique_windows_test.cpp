// The practical-techniques section with its real windows: both lists built
// from their tables, the reader filled from the register, the 468 illustrations
// and the lab works, checked against the rules and a short table of telling rows.
#include "platform/vcl/controls.h"
#include "sections/techniques/catalogue.h"
#include "sections/techniques/technique_windows.h"
#include "tests/support/course_windows.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using techniques::Cell;
using techniques::ListCell;
using techniques::ListTable;

using course_windows::slashes;

// One content root and one set of windows for the whole file, as the program
// has them: every article says its own path, every bitmap is a tiny one.
class Techniques : public course_windows::WindowsTest {
 protected:
  void SetUp() override {
    dialogs->take();
    for (vcl::TForm* form : {reg::Form5, reg::Form123, reg::Form35, reg::AboutBox1, reg::AboutBox3}) form->SetVisible(false);
    techniques::resetRegisters();
  }

  static vcl::TForm* list(bool first) { return first ? reg::Form5 : reg::Form123; }
  static QString text(vcl::TForm* form) { return at<vcl::TRichEdit>(form, "RichEdit1")->Text().trimmed(); }
  static int visiblePictureButtons() {
    int shown = 0;
    for (const char* name : {"Panel2", "Panel3", "Panel4", "Panel6", "Panel18", "Panel19", "Panel20", "Panel21",
                             "Panel22", "Panel23"})
      shown += at<QWidget>(reg::Form35, name)->isVisibleTo(reg::Form35);
    return shown;
  }
};

const common::ReaderTopic& topicOf(int index) {
  for (const auto& topic : techniques::topics())
    if (topic.index == index) return topic;
  throw std::out_of_range("no topic");
}

TEST_F(Techniques, ListsAreBuiltByTheirGeometryRules) {
  constexpr int kLeft[] = {40, 224, 408, 592};
  for (const ListTable* table : {&techniques::listI(), &techniques::listII()}) {
    vcl::TForm* form = table == &techniques::listI() ? reg::Form5 : reg::Form123;
    for (const ListCell& cell : table->cells) {
      SCOPED_TRACE(cell.panel);
      auto* panel = at<vcl::TPanel>(form, cell.panel);
      EXPECT_EQ(panel->Caption(), QString::fromUtf8(cell.caption));
      EXPECT_EQ(panel->geometry().left(), kLeft[cell.column - 1]);
      EXPECT_EQ(panel->width(), 161);
      EXPECT_EQ(panel->geometry().top(), cell.row == 0 ? 100 : 142 + 32 * (cell.row - 1));
      EXPECT_EQ(panel->height(), cell.row == 0 ? 35 : 25);
      EXPECT_EQ(panel->Alignment == vcl::TAlignment::taLeftJustify, cell.kind == Cell::Topic);
      if (cell.row == 0) EXPECT_EQ(panel->Color(), vcl::clScrollBar);
      if (cell.kind == Cell::Topic) EXPECT_EQ(panel->FontHeight, -12);
    }
    for (int column = 1; column <= 4; ++column) {
      auto* button = at<vcl::TBitBtn>(form, table->labWorks[column - 1].button);
      EXPECT_EQ(button->Caption(), QStringLiteral("ЛАБОРАТОРНАЯ РАБОТА"));
      EXPECT_EQ(button->geometry().topLeft(), QPoint(kLeft[column - 1], 462));
      EXPECT_EQ(button->height(), 22);
    }
  }
}

// Rows where a rule gives way, written out independently of the tables.
TEST_F(Techniques, ListsKeepTheirExceptions) {
  struct Row {
    bool listI;
    const char* control;
    const char* caption;
    vcl::TColor color;
    int fontHeight;
    const char* family;
    int width;
  };
  const Row rows[] = {
      {true, "Panel12", " 02 Сохранение книги ", vcl::clTeal, -12, "Arial", 161},
      {true, "Panel8", "2.РАБОТА С  ЯЧЕЙКАМИ", vcl::clScrollBar, -9, "MS Sans Serif", 161},
      {true, "Panel10", "4.РАБОТА С ДАННЫМИ  I", vcl::clScrollBar, -11, "MS Sans Serif", 161},
      {true, "Panel41", "ТАБЛИЦА", 4473992, -12, "Arial", 161},
      {true, "Panel48", " 06 Тексты, числа, даты", 4473992, -12, "Arial", 161},
      {true, "Panel49", " 07 Другие виды фильтров", 71583880, -12, "Arial", 161},
      {true, "Panel50", " 08 Действия с фильтрами", 71583880, -12, "Arial", 161},
      {false, "Panel8", "6.РАБОТА С ДИАГРАММОЙ", vcl::clScrollBar, -9, "MS Sans Serif", 161},
      {false, "Panel11", "ДАННЫЕ", 4473992, -11, "MS Sans Serif", 161},
      {false, "Panel25", "МАКЕТ", vcl::clOlive, -12, "Arial", 161},
      {false, "Panel37", "SMARTART", 37849, -11, "MS Sans Serif", 161},
      {false, "Panel38", " 05 Создание SmartArt ", 37849, -12, "Arial", 161},
      {false, "Panel50", " 07 Способы распечатки", vcl::clTeal, -12, "Arial", 161},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    auto* panel = at<vcl::TPanel>(list(row.listI), row.control);
    EXPECT_EQ(panel->Caption(), QString::fromUtf8(row.caption));
    EXPECT_EQ(panel->Color(), row.color);
    EXPECT_EQ(panel->FontHeight, row.fontHeight);
    EXPECT_EQ(panel->font().family(), QString::fromUtf8(row.family));
  }
  EXPECT_EQ(at<QWidget>(reg::Form123, "BitBtn3")->width(), 162);
  EXPECT_EQ(at<QWidget>(reg::Form5, "BitBtn3")->width(), 161);
  EXPECT_EQ(at<QWidget>(reg::Form123, "BitBtn1")->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(at<QWidget>(reg::Form5, "BitBtn1")->font().family(), QStringLiteral("Arial"));
}

// Every topic panel of both lists: one flag, the origin, the reader filled.
TEST_F(Techniques, EveryTopicClickFillsTheReaderFromTheRegister) {
  QSet<int> clicked;
  for (const ListTable* table : {&techniques::listI(), &techniques::listII()}) {
    const bool first = table == &techniques::listI();
    for (const ListCell& cell : table->cells) {
      if (cell.kind != Cell::Topic) continue;
      SCOPED_TRACE(cell.panel);
      list(first)->SetVisible(true);
      at<vcl::TPanel>(list(first), cell.panel)->Click();
      EXPECT_EQ(techniques::techniqueRegister.indexesSet(), std::vector<int>{cell.index});
      EXPECT_EQ(techniques::originI, first ? 1 : 0);
      EXPECT_EQ(techniques::originII, first ? 0 : 1);
      EXPECT_FALSE(list(first)->Visible());
      ASSERT_TRUE(reg::Form35->Visible());
      const common::ReaderTopic& topic = topicOf(cell.index);
      EXPECT_EQ(at<vcl::TPanel>(reg::Form35, "Panel10")->Caption(), QString::fromUtf8(topic.caption));
      EXPECT_EQ(at<vcl::TPanel>(reg::Form35, "Panel9")->Caption(), QString::fromUtf8(topic.title));
      EXPECT_EQ(visiblePictureButtons(), topic.pictures);
      EXPECT_EQ(at<QWidget>(reg::Form35, "Label6")->isVisibleTo(reg::Form35), topic.pictures == 0);
      EXPECT_EQ(text(reg::Form35), techniques::articlePath(cell.index));
      EXPECT_EQ(reg::Form35->ActiveControl(), at<QWidget>(reg::Form35, "RichEdit1"));
      reg::Form35->SetVisible(false);
      clicked.insert(cell.index);
    }
  }
  EXPECT_EQ(clicked.size(), techniques::kTopics);
  EXPECT_TRUE(dialogs->take().empty());
}

TEST_F(Techniques, TheBackButtonReturnsToTheListThatChose) {
  reg::Form123->SetVisible(true);
  at<vcl::TPanel>(reg::Form123, "Panel12")->Click();
  at<vcl::TPanel>(reg::Form35, "Panel2")->Click();
  ASSERT_TRUE(reg::AboutBox1->Visible());
  static_cast<techniques::TForm35*>(reg::Form35)->SpeedButton3Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_FALSE(reg::Form35->Visible());
  EXPECT_TRUE(reg::Form123->Visible());
  EXPECT_FALSE(reg::Form5->Visible());
  // A choice in list I afterwards sends the back button to list I.
  reg::Form123->SetVisible(false);
  reg::Form5->SetVisible(true);
  at<vcl::TPanel>(reg::Form5, "Panel48")->Click();
  EXPECT_EQ(techniques::techniqueRegister.indexesSet(), std::vector<int>{35});
  static_cast<techniques::TForm35*>(reg::Form35)->SpeedButton3Click();
  EXPECT_TRUE(reg::Form5->Visible());
  EXPECT_FALSE(reg::Form123->Visible());
}

TEST_F(Techniques, EveryPictureButtonShowsItsRow) {
  int shown = 0;
  for (const techniques::PictureRow& row : techniques::pictureRows()) {
    techniques::techniqueRegister.choose(row.index);
    const char* buttons[] = {"Panel2", "Panel3", "Panel4", "Panel6", "Panel18", "Panel19", "Panel20", "Panel21",
                             "Panel22", "Panel23"};
    at<vcl::TPanel>(reg::Form35, buttons[row.k - 1])->Click();
    const viewers::Illustration expected = techniques::illustrationOf(row);
    ASSERT_TRUE(reg::AboutBox1->Visible()) << row.index << "/" << row.k;
    EXPECT_EQ(reg::AboutBox1->Caption(), expected.caption);
    EXPECT_EQ(reg::AboutBox1->Width(), expected.windowWidth);
    EXPECT_EQ(reg::AboutBox1->Height(), expected.windowHeight);
    auto* image = at<vcl::TImage>(reg::AboutBox1, "Image1");
    EXPECT_EQ(image->size(), QSize(expected.imageWidth, expected.imageHeight));
    EXPECT_EQ(image->Picture(), expected.bitmap);
    ++shown;
  }
  EXPECT_EQ(shown, techniques::kPictures);
  // A button without a row for the chosen topic changes nothing.
  techniques::techniqueRegister.clear();
  at<vcl::TPanel>(reg::Form35, "Panel2")->Click();
  EXPECT_TRUE(reg::AboutBox1->Visible());
}

// The illustration rules, and every row where the catalogue departs from them.
TEST_F(Techniques, IllustrationsKeepTheirRulesAndExceptions) {
  QSet<QString> files;
  int ownSize = 0;
  for (const techniques::PictureRow& row : techniques::pictureRows()) {
    const viewers::Illustration picture = techniques::illustrationOf(row);
    EXPECT_TRUE(picture.caption.startsWith(QStringLiteral("РИСУНОК %1. ").arg(row.k)));
    files.insert(picture.bitmap);
    if (picture.imageWidth != picture.windowWidth - 37 || picture.imageHeight != picture.windowHeight - 64) ++ownSize;
  }
  EXPECT_EQ(files.size(), 465);
  EXPECT_EQ(ownSize, 6);
  struct Telling {
    int index, k;
    const char* caption;
    const char* file;
    int W, H, w, h;
  };
  const Telling rows[] = {
      {0, 1, "РИСУНОК 1. Панель быстрого доступа. Кнопка \"Создать\"", "doc\\priem\\priem1\\picture\\pic011.bmp", 511, 254, 474, 190},
      {0, 10, "РИСУНОК 10. Вкладка \"Окно\". Кнопка \"Рядом\"", "doc\\priem\\priem1\\picture\\pic0110.bmp", 551, 356, 514, 292},
      {1, 8, "РИСУНОК 8. Окно \"Параметры Excel\"", "doc\\priem\\priem1\\picture\\pic028.bmp", 874, 653, 837, 589},
      {12, 5, "РИСУНОК 5. Окно \"Параметры Excel\". Вкладка \"Дополнительно\"", "doc\\priem\\priem2\\picture\\pic035.bmp", 715, 706, 678, 642},
      {5, 6, "РИСУНОК 6. Контекстное меню", "doc\\priem\\priem1\\picture\\pic066.bmp", 203, 476, 166, 412},
      {7, 5, "РИСУНОК 5. Ширина столбца", "doc\\priem\\priem1\\picture\\pic085.bmp", 214, 164, 177, 100},
      {7, 1, "РИСУНОК 1. Окно \"Рараметры Excel\". Вкладка \"Формулы\"", "doc\\priem\\priem1\\picture\\pic081.bmp", 0, 0, 0, 0},
      {74, 10, "РИСУНОК 10. Вкладка \"Конструктор\". Группа \"Элементы колонтитулов\"", "doc\\priem\\priem8\\picture\\pic0510.bmp", 643, 337, 606, 273},
      {35, 1, "РИСУНОК 1. Вкладка \"Данные\". Группа \"Сортировка и фильтр\"", "doc\\priem\\priem4\\picture\\pic061.bmp", 589, 432, 552, 368},
      {36, 1, "РИСУНОК 1. Вкладка \"Данные\". Группа \"Сортировка и фильтр\"", "doc\\priem\\priem4\\picture\\pic061.bmp", 589, 432, 552, 368},
      {37, 1, "РИСУНОК 1. Вкладка \"Данные\". Группа \"Сортировка и фильтр\"", "doc\\priem\\priem4\\picture\\pic061.bmp", 589, 432, 552, 368},
      {52, 1, "РИСУНОК 1. Вкладка \"Формат\". Группа \"Размер\"", "doc\\priem\\priem6\\picture\\pic031.bmp", 461, 416, 424, 352},
      {52, 6, "РИСУНОК 6. Вкладка \"Формат\". Группа \"Размер\"", "doc\\priem\\priem6\\picture\\pic031.bmp", 461, 416, 424, 352},
      {3, 7, "РИСУНОК 7. Окно \"Добавление представления\"", "doc\\priem\\priem1\\picture\\pic047.bmp", 339, 245, 302, 171},
      {8, 2, "РИСУНОК 2. Вкладка РАЗМЕТКА СТРАНИЦЫ - ЦВЕТА", "doc\\priem\\priem1\\picture\\pic092.bmp", 362, 636, 325, 573},
      {8, 4, "РИСУНОК 4. Меню кнопки ШРИФТЫ", "doc\\priem\\priem1\\picture\\pic094.bmp", 352, 654, 315, 591},
      {27, 7, "РИСУНОК 7. Окно \"Контроль ошибок\"", "doc\\priem\\priem3\\picture\\pic087.bmp", 559, 264, 532, 200},
      {44, 6, "РИСУНОК 6. Вкладка \"Главная\". Группа \"Редактирование\"", "doc\\priem\\priem5\\picture\\pic056.bmp", 468, 396, 431, 329},
      {55, 5, "РИСУНОК 5. Вкладка \"Макет\". Группа \"Оси\"", "doc\\priem\\priem6\\picture\\pic065.bmp", 677, 516, 641, 452},
      {12, 3, "РИСУНОК 3. Вкладка \"Главная\". Группа \"Буфер обмена", "doc\\priem\\priem2\\picture\\pic033.bmp", 0, 0, 0, 0},
  };
  for (const Telling& row : rows) {
    SCOPED_TRACE(row.caption);
    const std::optional<viewers::Illustration> picture = techniques::illustration(row.index, row.k);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->caption, QString::fromUtf8(row.caption));
    EXPECT_EQ(picture->bitmap, QString::fromUtf8(row.file));
    if (row.W == 0) continue;
    EXPECT_EQ(picture->windowWidth, row.W);
    EXPECT_EQ(picture->windowHeight, row.H);
    EXPECT_EQ(picture->imageWidth, row.w);
    EXPECT_EQ(picture->imageHeight, row.h);
  }
  for (int index : {20, 21, 28, 34, 50, 57}) EXPECT_FALSE(techniques::illustration(index, 1));
  EXPECT_FALSE(techniques::illustration(2, 7));  // topic 1:03 has six
  EXPECT_FALSE(techniques::illustration(38, 1));
}

TEST_F(Techniques, LabWorksOpenReplaceAndCloseWithTheirList) {
  reg::Form5->SetVisible(true);
  at<vcl::TBitBtn>(reg::Form5, "BitBtn2")->Click();
  ASSERT_TRUE(reg::AboutBox3->Visible());
  EXPECT_EQ(text(reg::AboutBox3), QStringLiteral("doc\\priem\\labrab\\lr02.rtf"));
  reg::AboutBox3->move(40, 50);
  at<vcl::TBitBtn>(reg::Form5, "BitBtn4")->Click();
  EXPECT_TRUE(reg::AboutBox3->Visible());
  EXPECT_EQ(text(reg::AboutBox3), QStringLiteral("doc\\priem\\labrab\\lr04.rtf"));
  EXPECT_EQ(reg::AboutBox3->pos(), QPoint(40, 50));
  EXPECT_TRUE(reg::Form5->Visible());
  // Choosing a topic hides the list, and the lab work with it.
  at<vcl::TPanel>(reg::Form5, "Panel11")->Click();
  EXPECT_FALSE(reg::AboutBox3->Visible());

  reg::Form123->SetVisible(true);
  at<vcl::TBitBtn>(reg::Form123, "BitBtn1")->Click();
  EXPECT_EQ(text(reg::AboutBox3), QStringLiteral("doc\\priem\\labrab\\lr05.rtf"));
  reg::Form123->SetVisible(false);
  EXPECT_FALSE(reg::AboutBox3->Visible());
}

TEST_F(Techniques, FailuresLeaveWhatTheyShould) {
  // A missing article: the reader shows the new bands and buttons, keeps the old text and the focus.
  reg::Form5->SetVisible(true);
  at<vcl::TPanel>(reg::Form5, "Panel11")->Click();
  reg::Form35->SetActiveControl(at<QWidget>(reg::Form35, "Panel9"));
  reg::Form35->SetVisible(false);
  QFile::remove(slashes(techniques::articlePath(2)));
  reg::Form5->SetVisible(true);
  at<vcl::TPanel>(reg::Form5, "Panel13")->Click();
  EXPECT_TRUE(reg::Form35->Visible());
  EXPECT_EQ(at<vcl::TPanel>(reg::Form35, "Panel10")->Caption(), QStringLiteral("1:03  ОТКРЫТИЕ КНИГИ EXCEL"));
  EXPECT_EQ(visiblePictureButtons(), 6);
  EXPECT_EQ(text(reg::Form35), techniques::articlePath(0));
  EXPECT_EQ(reg::Form35->ActiveControl(), at<QWidget>(reg::Form35, "Panel9"));
  auto boxes = dialogs->take();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Cannot open file"))) << boxes[0].text.toStdString();

  // A missing bitmap: the picture window closed, sized and captioned, not shown.
  QFile::remove(QStringLiteral("doc/priem/priem1/picture/pic032.bmp"));
  at<vcl::TPanel>(reg::Form35, "Panel2")->Click();
  ASSERT_TRUE(reg::AboutBox1->Visible());
  at<vcl::TPanel>(reg::Form35, "Panel3")->Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_EQ(reg::AboutBox1->Caption(), techniques::illustration(2, 2)->caption);
  EXPECT_EQ(reg::AboutBox1->Width(), techniques::illustration(2, 2)->windowWidth);
  EXPECT_EQ(dialogs->take().size(), 1u);

  // A missing lab work: the window stays closed, with the error box.
  QFile::remove(QStringLiteral("doc/priem/labrab/lr03.rtf"));
  reg::Form5->SetVisible(true);
  at<vcl::TBitBtn>(reg::Form5, "BitBtn1")->Click();
  at<vcl::TBitBtn>(reg::Form5, "BitBtn3")->Click();
  EXPECT_FALSE(reg::AboutBox3->Visible());
  EXPECT_EQ(dialogs->take().size(), 1u);

  // Shown with no flag set: only the restack and the hidden label.
  techniques::resetRegisters();
  reg::Form35->SetVisible(false);
  at<QWidget>(reg::Form35, "Label6")->setVisible(true);
  reg::Form35->SetVisible(true);
  EXPECT_FALSE(at<QWidget>(reg::Form35, "Label6")->isVisibleTo(reg::Form35));
  EXPECT_EQ(at<vcl::TPanel>(reg::Form35, "Panel10")->Caption(), QStringLiteral("1:03  ОТКРЫТИЕ КНИГИ EXCEL"));
  EXPECT_EQ(visiblePictureButtons(), 6);
  EXPECT_TRUE(dialogs->take().empty());
}

}  // namespace
