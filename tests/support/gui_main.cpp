// GoogleTest entry for tests that need a QApplication (widgets, painting).
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

namespace {
// The offscreen platform's notes (no raise, no size hints) would bury the
// test's own output.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("This plugin does not support"))) return;
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(quietPlatformNotes);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
