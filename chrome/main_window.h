#pragma once
// The eleven main windows share one chrome: header band with the page title and
// the home image, footer band with its button, side strips, the section menu and,
// in the windows with sound cues, two hidden activation buttons. One table row
// per window holds what differs.
#include "platform/vcl/design.h"
#include "platform/vcl/form.h"

#include <functional>
#include <span>

namespace chrome {

enum class Footer { Mode, Home, Back };

struct MainWindowRow {
  const char* name;
  const char* caption;
  const char* pageTitle;
  int titleLeft;               // page title's left edge in the header
  Footer footer;
  const char* footerButton;    // SpeedButton2 or SpeedButton3
  const char* footerCaption;
  const char* disabledItem;    // the window's own section item, or nullptr
  bool sound;                  // activation buttons and the exit cue
  int picturesToClose;         // 0, 1 (picture window) or 2 (then the second one)
  const char* aboutItem;       // N9 or N10
  const char* exitItem;        // N10 or N11
  vcl::TColor productColor;
  int homeTop;
  const char* footerPanel;     // Panel2 or Panel5
  const char* leftStrip;
  const char* rightStrip;
  const char* fontFamily;
  int fontHeight;
};

// The row of a main window; a name without a row stops the program (a fault
// of the program, found at start-up).
const MainWindowRow& row(const char* name);

// A main window: the chrome of its row, with its navigation, cues and events
// bound once. Windows override the handlers that do more than the chrome's.
class ChromeForm : public vcl::TForm {
  Q_OBJECT
 public:
  explicit ChromeForm(const MainWindowRow& row);
  const MainWindowRow& layout() const { return row_; }
  bool isStartWindow() const;
  // The create handler: the home icon into Image2, then Panel1 the active
  // control. Windows with start-up work of their own override it.
  virtual void FormCreate();
  // The show handler: the start-window restack (the start window has none).
  virtual void FormShow();
  // The hide handler: none unless a window has one.
  virtual void FormHide() {}
  // The readers' back button in the footer.
  virtual void SpeedButton3Click() {}
  void loadHomeIcon();
  void activatePanel1();
  // The window's exit cue, set by its sound wiring; empty when it has none.
  std::function<void()> PlayExitCue;
  // Hidden activation buttons' handlers (sound cue wiring).
  std::function<void()> Button1Click, Button2Click;

 private:
  const MainWindowRow& row_;
};

// Section menu targets, in menu order.
struct SectionItem {
  const char* item;
  const char* caption;
  const char* picture;
  vcl::TForm** target;
};
std::span<const SectionItem> sectionItems();

}  // namespace chrome
