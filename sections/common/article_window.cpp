#include "sections/common/article_window.h"

#include "chrome/cues.h"
#include "chrome/registry.h"
#include "viewers/excel_launcher.h"

namespace common {

ArticleWindow::ArticleWindow(const char* name, const ArticleWindowLayout& layout, ArticleRegister& articles)
    : chrome::ChromeForm(chrome::row(name)), layout_(layout), register_(articles) {
  vcl::build(this, layout.design);
  for (int k = 1; k <= int(layout.articles.size()); ++k)
    control<vcl::TPanel>(QString::fromUtf8(layout.articles[k - 1].panel))->OnClick = [this, k] { showArticle(k); };
  for (int j = 1; j <= int(layout.pictureButtons.size()); ++j)
    control<vcl::TPanel>(QString::fromUtf8(layout.pictureButtons[j - 1]))->OnClick = [this, j] { showIllustration(j); };
  control<vcl::TBitBtn>(QString::fromUtf8(layout.launcher))->OnClick = [this] { BitBtn1Click(); };
}

void ArticleWindow::FormCreate() {
  register_.clear();
  control<QWidget>(QStringLiteral("Image1"))->setVisible(true);
  loadHomeIcon();
  control<vcl::TRichEdit>(QStringLiteral("RichEdit1"))->LoadFromFile(QStringLiteral("doc\\topic\\logo.rtf"));
  activatePanel1();
}

void ArticleWindow::showArticle(int article) {
  const ArticleRow& row = layout_.articles[article - 1];
  reg::AboutBox1->Close();
  chrome::cuePlayer(this, "MediaPlayer1")->Play();
  register_.choose(article);
  for (const ArticleRow& other : layout_.articles)
    control<vcl::TPanel>(QString::fromUtf8(other.panel))
        ->SetColor(&other == &row ? layout_.chosenColor : layout_.panelColor);
  control<vcl::TPanel>(QStringLiteral("Panel9"))->SetCaption(QString::fromUtf8(row.title));
  control<QWidget>(QStringLiteral("Image1"))->setVisible(!row.pictures);
  for (const char* button : layout_.pictureButtons) control<QWidget>(QString::fromUtf8(button))->setVisible(row.pictures);
  auto* text = control<vcl::TRichEdit>(QStringLiteral("RichEdit1"));
  text->LoadFromFile(QString::fromUtf8(row.file));
  SetActiveControl(text);
}

void ArticleWindow::showIllustration(int button) {
  // The articles with pictures in their order; the first chosen one picks the row.
  for (int article = 1; article <= int(layout_.articles.size()); ++article) {
    if (!layout_.articles[article - 1].pictures || register_[article] != 1) continue;
    for (const ArticleIllustration& row : layout_.illustrations)
      if (row.button == button && row.article == article) viewers::showIllustration(reg::AboutBox1, row.row);
    return;
  }
}

void ArticleWindow::BitBtn1Click() { viewers::launchExcel(layout_.launcherSlot); }

}  // namespace common
