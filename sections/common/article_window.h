#pragma once
// An article window: a column of five article panels, a title band, a text
// area, picture buttons over a frame and a launcher button. The environment
// window and the macros window are its two instances; what differs between
// them (captions, colours, the number of picture buttons) is data.
#include "chrome/main_window.h"
#include "chrome/selection_register.h"
#include "viewers/picture_window.h"

#include <span>

namespace common {

struct ArticleRow {
  const char* panel;    // Panel11 .. Panel15
  const char* caption;  // the panel's caption
  const char* title;    // shown in Panel9
  bool pictures;        // picture buttons shown, or Image1 instead
  const char* file;
};

struct ArticleIllustration {
  int button;   // 1..N in picture-button order
  int article;  // an article with pictures
  viewers::IllustrationRow row;
};

using ArticleRegister = SelectionRegister<5, 1>;

struct ArticleWindowLayout {
  std::span<const vcl::ControlDesign> design;  // the controls between the bands
  std::span<const ArticleRow> articles;
  std::span<const char* const> pictureButtons;
  std::span<const ArticleIllustration> illustrations;
  vcl::TColor panelColor;   // an article panel not chosen
  vcl::TColor chosenColor;  // the chosen one
  const char* launcher;     // the button that starts the spreadsheet
  int launcherSlot;
};

class ArticleWindow : public chrome::ChromeForm {
  Q_OBJECT
 public:
  ArticleWindow(const char* name, const ArticleWindowLayout& layout, ArticleRegister& articles);
  // The register cleared, Image1 shown, the home icon, the welcome text, Panel1 active.
  void FormCreate() override;
  // Panel11Click .. Panel15Click: article 1..5.
  void showArticle(int article);
  // The picture buttons: illustration j of the first chosen article among those with pictures.
  void showIllustration(int button);
  void BitBtn1Click();

 private:
  const ArticleWindowLayout& layout_;
  ArticleRegister& register_;
};

}  // namespace common
