// The ten lessons with their real windows: the menu's grid, each lesson button
// to the reader, the 74 illustrations, the back button and the failures.
#include "platform/vcl/controls.h"
#include "sections/lessons/catalogue.h"
#include "sections/lessons/lesson_windows.h"
#include "tests/support/course_windows.h"

#include <gtest/gtest.h>

namespace {

using course_windows::slashes;

class Lessons : public course_windows::WindowsTest {
 protected:
  void SetUp() override {
    dialogs->take();
    for (vcl::TForm* form : {reg::Form12345, reg::Form123456, reg::AboutBox1}) form->SetVisible(false);
    lessons::lessonRegister.clear();
  }
  static vcl::TPanel* panel(const char* name) { return at<vcl::TPanel>(reg::Form123456, name); }
  static void choose(const char* button) {
    reg::Form123456->SetVisible(false);
    reg::Form12345->SetVisible(true);
    at<vcl::TBitBtn>(reg::Form12345, button)->Click();
  }
  static int visiblePictureButtons() {
    int shown = 0;
    for (int k = 18; k <= 25; ++k)
      shown += reg::Form123456->control<QWidget>(QStringLiteral("Panel%1").arg(k))->isVisibleTo(reg::Form123456);
    return shown;
  }
  static QString text() { return at<vcl::TRichEdit>(reg::Form123456, "RichEdit1")->Text().trimmed(); }
};

TEST_F(Lessons, TheMenuIsTwoColumnsOfFiveRows) {
  int i = 0;
  for (const lessons::MenuCell& cell : lessons::menuCells()) {
    SCOPED_TRACE(cell.button);
    const int left = i % 2 ? 417 : 48, top = 127 + 70 * (i / 2);
    auto* button = at<vcl::TBitBtn>(reg::Form12345, cell.button);
    EXPECT_EQ(button->geometry(), QRect(left, top, 97, 49));
    EXPECT_EQ(button->Caption(), QStringLiteral("УРОК %1").arg(i + 1, 2, 10, QLatin1Char('0')));
    auto* topic = at<vcl::TPanel>(reg::Form12345, cell.panel);
    EXPECT_EQ(topic->geometry(), QRect(left + 103, top, cell.panel == std::string_view("Panel6") ? 225 : 226, 49));
    EXPECT_EQ(topic->Color(), 37849);
    EXPECT_FALSE(topic->OnClick);
    ++i;
  }
  EXPECT_EQ(at<vcl::TPanel>(reg::Form12345, "Panel8")->Caption(), QStringLiteral("ФИЛЬТРАЦИЯ ДАНЫХ. ВЫЧИСЛЕНИЯ. "));
  EXPECT_EQ(at<vcl::TPanel>(reg::Form12345, "Panel10")->Caption(), QStringLiteral("СВОДНАЯ ТАБЛИЦА. ФУНКЦИЯ\"ЕСЛИ\""));
  EXPECT_EQ(at<vcl::TPanel>(reg::Form12345, "Panel12")->Caption(), QStringLiteral("ЗАЩИТА ТАБЛИЦЫ. АНАЛИЗ ДАННЫХ. "));
}

TEST_F(Lessons, EveryLessonButtonFillsTheReader) {
  // Lesson 01 with eight pictures first, so that the six-picture lessons must hide 7 and 8.
  for (const lessons::MenuCell& cell : lessons::menuCells()) {
    SCOPED_TRACE(cell.button);
    choose(cell.button);
    EXPECT_EQ(lessons::lessonRegister.indexesSet(), std::vector<int>{cell.flag});
    EXPECT_FALSE(reg::Form12345->Visible());
    ASSERT_TRUE(reg::Form123456->Visible());
    const common::ReaderTopic& lesson = lessons::lessonRows()[cell.flag];
    EXPECT_EQ(panel("Panel10")->Caption(), QString::fromUtf8(cell.buttonCaption));
    EXPECT_EQ(panel("Panel9")->Caption(), QString::fromUtf8(lesson.title));
    EXPECT_EQ(visiblePictureButtons(), (cell.flag == 2 || cell.flag == 5 || cell.flag == 9) ? 6 : 8);
    EXPECT_EQ(text(), lessons::articlePath(cell.flag));
    EXPECT_EQ(reg::Form123456->ActiveControl(), at<QWidget>(reg::Form123456, "RichEdit1"));
    EXPECT_EQ(reg::Form12345->ActiveControl(), at<QWidget>(reg::Form12345, "Panel1"));
  }
  EXPECT_TRUE(dialogs->take().empty());
}

TEST_F(Lessons, TheBackButtonAndASecondChoice) {
  choose("BitBtn5");
  at<vcl::TPanel>(reg::Form123456, "Panel18")->Click();
  ASSERT_TRUE(reg::AboutBox1->Visible());
  static_cast<lessons::TForm123456*>(reg::Form123456)->SpeedButton3Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_TRUE(reg::Form12345->Visible());
  at<vcl::TBitBtn>(reg::Form12345, "BitBtn9")->Click();
  EXPECT_EQ(lessons::lessonRegister.indexesSet(), std::vector<int>{8});
  EXPECT_EQ(panel("Panel9")->Caption(), QStringLiteral("ТАБЛИЦА ПОДСТАНОВОК. АНАЛИЗ \"ЧТО-ЕСЛИ\". СЦЕНАРИИ. ПОИСК РЕШЕНИЯ."));
}

TEST_F(Lessons, EveryPictureButtonShowsItsRow) {
  int ownSize = 0;
  for (const lessons::PictureRow& row : lessons::pictureRows()) {
    lessons::lessonRegister.choose(row.index);
    reg::Form123456->control<vcl::TPanel>(QStringLiteral("Panel%1").arg(17 + row.k))->Click();
    const viewers::Illustration expected = lessons::illustrationOf(row);
    ASSERT_TRUE(reg::AboutBox1->Visible()) << row.index << "/" << row.k;
    EXPECT_EQ(reg::AboutBox1->Caption(), expected.caption);
    EXPECT_EQ(QSize(reg::AboutBox1->Width(), reg::AboutBox1->Height()), QSize(expected.windowWidth, expected.windowHeight));
    auto* image = at<vcl::TImage>(reg::AboutBox1, "Image1");
    EXPECT_EQ(image->size(), QSize(expected.imageWidth, expected.imageHeight));
    EXPECT_EQ(image->Picture(), expected.bitmap);
    ownSize += expected.imageWidth != expected.windowWidth - 37 || expected.imageHeight != expected.windowHeight - 64;
  }
  EXPECT_EQ(ownSize, 14);
  struct Telling {
    int flag, k;
    const char* caption;
    const char* file;
    int W, H, w, h;
  };
  const Telling rows[] = {
      {0, 1, "РИСУНОК 1. Переход на другой лист книги", "doc\\urok\\urok01\\pic011.bmp", 443, 166, 410, 103},
      {8, 7, "РИСУНОК 7. Таблицы для Поиска решения", "doc\\urok\\urok09\\pic097.bmp", 328, 392, 291, 328},
      {8, 8, "РИСУНОК 8. Режимы работы с Поиском решения", "doc\\urok\\urok09\\pic098.bmp", 528, 718, 491, 654},
      {3, 7, "РИСУНОК 7. Тестовая таблица-программа ", "doc\\urok\\urok04\\pic047.bmp", 383, 325, 346, 261},
      {1, 7, "РИСУНОК 7. Таблица для расчета еженедельных трат на поездки в городском танспорте", "doc\\urok\\urok02\\pic027.bmp", 660, 186, 623, 122},
      {9, 3, "РИСУНОК 3. Третий лист базы даннах (начало)", "doc\\urok\\urok10\\pic103.bmp", 552, 436, 515, 372},
      {9, 6, "РИСУНОК 6. Вид сводной таблицы для базы данных", "doc\\urok\\urok10\\pic106.bmp", 569, 553, 535, 489},
      {7, 3, "РИСУНОК 3. Режим защиты ячеек", "doc\\urok\\urok08\\pic083.bmp", 897, 605, 860, 541},
  };
  for (const Telling& row : rows) {
    SCOPED_TRACE(row.caption);
    const std::optional<viewers::Illustration> picture = lessons::illustration(row.flag, row.k);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->caption, QString::fromUtf8(row.caption));
    EXPECT_EQ(picture->bitmap, QString::fromUtf8(row.file));
    EXPECT_EQ(QRect(picture->windowWidth, picture->windowHeight, picture->imageWidth, picture->imageHeight),
              QRect(row.W, row.H, row.w, row.h));
  }
  EXPECT_FALSE(lessons::illustration(2, 7));
}

TEST_F(Lessons, AMissingArticleOrBitmap) {
  choose("BitBtn1");
  QFile::remove(slashes(lessons::articlePath(2)));
  reg::Form123456->SetActiveControl(at<QWidget>(reg::Form123456, "Panel9"));
  static_cast<lessons::TForm123456*>(reg::Form123456)->SpeedButton3Click();
  at<vcl::TBitBtn>(reg::Form12345, "BitBtn3")->Click();
  EXPECT_TRUE(reg::Form123456->Visible());
  EXPECT_EQ(panel("Panel10")->Caption(), QStringLiteral("УРОК 03"));
  EXPECT_EQ(visiblePictureButtons(), 6);
  EXPECT_EQ(text(), lessons::articlePath(0));
  EXPECT_EQ(reg::Form123456->ActiveControl(), at<QWidget>(reg::Form123456, "Panel9"));
  EXPECT_EQ(dialogs->take().size(), 1u);

  QFile::remove(QStringLiteral("doc/urok/urok03/pic032.bmp"));
  panel("Panel19")->Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_EQ(reg::AboutBox1->Caption(), QStringLiteral("РИСУНОК 2. Режим объединения ячеек"));
  EXPECT_EQ(dialogs->take().size(), 1u);
}

}  // namespace
