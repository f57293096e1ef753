// The function examples with their real windows: the list, the viewer's
// round trips of the pupil's workbook, its pictures and its failures.
#include "platform/vcl/controls.h"
#include "platform/vcl/file_access.h"
#include "sections/examples/catalogue.h"
#include "sections/examples/example_windows.h"
#include "tests/support/course_windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <unistd.h>

namespace {

using course_windows::slashes;

class Examples : public course_windows::WindowsTest {
 protected:
  static void SetUpTestSuite() {
    WindowsTest::SetUpTestSuite();
    vcl::app().setTerminateHook([] {});
  }
  void SetUp() override {
    dialogs->take();
    for (vcl::TForm* form : {reg::Form1234, reg::Form12, reg::AboutBox1, reg::AboutBox2}) form->SetVisible(false);
  }

  static examples::TForm12* viewer() { return static_cast<examples::TForm12*>(reg::Form12); }
  static vcl::TOleContainer* ole() { return viewer()->OleContainer1; }
  static void click(const char* name) { vcl::asControl(at(reg::Form12, name))->Click(); }
  // The pupil's way in: the list, then the example's panel.
  static void choose(int k) {
    reg::Form12->SetVisible(false);
    reg::Form1234->SetVisible(true);
    at<vcl::TPanel>(reg::Form1234, examples::row(k).panel)->Click();
    // The window system makes the shown window the active one, so focus moves
    // inside it reach the sheet.
    reg::Form12->activateWindow();
    QCoreApplication::processEvents();
  }
  static void type(int row, int col, const QString& input) { ole()->view()->enterCell(row, col, input); }
  static QString cell(int row, int col) { return ole()->document()->displayed(0, row, col); }
  static QString toggleCaption() { return at<vcl::TSpeedButton>(reg::Form12, "SpeedButton4")->Caption(); }
  static bool toggleDown() { return at<vcl::TSpeedButton>(reg::Form12, "SpeedButton4")->Down(); }
  static bool saveEnabled() { return at(reg::Form12, "BitBtn13")->isEnabled(); }
  static QStringList messages() {
    QStringList texts;
    for (const auto& box : dialogs->take()) texts << box.text;
    return texts;
  }
};

TEST_F(Examples, TheListByItsRules) {
  for (const examples::ExampleRow& r : examples::rows()) {
    SCOPED_TRACE(r.panel);
    auto* panel = at<vcl::TPanel>(reg::Form1234, r.panel);
    const int g = examples::group(r.k), i = examples::position(r.k);
    EXPECT_EQ(panel->geometry(), QRect((g % 2 ? 40 : 408) + (i % 2 ? 0 : 184), (g <= 2 ? 138 : 332) + (i - 1) / 2 * 30, 161, 24));
    EXPECT_EQ(panel->Caption(), QString::fromUtf8(r.listCaption));
    EXPECT_TRUE(panel->Caption().contains(QStringLiteral("%1 Функция").arg(i, 2, 10, QLatin1Char('0'))));
  }
  EXPECT_EQ(at<vcl::TPanel>(reg::Form1234, "Panel65")->Caption(), QStringLiteral("07 Функция РАДИАНЫ"));
  EXPECT_EQ(at<vcl::TPanel>(reg::Form1234, "Panel8")->FontHeight, -9);
  EXPECT_EQ(at<vcl::TPanel>(reg::Form1234, "Panel7")->FontHeight, -11);
  EXPECT_EQ(at(reg::Form1234, "Panel84")->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(at(reg::Form1234, "Panel85")->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(at<vcl::TPanel>(reg::Form1234, "Panel92")->Color(), 4473992);
}

TEST_F(Examples, EveryPanelOpensItsExample) {
  for (const examples::ExampleRow& r : examples::rows()) {
    SCOPED_TRACE(r.panel);
    choose(r.k);
    EXPECT_EQ(examples::exampleRegister.indexesSet(), std::vector<int>{r.k});
    EXPECT_FALSE(reg::Form1234->Visible());
    ASSERT_TRUE(reg::Form12->Visible());
    EXPECT_EQ(at<vcl::TPanel>(reg::Form12, "Panel10")->Caption(), QString::fromUtf8(r.title));
    EXPECT_EQ(at<vcl::TLabel>(reg::Form12, "Label5")->Caption(), examples::saveAndOpenLine(r.k));
    EXPECT_EQ(at<vcl::TRichEdit>(reg::Form12, "RichEdit1")->Text().trimmed(), examples::articleFile(r.k));
    EXPECT_EQ(reg::Form12->ActiveControl(), at(reg::Form12, "RichEdit1"));
    EXPECT_TRUE(ole()->isEmpty());
    EXPECT_FALSE(ole()->isEnabled());
    EXPECT_FALSE(saveEnabled());
  }
  EXPECT_EQ(examples::exampleRegister.indexesSet(), std::vector<int>{40});
  EXPECT_EQ(at<vcl::TPanel>(reg::Form12, "Panel9")->Caption(), QStringLiteral("КАТЕГОРИЯ: ТЕКСТОВЫЕ ФУНКЦИИ"));
  EXPECT_TRUE(messages().isEmpty());
  // The panel without the leading blank still sets its own flag.
  choose(17);
  EXPECT_EQ(examples::exampleRegister.indexesSet(), std::vector<int>{17});
}

TEST_F(Examples, ThePupilsWorkbookLivesInTheWorkingFileAndTheSavedFile) {
  choose(4);
  click("SpeedButton4");  // nothing shown: springs back
  EXPECT_FALSE(toggleDown());
  click("BitBtn4");  // "СОЗДАТЬ"
  ASSERT_FALSE(ole()->isEmpty());
  EXPECT_EQ(ole()->Caption(), QStringLiteral("OLE ПРИМЕР 1:04"));
  EXPECT_TRUE(saveEnabled());
  EXPECT_TRUE(ole()->Active());
  type(0, 0, QStringLiteral("2,5"));
  type(0, 1, QStringLiteral("=ОКРУГЛ(A1;0)"));
  EXPECT_EQ(cell(0, 1), QStringLiteral("3"));

  // Leaving stores it; coming back shows it again, active.
  viewer()->SpeedButton3Click();
  EXPECT_TRUE(QFileInfo::exists(slashes(examples::workingFile(4))));
  EXPECT_TRUE(ole()->isEmpty());
  at<vcl::TPanel>(reg::Form1234, examples::row(4).panel)->Click();
  ASSERT_FALSE(ole()->isEmpty());
  EXPECT_EQ(cell(0, 1), QStringLiteral("3"));
  EXPECT_TRUE(ole()->Active());
  EXPECT_TRUE(saveEnabled());

  // "СОХРАНИТЬ", then the finished example, then "ОТКРЫТЬ" brings the saved sheet back.
  click("BitBtn13");
  EXPECT_EQ(messages(), QStringList{QStringLiteral("Текущий ПРИМЕР сохранен на диске.")});
  click("BitBtn1");
  EXPECT_EQ(ole()->Caption(), QStringLiteral("OLE ОБРАЗЕЦ ПРИМЕРА 1:04"));
  EXPECT_FALSE(saveEnabled());
  EXPECT_EQ(examples::viewerState[0], 1);
  EXPECT_EQ(examples::viewerState[4], 0);
  click("BitBtn5");
  EXPECT_EQ(ole()->Caption(), QStringLiteral("OLE ПРИМЕР 1:04"));
  EXPECT_EQ(cell(0, 1), QStringLiteral("3"));
  EXPECT_EQ(examples::viewerState[0], 0);
  EXPECT_EQ(examples::viewerState[4], 1);
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Examples, TheSampleIsNeverStoredAndEditsBeforeItAreLost) {
  choose(6);
  click("BitBtn4");
  type(0, 0, QStringLiteral("первый"));
  viewer()->SpeedButton3Click();  // stored: A1 = первый
  at<vcl::TPanel>(reg::Form1234, examples::row(6).panel)->Click();
  type(0, 0, QStringLiteral("второй"));
  click("BitBtn1");  // the finished example: the edit is gone
  type(1, 0, QStringLiteral("правка образца"));
  viewer()->SpeedButton3Click();
  const QByteArray sampleBefore = vcl::readFile(examples::sampleFile(6));
  at<vcl::TPanel>(reg::Form1234, examples::row(6).panel)->Click();
  EXPECT_TRUE(ole()->isEmpty());  // working flag 0: only the article
  EXPECT_EQ(vcl::readFile(examples::sampleFile(6)), sampleBefore);
  // The working file still holds the sheet of the last hide.
  ole()->SetEnabled(true);
  ole()->LoadFromFile(examples::workingFile(6));
  EXPECT_EQ(cell(0, 0), QStringLiteral("первый"));
  // "ОТКРЫТЬ" without a saved file while the sample shows keeps the sample.
  click("BitBtn1");
  click("BitBtn5");
  EXPECT_EQ(messages(), QStringList{QStringLiteral("ПРИМЕР 1:06 еще не сохранялся.")});
  EXPECT_EQ(examples::viewerState[0], 1);
  EXPECT_TRUE(ole()->Active());
}

TEST_F(Examples, TheSheetToggleAndTheTextArea) {
  choose(7);
  click("BitBtn4");
  click("SpeedButton4");
  EXPECT_TRUE(toggleDown());
  EXPECT_EQ(toggleCaption(), QStringLiteral("ПОКАЗАТЬ ЛИСТ"));
  EXPECT_EQ(reg::Form12->ActiveControl(), at(reg::Form12, "RichEdit1"));
  EXPECT_FALSE(ole()->Active());
  click("RichEdit1");  // the sheet is hidden: the text keeps the focus
  EXPECT_EQ(reg::Form12->ActiveControl(), at(reg::Form12, "RichEdit1"));
  ole()->SetFocus();  // a click into the hidden sheet
  EXPECT_FALSE(toggleDown());
  EXPECT_EQ(toggleCaption(), QStringLiteral("СПРЯТАТЬ ЛИСТ"));
  click("RichEdit1");  // the sheet shows: the focus goes straight back
  EXPECT_EQ(reg::Form12->ActiveControl(), ole());
  click("SpeedButton4");
  click("BitBtn4");  // any button resets the toggle
  EXPECT_FALSE(toggleDown());
  EXPECT_EQ(toggleCaption(), QStringLiteral("СПРЯТАТЬ ЛИСТ"));
}

TEST_F(Examples, PicturesOpenAndCloseWithTheViewer) {
  choose(5);
  click("SpeedButton2");
  ASSERT_TRUE(reg::AboutBox1->Visible());
  EXPECT_EQ(reg::AboutBox1->Caption(), QStringLiteral(" Аргументы функции ЕЧЁТН"));
  EXPECT_EQ(QSize(reg::AboutBox1->Width(), reg::AboutBox1->Height()), QSize(515, 284));
  EXPECT_EQ(at(reg::AboutBox1, "Image1")->size(), QSize(477, 220));
  choose(20);
  EXPECT_FALSE(reg::AboutBox1->Visible());
  click("SpeedButton5");
  ASSERT_TRUE(reg::AboutBox2->Visible());
  EXPECT_EQ(reg::AboutBox2->Caption(), QStringLiteral(" Вид выполненного примера 2:10"));
  EXPECT_EQ(at(reg::AboutBox2, "Image1")->size(), QSize(377, 290));
  click("SpeedButton2");
  EXPECT_EQ(at(reg::AboutBox1, "Image1")->size(), QSize(546 - 37, 284 - 64));
  viewer()->SpeedButton3Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_FALSE(reg::AboutBox2->Visible());
}

TEST_F(Examples, FailedWritesKeepThePupilsFiles) {
  choose(9);
  click("BitBtn4");
  type(0, 0, QStringLiteral("42"));
  click("BitBtn13");
  EXPECT_EQ(messages(), QStringList{QStringLiteral("Текущий ПРИМЕР сохранен на диске.")});
  const QByteArray saved = vcl::readFile(examples::savedFile(9));

  // A link in place of the saved file: refused, the message says so, nothing outside touched.
  const QString outside = content->root() + QStringLiteral("/outside");
  content->write(QStringLiteral("outside"), "keep");
  QFile::remove(slashes(examples::savedFile(9)));
  ASSERT_EQ(::symlink(outside.toUtf8().constData(), slashes(examples::savedFile(9)).toUtf8().constData()), 0);
  type(0, 0, QStringLiteral("43"));
  click("BitBtn13");
  EXPECT_EQ(messages(), QStringList{QStringLiteral("Ошибка при сохранении ПРИМЕРА.")});
  EXPECT_EQ(vcl::readFile(QStringLiteral("outside")), QByteArray("keep"));
  EXPECT_EQ(reg::Form12->ActiveControl(), ole());
  QFile::remove(slashes(examples::savedFile(9)));
  content->write(slashes(examples::savedFile(9)), saved);

  // A folder in place of the working file: the hide reports and stops
  // before emptying the container; the next load replaces the object.
  QDir().mkpath(slashes(examples::workingFile(9)));
  viewer()->SpeedButton3Click();
  const QStringList boxes = messages();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Cannot create file"))) << boxes[0].toStdString();
  EXPECT_FALSE(ole()->isEmpty());
  QDir().rmdir(slashes(examples::workingFile(9)));
}

TEST_F(Examples, MissingAndDamagedFiles) {
  // A damaged sample: the container is left enabled and empty, the sample flag set.
  content->write(slashes(examples::sampleFile(12)), "not a workbook");
  choose(12);
  click("BitBtn1");
  const QStringList damaged = messages();
  EXPECT_EQ(damaged.size(), 1) << damaged.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(ole()->isEmpty());
  EXPECT_TRUE(ole()->isEnabled());
  EXPECT_EQ(examples::viewerState[0], 1);
  // A missing article: the texts change, the old text stays, the sheet is not reloaded.
  choose(13);
  click("BitBtn4");
  viewer()->SpeedButton3Click();
  QFile::remove(slashes(examples::articleFile(13)));
  at<vcl::TPanel>(reg::Form1234, examples::row(13).panel)->Click();
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(at<vcl::TPanel>(reg::Form12, "Panel10")->Caption(), QStringLiteral("ПРИМЕР 2:03 ФУНКЦИЯ \"ФАКТР\""));
  EXPECT_TRUE(ole()->isEmpty());
  // A missing blank workbook: "СОЗДАТЬ" leaves the container enabled and empty.
  // Leaving it: the working flag is 1 but nothing was reloaded, so the hide's
  // save is refused and the working file stays as it was.
  const QByteArray working = vcl::readFile(examples::workingFile(13));
  choose(14);
  EXPECT_EQ(messages(), QStringList{QStringLiteral("Operation not allowed on an empty OLE container.")});
  EXPECT_EQ(vcl::readFile(examples::workingFile(13)), working);
  QFile::rename(QStringLiteral("doc/prim/oper000"), QStringLiteral("doc/prim/oper000.away"));
  click("BitBtn4");
  EXPECT_EQ(messages().size(), 1);
  EXPECT_TRUE(ole()->isEmpty());
  EXPECT_EQ(examples::viewerState[14], 1);
  QFile::rename(QStringLiteral("doc/prim/oper000.away"), QStringLiteral("doc/prim/oper000"));
}

// Last: the program's end while the viewer shows the pupil's workbook stores it.
TEST_F(Examples, TheEndOfTheProgramStoresTheWorkingWorkbook) {
  choose(30);
  click("BitBtn4");
  type(2, 2, QStringLiteral("до выхода"));
  reg::Form1->Close();
  EXPECT_TRUE(vcl::app().terminated());
  auto book = sheet::book::Document::blank();
  ole()->SetEnabled(true);
  ole()->LoadFromFile(examples::workingFile(30));
  EXPECT_EQ(cell(2, 2), QStringLiteral("до выхода"));
}

}  // namespace
