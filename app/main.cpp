// Ларвента Excel: the course's program entry. It reads no command line,
// settings or environment: the content root is the current folder.
#include "app/windows.h"
#include "chrome/registry.h"
#include "platform/vcl/form.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  app::createWindows();
  reg::Form1->Show();
  return application.exec();
}
