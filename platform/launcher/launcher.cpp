#include "platform/launcher/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

namespace launcher {
namespace {

// LibreOffice draws its windows through a plugin in its program folder
// (X11, GTK, Qt); the packages without a desktop ship none, and such a
// LibreOffice starts, shows nothing and keeps running unseen.
bool libreOfficeCanShow() {
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (found.isEmpty()) continue;
    const QDir program = QFileInfo(QFileInfo(found).canonicalFilePath()).dir();
    const QStringList plugins = program.entryList({QStringLiteral("libvclplug_*")}, QDir::Files);
    for (const QString& plugin : plugins)
      if (!plugin.startsWith(QLatin1String("libvclplug_svp"))) return true;
  }
  return false;
}

// A program of the lookup needs a display; the course may run without one
// (offscreen), and then nothing could show.
std::optional<bool> gDisplay;

bool displayAvailable() {
  if (gDisplay) return *gDisplay;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

bool anyDisplay() { return true; }

// Looked up in this order; each opens a new empty workbook with its argument
// and is taken only when it can show a window here.
struct Candidate {
  const char* name;
  const char* argument;  // nullptr: none needed
  bool (*canShow)();
};
constexpr std::array<Candidate, 4> kCandidates{{
    {"localc", nullptr, libreOfficeCanShow},
    {"libreoffice", "--calc", libreOfficeCanShow},
    {"soffice", "--calc", libreOfficeCanShow},
    {"gnumeric", nullptr, anyDisplay},
}};

std::optional<QString> gOverride;
LaunchObserver gObserver;

QStringList argumentsFor(const QString& program) {
  const QString file = QFileInfo(program).fileName();
  for (const Candidate& c : kCandidates) {
    if (file == QLatin1String(c.name)) return c.argument ? QStringList{QString::fromLatin1(c.argument)} : QStringList{};
  }
  return {};
}

// A name with a slash is a path; any other name is looked up on PATH.
QString executablePath(const QString& program) {
  if (!program.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(program);
  const QFileInfo info(program);
  return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

std::optional<Program> programNamed(const QString& name) {
  const QString path = executablePath(name);
  if (path.isEmpty()) return std::nullopt;
  return Program{name, path, argumentsFor(name)};
}

std::optional<qint64> start(const Program& program) {
  QProcess process;
  process.setProgram(program.path);
  process.setArguments(program.arguments);
  // The course's own output (the driver's report) must not carry the
  // spreadsheet program's chatter.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  qint64 pid = 0;
  if (!process.startDetached(&pid)) return std::nullopt;
  return pid;
}

}  // namespace

std::optional<Program> findProgram() {
  if (gOverride) {
    if (gOverride->isEmpty()) return std::nullopt;
    return programNamed(*gOverride);
  }
  if (!displayAvailable()) return std::nullopt;
  for (const Candidate& c : kCandidates) {
    auto program = programNamed(QString::fromLatin1(c.name));
    if (program && c.canShow()) return program;
  }
  return std::nullopt;
}

bool Slots::launch(int slot) {
  std::optional<Launched> launched;
  if (slot >= 1 && slot <= kSlotCount) {
    if (const std::optional<Program> program = findProgram()) {
      if (const std::optional<qint64> pid = start(*program)) launched = Launched{program->name, *pid};
    }
  }
  if (launched) slots_[size_t(slot - 1)] = launched;
  if (gObserver) gObserver(slot, launched ? launched->program : QStringLiteral("failed"), launched.has_value());
  return launched.has_value();
}

std::optional<Launched> Slots::at(int slot) const {
  if (slot < 1 || slot > kSlotCount) return std::nullopt;
  return slots_[size_t(slot - 1)];
}

Slots& applicationSlots() {
  static Slots instance;
  return instance;
}

void setProgramOverride(std::optional<QString> program) { gOverride = std::move(program); }

void setDisplayOverride(std::optional<bool> available) { gDisplay = available; }

void setLaunchObserver(LaunchObserver observer) { gObserver = std::move(observer); }

}  // namespace launcher
