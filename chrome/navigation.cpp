#include "chrome/navigation.h"

#include "chrome/registry.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menu.h"

#include <QThread>

namespace chrome {

namespace {
constexpr int kLeavePauseMs = 50;
const QString kExitQuestion = QStringLiteral("Вы хотите выйти из программы?");
}  // namespace

void leaveStartWindow(vcl::TForm* target) {
  reg::Form1->SetWindowState(vcl::TWindowState::wsMinimized);
  reg::Form1->SetEnabled(false);
  QThread::msleep(kLeavePauseMs);
  if (target == reg::Form2 || target == reg::Form12345) target->Show();
  else target->SetVisible(true);
}

void closePictureWindows(const ChromeForm* from) {
  if (from->layout().picturesToClose >= 1) reg::AboutBox1->Close();
  if (from->layout().picturesToClose >= 2) reg::AboutBox2->Close();
}

void switchWindows(ChromeForm* from, vcl::TForm* target) {
  closePictureWindows(from);
  from->SetVisible(false);
  target->SetVisible(true);
}

void goHome(ChromeForm* from) {
  closePictureWindows(from);
  if (from == reg::Form2) from->Hide();
  else from->SetVisible(false);
  reg::Form1->SetEnabled(true);
  reg::Form1->SetWindowState(vcl::TWindowState::wsNormal);
}

void exitConfirmation(ChromeForm* from) {
  if (from->PlayExitCue) from->PlayExitCue();
  if (vcl::MessageDlgConfirm(kExitQuestion) == vcl::mrYes) reg::Form1->Close();
}

void restackStartWindow() {
  reg::Form1->SetFormStyle(vcl::TFormStyle::fsStayOnTop);
  reg::Form1->SetFormStyle(vcl::TFormStyle::fsNormal);
}

void wireNavigation(ChromeForm* form) {
  const MainWindowRow& row = form->layout();
  // The registry reference is not set yet while the window is being built.
  const bool start = form->isStartWindow();
  for (const SectionItem& item : sectionItems()) {
    if (row.disabledItem && qstrcmp(row.disabledItem, item.item) == 0) continue;
    vcl::TForm** target = item.target;
    vcl::onMenuClick(form, QString::fromUtf8(item.item), [form, target, start] {
      if (start) leaveStartWindow(*target);
      else switchWindows(form, *target);
    });
  }
  auto* footer = form->control<vcl::TSpeedButton>(QString::fromUtf8(row.footerButton));
  switch (row.footer) {
    case Footer::Mode:
      footer->OnClick = [form, start] {
        if (start) leaveStartWindow(reg::Form2);
        else switchWindows(form, reg::Form2);
      };
      break;
    case Footer::Home:
      footer->OnClick = [form] { goHome(form); };
      break;
    case Footer::Back:
      footer->OnClick = [form] { form->SpeedButton3Click(); };
      break;
  }
  if (!start) form->control<vcl::TImage>(QStringLiteral("Image2"))->OnClick = [form] { goHome(form); };
  vcl::onMenuClick(form, QString::fromUtf8(row.aboutItem), [] { reg::AboutBox->SetVisible(true); });
  vcl::onMenuClick(form, QString::fromUtf8(row.exitItem), [form] { exitConfirmation(form); });
}

}  // namespace chrome
