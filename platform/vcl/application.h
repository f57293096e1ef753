#pragma once
// The application object: title, the registry of forms by name, the main form,
// the active form, the default error report and the guard that every event
// handler runs in.
#include "platform/vcl/dialogs.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {

class TForm;

class Application {
 public:
  static Application& instance();

  QString Title;

  // Forms register themselves in creation order.
  void registerForm(TForm* form);
  void unregisterForm(TForm* form);
  const std::vector<TForm*>& forms() const { return forms_; }
  TForm* findForm(const QString& name) const;
  // The main form: its close ends the program (the first window created).
  TForm* MainForm() const { return mainForm_; }
  void setMainForm(TForm* form) { mainForm_ = form; }

  // The message-box service; QtDialogs unless replaced.
  Dialogs& dialogs() { return *dialogs_; }
  void setDialogs(std::unique_ptr<Dialogs> dialogs) { dialogs_ = std::move(dialogs); }

  // The default error report: an error box captioned with the title; a full
  // stop is appended when the message's last character sorts after ".".
  void ShowException(const QString& message);

  // Runs a handler; an EError (or any std::exception) ends it and is reported.
  // Returns false when the handler failed.
  bool guard(const std::function<void()>& handler);

  // The active form. With window-manager emulation (driver, tests) showing a
  // form activates it and hiding the active form leaves none active; without
  // it the system's activation events decide.
  TForm* activeForm() const { return active_; }
  void setActiveForm(TForm* form);
  bool emulatesWindowManager() const { return emulateWm_; }
  void setEmulateWindowManager(bool on) { emulateWm_ = on; }

  // The main form's close ends the program.
  void Terminate();
  bool terminated() const { return terminated_; }
  void setTerminateHook(std::function<void()> hook) { terminateHook_ = std::move(hook); }

  // Forgets every form (tests build the windows more than once).
  void reset();

 private:
  Application();
  std::vector<TForm*> forms_;
  std::unique_ptr<Dialogs> dialogs_;
  TForm* active_ = nullptr;
  TForm* mainForm_ = nullptr;
  bool emulateWm_ = false;
  bool terminated_ = false;
  std::function<void()> terminateHook_;
};

inline Application& app() { return Application::instance(); }

// The platform's question box: MessageDlg(text, mtConfirmation, [mbYes, mbNo], 0).
int MessageDlgConfirm(const QString& text);
// The platform's plain message box (ShowMessage), captioned with the title.
void ShowMessage(const QString& text);

}  // namespace vcl
