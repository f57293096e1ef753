#include "platform/vcl/application.h"

#include "platform/vcl/errors.h"
#include "platform/vcl/form.h"

#include <QCoreApplication>

namespace vcl {

Application& Application::instance() {
  static Application application;
  return application;
}

Application::Application() : dialogs_(std::make_unique<QtDialogs>()) {}

void Application::registerForm(TForm* form) { forms_.push_back(form); }

void Application::unregisterForm(TForm* form) {
  std::erase(forms_, form);
  if (active_ == form) active_ = nullptr;
  if (mainForm_ == form) mainForm_ = nullptr;
}

TForm* Application::findForm(const QString& name) const {
  for (TForm* form : forms_)
    if (form->objectName() == name) return form;
  return nullptr;
}

void Application::ShowException(const QString& message) {
  QString text = message;
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) text += QLatin1Char('.');
  dialogs_->error(Title, text);
}

bool Application::guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const EError& e) {
    ShowException(e.message());
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  }
  return false;
}

void Application::setActiveForm(TForm* form) {
  if (form == active_) return;
  TForm* old = active_;
  active_ = form;
  if (old) old->fireDeactivate();
  // A deactivation handler may have moved the activation on (the About window
  // hides itself); only the form still meant to be active gets its activation.
  if (form && active_ == form) form->fireActivate();
}

void Application::Terminate() {
  if (terminated_) return;
  terminated_ = true;
  // The windows go as on any way out: each one shown is hidden, so its hide
  // handler runs (the example viewer stores the pupil's working workbook).
  const std::vector<TForm*> forms = forms_;
  for (TForm* form : forms)
    if (form->Visible()) form->SetVisible(false);
  if (terminateHook_) {
    terminateHook_();
    return;
  }
  // Not quit(): that asks every window to close and gives up when one
  // refuses; the program ends here whatever is on the screen.
  if (QCoreApplication::instance()) QCoreApplication::exit(0);
}

void Application::reset() {
  forms_.clear();
  active_ = nullptr;
  mainForm_ = nullptr;
  terminated_ = false;
}

int MessageDlgConfirm(const QString& text) {
  return app().dialogs().confirm(QStringLiteral("Confirm"), text);
}

void ShowMessage(const QString& text) { app().dialogs().info(app().Title, text); }

}  // namespace vcl
