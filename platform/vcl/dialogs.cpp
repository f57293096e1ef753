#include "platform/vcl/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace vcl {

void QtDialogs::error(const QString& caption, const QString& text) {
  QMessageBox::critical(nullptr, caption, text);
}

void QtDialogs::info(const QString& caption, const QString& text) {
  QMessageBox::information(nullptr, caption, text);
}

int QtDialogs::confirm(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Question, caption, text);
  QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  box.setDefaultButton(yes);  // the platform's question box answers Yes to Enter
  box.exec();
  return box.clickedButton() == yes ? mrYes : mrNo;
}

void RecordingDialogs::error(const QString& caption, const QString& text) {
  boxes_.push_back({BoxKind::Error, caption, text});
}

void RecordingDialogs::info(const QString& caption, const QString& text) {
  boxes_.push_back({BoxKind::Info, caption, text});
}

int RecordingDialogs::confirm(const QString& caption, const QString& text) {
  boxes_.push_back({BoxKind::Confirm, caption, text});
  if (answers_.empty()) return mrNo;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::vector<RecordingDialogs::Box> RecordingDialogs::take() {
  std::vector<Box> result;
  result.swap(boxes_);
  return result;
}

}  // namespace vcl
