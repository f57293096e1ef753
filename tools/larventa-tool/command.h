#pragma once
// larventa-tool's command table. Each cmd_*.cpp file registers its commands
// with a static Registrar, so a new command is one new file:
//
//   static const larventa_tool::Registrar reg{{"rtf text", "rtf text FILE", &run}};
//
// `run` gets the arguments after the command words and returns the exit status.
#include <QStringList>
#include <vector>

namespace larventa_tool {

using CommandFn = int (*)(const QStringList& args);

struct Command {
  const char* words;  // "rtf text": the words that select the command
  const char* usage;  // one line for the help text
  CommandFn run;
};

struct Registrar {
  explicit Registrar(Command command);
};

const std::vector<Command>& commands();

// A value on one line of a line format: "\\", "\t", "\n", "\r" and other
// control characters as "\u00XX".
QString escapedText(QString text);

// Prints to stdout / stderr in UTF-8.
void out(const QString& line);
void err(const QString& line);

}  // namespace larventa_tool
