#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/errors.h"
#include "tests/support/temp_content.h"
#include "viewers/lab_work_window.h"
#include "viewers/picture_window.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray bitmap(QSize size, QColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  image.setPixel(0, size.height() - 1, qRgb(1, 2, 3));  // the transparent colour
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

class PictureWindow : public ::testing::Test {
 protected:
  void SetUp() override { vcl::app().setEmulateWindowManager(true); }
  TempContent content;
};

TEST_F(PictureWindow, ShowIllustrationTakesEverySizeFromTheRow) {
  content.write(QStringLiteral("doc/pic.bmp"), bitmap(QSize(300, 100), Qt::green));
  viewers::TAboutBox1 window;
  // Lesson 01, picture 1 departs from the 37 x 64 margin rule: both sizes are the row's.
  const viewers::IllustrationRow row{"РИСУНОК 1. Переход на другой лист книги", "doc\\pic.bmp", 443, 166, 410, 103};
  viewers::showIllustration(&window, row);
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(window.Width(), 443);
  EXPECT_EQ(window.Height(), 166);
  EXPECT_EQ(window.Caption(), QString::fromUtf8(row.caption));
  auto* image = window.control<vcl::TImage>(QStringLiteral("Image1"));
  EXPECT_EQ(image->size(), QSize(410, 103));
  EXPECT_EQ(image->Picture(), QStringLiteral("doc\\pic.bmp"));
  EXPECT_EQ(image->pos(), QPoint(16, 21));
}

TEST_F(PictureWindow, AFailedLoadLeavesTheWindowHiddenSizedAndCaptioned) {
  content.write(QStringLiteral("a.bmp"), bitmap(QSize(20, 20), Qt::green));
  viewers::TAboutBox1 window;
  viewers::showIllustration(&window, viewers::Illustration{"first", "a.bmp", 300, 200, 263, 136});
  EXPECT_THROW(viewers::showIllustration(&window, viewers::Illustration{"second", "missing.bmp", 500, 400, 463, 336}), vcl::EError);
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(window.Width(), 500);
  EXPECT_EQ(window.Caption(), QStringLiteral("second"));
  EXPECT_EQ(window.control<vcl::TImage>(QStringLiteral("Image1"))->Picture(), QStringLiteral("a.bmp"));
}

TEST_F(PictureWindow, ALargerBitmapIsScaledDownWithItsAspectASmallerOneDrawnAtItsSize) {
  content.write(QStringLiteral("big.bmp"), bitmap(QSize(400, 100), Qt::red));
  content.write(QStringLiteral("small.bmp"), bitmap(QSize(50, 40), Qt::red));
  viewers::TAboutBox2 window;
  auto* image = window.control<vcl::TImage>(QStringLiteral("Image1"));
  EXPECT_EQ(image->pos(), QPoint(-2, -2));
  struct Row {
    const char* file;
    QPoint inside, outside;
  } rows[] = {
      {"big.bmp", QPoint(199, 49), QPoint(199, 51)},   // 400 x 100 into 200 x 100: 200 x 50
      {"small.bmp", QPoint(49, 38), QPoint(51, 20)},   // drawn at 50 x 40 from the top-left corner
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    viewers::showIllustration(&window, viewers::Illustration{"v", row.file, 379, 310, 200, 100});
    QImage drawn(image->size(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    image->render(&drawn);
    EXPECT_EQ(drawn.pixel(row.inside), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(row.outside), qRgb(255, 255, 255));
  }
}

TEST_F(PictureWindow, TheLabWorkWindowKeepsItsTextWhenALoadFails) {
  content.write(QStringLiteral("doc/priem/labrab/lr01.rtf"), "Лабораторная работа 1");
  viewers::TAboutBox3 window;
  EXPECT_EQ(window.Caption(), QStringLiteral("   ЛАБОРАТОРНЫЕ РАБОТЫ"));
  auto* text = window.control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  EXPECT_EQ(text->Text(), QStringLiteral("RichEdit1"));
  viewers::showLabWork(&window, QStringLiteral("doc\\priem\\labrab\\lr01.rtf"));
  EXPECT_TRUE(window.Visible());
  EXPECT_EQ(text->Text(), QStringLiteral("Лабораторная работа 1"));
  EXPECT_THROW(viewers::showLabWork(&window, QStringLiteral("doc\\priem\\labrab\\lr02.rtf")), vcl::EError);
  EXPECT_FALSE(window.Visible());
  EXPECT_EQ(text->Text(), QStringLiteral("Лабораторная работа 1"));
}

}  // namespace
