// The floor under the course's start-up: a plain Qt Widgets program that does
// the same kind of work without the course's logic: fifteen top-level windows,
// each with a menu bar, a header, forty captioned panels and a text area, the
// six start pictures decoded, the first window shown, then the end.
// scripts/measure-startup.sh times it beside the course's own start-up.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QTextEdit>
#include <QWidget>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  std::vector<std::unique_ptr<QWidget>> windows;
  for (int i = 0; i < 15; ++i) {
    auto window = std::make_unique<QWidget>();
    window->resize(792, 546);
    auto* menu = new QMenuBar(window.get());
    for (const char* item : {"Среда Excel", "Приемы работы I", "Приемы работы II", "Уроки по Excel",
                             "Функции в Excel", "Макросы и VBA", "Выход"})
      menu->addAction(QString::fromUtf8(item));
    auto* header = new QLabel(QStringLiteral("ЗАГОЛОВОК ОКНА %1").arg(i), window.get());
    header->setGeometry(0, 40, 792, 70);
    for (int p = 0; p < 40; ++p) {
      auto* panel = new QLabel(QStringLiteral(" %1 Панель").arg(p), window.get());
      panel->setGeometry(40 + (p % 4) * 184, 142 + (p / 4) * 32, 161, 25);
    }
    new QTextEdit(window.get());
    windows.push_back(std::move(window));
  }
  int decoded = 0;
  for (const char* name : {"Excel1.bmp", "Excel006.bmp", "Excel001.bmp", "Excel008.bmp", "Excel010.bmp", "MExcel.bmp"})
    decoded += !QImage(QStringLiteral("xmages/logo/") + QString::fromUtf8(name)).isNull();
  windows.front()->show();
  QApplication::processEvents();
  return decoded == 6 ? 0 : 1;
}
