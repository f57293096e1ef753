// larventa-driver SCRIPT: builds the course's fifteen windows offscreen in the
// current folder (the content root) and runs the script (standard input when
// no file is given).
#include "tools/larventa-driver/driver.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace {
// The offscreen platform's notes (no raise, no runtime folder) are not the
// course's output.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quietMessages);
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  QFile file;
  if (argc > 1) {
    file.setFileName(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "larventa-driver: cannot read %s\n", argv[1]);
      return 2;
    }
  } else if (!file.open(stdin, QIODevice::ReadOnly)) {
    return 2;
  }
  return driver::run(QString::fromUtf8(file.readAll()));
}
