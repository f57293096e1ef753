#pragma once
// larventa-driver: runs the real windows offscreen from a script and prints
// what a pupil would see. One command a line; see README for the language.
#include <QString>
#include <QStringList>
#include <functional>

namespace driver {

struct Context;

// A command: the words after the command name, and the script line number.
using Handler = std::function<void(Context& context, const QStringList& args, const QString& rest)>;

struct CommandRow {
  const char* name;
  bool allowedAfterEnd;
  Handler run;
};

struct Context {
  int line = 0;
  bool failed = false;     // an expect did not hold
  bool erroneous = false;  // an unknown command or name
  void print(const QString& text);
  void error(const QString& what);
};

// Registers further commands. Files of the driver add theirs with a static
// CommandRegistrar: `static const driver::CommandRegistrar reg{{"type", false, &typeCommand}};`
void addCommand(CommandRow row);
struct CommandRegistrar {
  explicit CommandRegistrar(CommandRow row) { addCommand(std::move(row)); }
};

int run(const QString& script);

}  // namespace driver
