// The two article windows on one class: the macros window with its own
// articles, six picture buttons and swapped colours, and its register kept
// apart from the environment window's.
#include "platform/vcl/controls.h"
#include "sections/environment/environment_window.h"
#include "sections/macros/macros_window.h"
#include "tests/support/course_windows.h"

#include <gtest/gtest.h>

namespace {

using course_windows::slashes;

class Macros : public course_windows::WindowsTest {
 protected:
  void SetUp() override {
    dialogs->take();
    reg::AboutBox1->SetVisible(false);
    reg::Form38->SetVisible(true);
  }
  void TearDown() override { reg::Form38->SetVisible(false); }
  static QWidget* at(const char* name) { return reg::Form38->control<QWidget>(QString::fromUtf8(name)); }
  static vcl::TPanel* panel(const char* name) { return reg::Form38->control<vcl::TPanel>(QString::fromUtf8(name)); }
  static QString text() {
    return reg::Form38->control<vcl::TRichEdit>(QStringLiteral("RichEdit1"))->Text().trimmed();
  }
  static bool shown(const char* name) { return at(name)->isVisibleTo(reg::Form38); }
};

constexpr const char* kButtons[] = {"Panel21", "Panel22", "Panel23", "Panel24", "Panel25", "Panel26"};

// First, while nothing is chosen: the state creation leaves.
TEST_F(Macros, A_CreationLeavesTheWelcomeText) {
  EXPECT_EQ(text(), QStringLiteral("doc\\topic\\logo.rtf"));
  EXPECT_EQ(panel("Panel9")->Caption(), QStringLiteral("НАЗВАНИЕ СТАТЬИ"));
  EXPECT_TRUE(shown("Image1"));
  for (const char* button : kButtons) EXPECT_FALSE(shown(button)) << button;
  for (const common::ArticleRow& row : macros::articles()) EXPECT_EQ(panel(row.panel)->Color(), 1795367);
  EXPECT_TRUE(macros::macrosRegister.indexesSet().empty());
  // A picture button with no article chosen does nothing.
  panel("Panel21")->Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
}

TEST_F(Macros, EveryArticleAndItsPictures) {
  for (int k = 1; k <= 5; ++k) {
    const common::ArticleRow& row = macros::articles()[k - 1];
    SCOPED_TRACE(row.panel);
    reg::AboutBox1->SetVisible(true);
    panel(row.panel)->Click();
    EXPECT_FALSE(reg::AboutBox1->Visible());
    EXPECT_EQ(macros::macrosRegister.indexesSet(), std::vector<int>{k});
    for (const common::ArticleRow& other : macros::articles())
      EXPECT_EQ(panel(other.panel)->Color(), &other == &row ? 8421504 : 1795367);
    EXPECT_EQ(panel("Panel9")->Caption(), QString::fromUtf8(row.title));
    EXPECT_EQ(shown("Image1"), !row.pictures);
    for (const char* button : kButtons) EXPECT_EQ(shown(button), row.pictures);
    EXPECT_EQ(text(), QString::fromUtf8(row.file));
    EXPECT_EQ(reg::Form38->ActiveControl(), at("RichEdit1"));
    if (!row.pictures) continue;
    for (int j = 1; j <= 6; ++j) {
      panel(kButtons[j - 1])->Click();
      ASSERT_TRUE(reg::AboutBox1->Visible());
      const QString caption = reg::AboutBox1->Caption();
      EXPECT_TRUE(caption.startsWith(QStringLiteral("РИСУНОК %1.").arg(j)) && caption[10] != u' ') << caption.toStdString();
      auto* image = reg::AboutBox1->control<vcl::TImage>(QStringLiteral("Image1"));
      EXPECT_EQ(image->Picture(), QStringLiteral("doc\\topic\\sprav\\picture\\pic%1%2.bmp").arg(k).arg(j, 2, 10, QLatin1Char('0')));
      EXPECT_EQ(image->size(), QSize(reg::AboutBox1->Width() - 37, reg::AboutBox1->Height() - 64));
    }
  }
  EXPECT_TRUE(dialogs->take().empty());
}

TEST_F(Macros, ArticleFourPicturesFourAndFive) {
  panel("Panel14")->Click();
  for (const auto& [button, file] : {std::pair{"Panel24", "pic404.bmp"}, std::pair{"Panel25", "pic405.bmp"}}) {
    panel(button)->Click();
    EXPECT_EQ(QSize(reg::AboutBox1->Width(), reg::AboutBox1->Height()), QSize(440, 427));
    EXPECT_TRUE(reg::AboutBox1->control<vcl::TImage>(QStringLiteral("Image1"))->Picture().endsWith(QLatin1String(file)));
  }
  EXPECT_EQ(reg::AboutBox1->Caption(), QStringLiteral("РИСУНОК 5.Окно \"Макрос\""));
}

TEST_F(Macros, TheTwoRegistersAreIndependent) {
  panel("Panel13")->Click();
  reg::Form38->SetVisible(false);
  reg::Form36->SetVisible(true);
  reg::Form36->control<vcl::TPanel>(QStringLiteral("Panel15"))->Click();
  EXPECT_EQ(environment::environmentRegister.indexesSet(), std::vector<int>{5});
  EXPECT_EQ(macros::macrosRegister.indexesSet(), std::vector<int>{3});
  reg::Form36->SetVisible(false);
  reg::Form38->SetVisible(true);
  panel("Panel12")->Click();
  EXPECT_EQ(environment::environmentRegister.indexesSet(), std::vector<int>{5});
  EXPECT_EQ(reg::Form36->control<vcl::TPanel>(QStringLiteral("Panel9"))->Caption(),
            QStringLiteral("СПИСОК ОСНОВНЫХ ПОНЯТИЙ ТАБЛИЧНОГО ПРОЦЕССОРА EXCEL 2007"));
}

TEST_F(Macros, AMissingArticleOrBitmap) {
  panel("Panel12")->Click();
  reg::Form38->SetActiveControl(at("Panel9"));
  QFile::remove(QStringLiteral("doc/topic/sprav/spr04.rtf"));
  panel("Panel14")->Click();
  EXPECT_EQ(macros::macrosRegister.indexesSet(), std::vector<int>{4});
  EXPECT_EQ(panel("Panel14")->Color(), 8421504);
  EXPECT_EQ(panel("Panel9")->Caption(), QStringLiteral("СОЗДАНИЕ МАКРОСОВ С ПОМОЩЬЮ МАКРОРЕКОРДЕРА EXCEL 2007"));
  EXPECT_EQ(text(), QStringLiteral("doc\\topic\\sprav\\spr02.rtf"));
  EXPECT_EQ(reg::Form38->ActiveControl(), at("Panel9"));
  EXPECT_EQ(dialogs->take().size(), 1u);

  QFile::remove(QStringLiteral("doc/topic/sprav/picture/pic403.bmp"));
  panel("Panel23")->Click();
  EXPECT_FALSE(reg::AboutBox1->Visible());
  EXPECT_EQ(reg::AboutBox1->Caption(), QStringLiteral("РИСУНОК 3.Вкладка \"Вид\". Группа \"Показать или скрыть\""));
  EXPECT_EQ(dialogs->take().size(), 1u);
}

}  // namespace
