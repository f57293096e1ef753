#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "tests/support/temp_content.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QByteArray bitmapBytes(QSize size, QColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

class Recorder {
 public:
  Recorder() {
    auto dialogs = std::make_unique<vcl::RecordingDialogs>();
    boxes = dialogs.get();
    vcl::app().setDialogs(std::move(dialogs));
    vcl::app().Title = QStringLiteral("Ларвента Excel");
  }
  vcl::RecordingDialogs* boxes;
};

TEST(ErrorReport, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  struct Row {
    const char* message;
    const char* shown;
  } rows[] = {
      {"Stream read error", "Stream read error."},
      {"Failed to Load Stream.", "Failed to Load Stream."},
      {"Unknown picture file extension (.gif)", "Unknown picture file extension (.gif)"},
      {"Ошибка", "Ошибка."},
      {"Готово!", "Готово!"},
      {"a/", "a/."},
      {"", ""},
  };
  Recorder recorder;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    EXPECT_FALSE(vcl::app().guard([&] { throw vcl::EError(QString::fromUtf8(row.message)); }));
    const auto boxes = recorder.boxes->take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, vcl::BoxKind::Error);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Ларвента Excel"));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(row.shown));
  }
}

TEST(ErrorReport, EarlierStepsOfAFailingHandlerKeepTheirEffect) {
  Recorder recorder;
  int steps = 0;
  vcl::app().guard([&] {
    ++steps;
    throw vcl::EError(QStringLiteral("x"));
    ++steps;
  });
  EXPECT_EQ(steps, 1);
}

TEST(ContentPaths, BothSeparatorsAndCaseBlindMatchingResolve) {
  TempContent content;
  content.write(QStringLiteral("Doc/Topic/Logo.RTF"), "x");
  content.write(QStringLiteral("doc2/a.txt"), "lower");
  content.write(QStringLiteral("doc2/A.txt"), "upper");
  const QString root = content.root();
  EXPECT_EQ(vcl::resolvePath(QStringLiteral("doc\\topic\\logo.rtf")), root + QStringLiteral("/Doc/Topic/Logo.RTF"));
  EXPECT_EQ(vcl::resolvePath(QStringLiteral("doc/topic\\logo.rtf")), root + QStringLiteral("/Doc/Topic/Logo.RTF"));
  // An exact match wins over a case-blind one.
  EXPECT_EQ(vcl::readFile(QStringLiteral("doc2\\A.txt")), QByteArray("upper"));
  EXPECT_EQ(vcl::readFile(QStringLiteral("doc2\\a.txt")), QByteArray("lower"));
  EXPECT_TRUE(vcl::FileExists(QStringLiteral("DOC\\TOPIC\\LOGO.rtf")));
  EXPECT_FALSE(vcl::FileExists(QStringLiteral("doc\\topic")));
  // A missing name keeps the rest of the path as written.
  EXPECT_EQ(vcl::resolvePath(QStringLiteral("doc\\Missing\\File.bmp")), root + QStringLiteral("/Doc/Missing/File.bmp"));
}

TEST(ContentPaths, AMissingFileNamesTheFullPathAndTheReason) {
  TempContent content;
  try {
    vcl::readFile(QStringLiteral("doc\\none.rtf"));
    FAIL() << "no error";
  } catch (const vcl::EError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"%1/doc/none.rtf\". No such file or directory")
                               .arg(content.root()));
  }
}

TEST(Picture, LoadFailuresKeepThePreviousPicture) {
  TempContent content;
  content.write(QStringLiteral("a.bmp"), bitmapBytes(QSize(10, 20), Qt::red));
  content.write(QStringLiteral("bad.bmp"), "BMnot a bitmap");
  // Pixel data that does not fit in the file: refused, never drawn from
  // memory that was not written.
  content.write(QStringLiteral("cut.bmp"), bitmapBytes(QSize(100, 100), Qt::red).left(1000));
  content.write(QStringLiteral("a.gif"), "GIF89a");
  vcl::TImage image(nullptr);
  image.LoadFromFile(QStringLiteral("a.bmp"));
  EXPECT_EQ(image.image().size(), QSize(10, 20));
  struct Row {
    const char* path;
    QString message;
  } rows[] = {
      {"a.gif", QStringLiteral("Unknown picture file extension (.gif)")},
      {"bad.bmp", QStringLiteral("Bitmap image is not valid")},
      {"cut.bmp", QStringLiteral("Bitmap image is not valid")},
      {"pic\\none.bmp", QStringLiteral("Cannot open file \"%1/pic/none.bmp\". No such file or directory").arg(content.root())},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    try {
      image.LoadFromFile(QString::fromUtf8(row.path));
      ADD_FAILURE() << "no error";
    } catch (const vcl::EError& e) {
      EXPECT_EQ(e.message(), row.message);
    }
    EXPECT_EQ(image.Picture(), QStringLiteral("a.bmp"));
    EXPECT_EQ(image.image().size(), QSize(10, 20));
  }
}

TEST(Picture, TransparentBitmapsShowTheBackgroundWhereTheBottomLeftColourIs) {
  TempContent content;
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  picture.setPixel(1, 1, qRgb(255, 0, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  content.write(QStringLiteral("t.bmp"), bytes);
  vcl::TImage image(nullptr);
  image.resize(4, 4);
  image.Transparent = true;
  image.LoadFromFile(QStringLiteral("t.bmp"));
  QImage drawn(4, 4, QImage::Format_ARGB32);
  drawn.fill(Qt::white);
  image.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(drawn.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Colors, StoredValuesAndSystemColours) {
  struct Case {
    vcl::TColor stored;
    QColor drawn;
  };
  const Case cases[] = {
      {1795367, QColor(39, 101, 27)},
      {4473992, QColor(136, 68, 68)},
      // A high byte other than a system colour's: the low three bytes count.
      {vcl::TColor(71583880), QColor(136, 72, 68)},
      {vcl::clScrollBar, QColor(212, 208, 200)},
      {vcl::clWindowText, QColor(0, 0, 0)},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::toQColor(c.stored), c.drawn) << c.stored;
}

}  // namespace
