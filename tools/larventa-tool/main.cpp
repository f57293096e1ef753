// larventa-tool: the content generator, the content checker and the format
// inspectors. It reads files only and never opens a window.
#include "tools/larventa-tool/command.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

namespace larventa_tool {

namespace {
std::vector<Command>& table() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

Registrar::Registrar(Command command) { table().push_back(command); }
const std::vector<Command>& commands() { return table(); }

QString escapedText(QString text) {
  QString result;
  result.reserve(text.size());
  for (QChar c : text) {
    switch (c.unicode()) {
      case '\\': result += QLatin1String("\\\\"); break;
      case '\t': result += QLatin1String("\\t"); break;
      case '\n': result += QLatin1String("\\n"); break;
      case '\r': result += QLatin1String("\\r"); break;
      default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else result += c;
    }
  }
  return result;
}

void out(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
}
void err(const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, bytes.size(), stderr);
}

}  // namespace larventa_tool

int main(int argc, char** argv) {
  // Pictures are drawn with QPainter and fonts, and sheets by the sheet view
  // widget, which need an application with widgets;
  // the offscreen platform keeps the tool usable without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);

  const larventa_tool::Command* best = nullptr;
  qsizetype bestWords = 0;
  for (const auto& command : larventa_tool::commands()) {
    const QStringList words = QString::fromUtf8(command.words).split(' ');
    if (words.size() > args.size() || words.size() <= bestWords) continue;
    if (args.mid(0, words.size()) == words) {
      best = &command;
      bestWords = words.size();
    }
  }
  if (!best) {
    larventa_tool::err(QStringLiteral("usage: larventa-tool COMMAND ..."));
    for (const auto& command : larventa_tool::commands())
      larventa_tool::err(QStringLiteral("  larventa-tool ") + QString::fromUtf8(command.usage));
    return 2;
  }
  return best->run(args.mid(bestWords));
}
