#include "platform/vcl/form.h"

#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace vcl {

namespace {
// The frame the designs' outer sizes include: a fixed single border with a
// caption bar, or a tool window's thinner caption bar.
constexpr int kBorder = 3;
constexpr int kCaption = 19;
constexpr int kToolCaption = 17;
constexpr int kMenuHeight = 40;  // menu items carry 32 x 32 pictures
}  // namespace

TForm::TForm(const QString& name, const FormDesign& design)
    : border_(design.border), position_(design.position), color_(design.color), fontHeight_(design.fontHeight) {
  setObjectName(name);
  setWindowTitle(QString::fromUtf8(design.caption));
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
  if (design.border == TBorderStyle::bsToolWindow) flags |= Qt::Tool;
  if (design.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  setWindowFlags(flags);
  QFont font(QString::fromUtf8(design.fontFamily));
  font.setPixelSize(std::abs(design.fontHeight));
  setFont(font);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, toQColor(design.color));
  setPalette(pal);

  int top = 0;
  if (design.menu) {
    menu_ = new QToolBar(this);
    menu_->setObjectName(QStringLiteral("MainMenu1"));
    menu_->setMovable(false);
    menu_->setFloatable(false);
    menu_->setIconSize(QSize(32, 32));
    menu_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    menu_->setContentsMargins(0, 0, 0, 0);
    menu_->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; margin: 0px; border: none; }"
                                        " QToolButton { padding: 0px; margin: 0px; font-family: 'Liberation Sans'; font-size: 11px; }"));
    menu_->setGeometry(0, 0, design.clientWidth, kMenuHeight);
    top = kMenuHeight;
  }
  client_ = new QWidget(this);
  client_->setObjectName(name + QStringLiteral("_client"));
  client_->setGeometry(0, top, design.clientWidth, design.clientHeight);
  setFixedSize(design.clientWidth, design.clientHeight + top);
  if (position_ == TPosition::poDesigned) move(0, 0);
  app().registerForm(this);
}

TForm::~TForm() { app().unregisterForm(this); }

int TForm::frameX() const { return 2 * kBorder; }
int TForm::frameY() const {
  return 2 * kBorder + (border_ == TBorderStyle::bsToolWindow ? kToolCaption : kCaption);
}

int TForm::Width() const { return width() + frameX(); }
int TForm::Height() const { return height() + frameY(); }

void TForm::SetWidth(int w) {
  const int inner = std::max(1, w - frameX());
  setFixedWidth(inner);
  if (client_ && !menu_) client_->resize(inner, client_->height());
}

void TForm::SetHeight(int h) {
  const int inner = std::max(1, h - frameY());
  setFixedHeight(inner);
  if (client_ && !menu_) client_->resize(client_->width(), inner);
}

void TForm::missingControl(const QString& name) const {
  qFatal("%s has no control named %s", qPrintable(objectName()), qPrintable(name));
}

void TForm::place() {
  // A window centred over the main window covers it exactly when both have
  // the same size: their frames are alike, so the frames are aligned rather
  // than the client areas (a frame's top-left is what move() sets).
  TForm* main = app().MainForm();
  if (position_ == TPosition::poOwnerFormCenter && main && main != this) {
    const QSize difference = main->geometry().size() - size();
    move(main->frameGeometry().topLeft() + QPoint(difference.width() / 2, difference.height() / 2));
    return;
  }
  if (placed_) return;
  placed_ = true;
  if (position_ == TPosition::poDesigned) return;
  const QRect area = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 1024, 768);
  QRect frame(0, 0, width(), height());
  frame.moveCenter(area.center());
  move(frame.topLeft());
}

void TForm::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) {
    place();
    if (state_ == TWindowState::wsMinimized) QWidget::showMinimized();
    else QWidget::show();
    if (OnShow) app().guard(OnShow);
    if (visible_) activate();
  } else {
    QWidget::hide();
    if (OnHide) app().guard(OnHide);
    if (app().emulatesWindowManager() && app().activeForm() == this) app().setActiveForm(nullptr);
  }
}

void TForm::activate() {
  // A window shown by a handler becomes the active window, as the sound cues
  // and the About window rely on: the window manager is asked for it on a
  // real display, and the emulation decides at once in the driver and tests.
  if (app().emulatesWindowManager()) {
    app().setActiveForm(this);
    return;
  }
  if (state_ == TWindowState::wsMinimized) return;
  raise();
  activateWindow();
}

void TForm::Show() {
  SetVisible(true);
  raise();
}

void TForm::Close() {
  if (OnClose) app().guard(OnClose);
  if (app().MainForm() == this) {
    app().Terminate();
    return;
  }
  SetVisible(false);
}

void TForm::SetWindowState(TWindowState state) {
  if (state == state_) return;
  state_ = state;
  if (!visible_) return;
  if (state == TWindowState::wsMinimized) {
    QWidget::showMinimized();
  } else {
    QWidget::showNormal();
    activate();
  }
}

void TForm::SetFormStyle(TFormStyle style) {
  // The always-on-top layer only restacks the window: raise it while it is
  // shown in the normal state, without activating or moving it.
  style_ = style;
  if (style == TFormStyle::fsStayOnTop && visible_ && state_ == TWindowState::wsNormal) raise();
}

void TForm::SetActiveControl(QWidget* control) {
  activeControl_ = control;
  if (control && visible_) control->setFocus(Qt::OtherFocusReason);
}

void TForm::pressKey(int key) {
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton_) defaultButton_->Click();
}

void TForm::fireActivate() {
  if (OnActivate) app().guard(OnActivate);
}

void TForm::fireDeactivate() {
  if (OnDeactivate) app().guard(OnDeactivate);
}

void TForm::closeEvent(QCloseEvent* event) {
  // On the way out every window may go; otherwise the close box runs Close,
  // which hides the window or ends the program.
  if (app().terminated()) {
    event->accept();
    return;
  }
  event->ignore();
  Close();
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !app().emulatesWindowManager() && visible_) {
    if (isActiveWindow()) app().setActiveForm(this);
    else if (app().activeForm() == this) app().setActiveForm(nullptr);
  }
  if (event->type() == QEvent::WindowStateChange && visible_) {
    // The pupil minimised or restored the window with its own buttons.
    state_ = (windowState() & Qt::WindowMinimized) ? TWindowState::wsMinimized : TWindowState::wsNormal;
  }
}

void TForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    pressKey(event->key());
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vcl
