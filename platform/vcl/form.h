#pragma once
// A form: one top-level window with an optional section menu over a client
// area of designed size. Properties and events keep the meanings the windows
// rely on: setting Visible runs the show or hide handler synchronously, each
// handler guarded on its own; Close runs the close handler and then ends the
// program (the main form) or hides the form.
#include "platform/vcl/colors.h"

#include <QToolBar>
#include <QWidget>
#include <functional>

namespace vcl {

enum class TWindowState { wsNormal, wsMinimized };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TBorderStyle { bsSingle, bsToolWindow };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

class TButton;

struct FormDesign {
  const char* caption;
  int clientWidth;
  int clientHeight;
  TBorderStyle border;
  TPosition position;
  TColor color;
  const char* fontFamily;
  int fontHeight;  // pixels; negative means character height, as designs store it
  bool menu;       // the section menu sits above the client area
  bool minimizeBox;
};

class TForm : public QWidget {
  Q_OBJECT
 public:
  TForm(const QString& name, const FormDesign& design);
  ~TForm() override;

  // The parent of every control; client coordinates as the designs give them.
  QWidget* client() const { return client_; }
  // The section menu: a bar of items with their 32 x 32 pictures and captions.
  QToolBar* menu() const { return menu_; }

  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString& caption) { setWindowTitle(caption); }

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show();  // made visible and brought to the front
  void Hide() { SetVisible(false); }
  void Close();

  // Outer size and place, frame and caption bar included.
  int Width() const;
  int Height() const;
  void SetWidth(int width);
  void SetHeight(int height);
  int Left() const { return x(); }
  int Top() const { return y(); }

  TWindowState WindowState() const { return state_; }
  void SetWindowState(TWindowState state);
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
  TFormStyle FormStyle() const { return style_; }
  void SetFormStyle(TFormStyle style);
  QWidget* ActiveControl() const { return activeControl_; }
  void SetActiveControl(QWidget* control);
  TColor Color() const { return color_; }
  int FontHeight() const { return fontHeight_; }  // as designed
  TBorderStyle BorderStyle() const { return border_; }

  // A key press in the window: Enter presses the default button.
  void pressKey(int key);
  void setDefaultButton(TButton* button) { defaultButton_ = button; }

  std::function<void()> OnShow, OnHide, OnActivate, OnDeactivate, OnClose;

  void fireActivate();
  void fireDeactivate();

  // The control of that name; a name the design lacks is a fault of the
  // program, not of the content, and stops it at once.
  template <class T>
  T* control(const QString& name) const {
    T* found = findChild<T*>(name);
    if (!found) missingControl(name);
    return found;
  }
  // The control of that name, or nullptr when the design has none.
  template <class T>
  T* findControl(const QString& name) const {
    return findChild<T*>(name);
  }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void activate();
  [[noreturn]] void missingControl(const QString& name) const;
  void place();
  int frameX() const;
  int frameY() const;

  QWidget* client_ = nullptr;
  QToolBar* menu_ = nullptr;
  bool visible_ = false;
  bool placed_ = false;  // a screen-centred window is placed at its first show only
  TWindowState state_ = TWindowState::wsNormal;
  TFormStyle style_ = TFormStyle::fsNormal;
  TBorderStyle border_;
  TPosition position_;
  TColor color_;
  int fontHeight_;
  QWidget* activeControl_ = nullptr;
  TButton* defaultButton_ = nullptr;
};

}  // namespace vcl
