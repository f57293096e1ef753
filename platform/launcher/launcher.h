#pragma once
// Starts a spreadsheet program installed on this machine with a new empty
// workbook, beside the course, and keeps it in one of three application slots.
//
//   if (!launcher::launch(1)) ShowMessage(launcher::kFailureMessage);
//
// The program is looked up on PATH in a fixed order (LibreOffice Calc as
// "localc", "libreoffice --calc", "soffice --calc", then "gnumeric"), taking
// only one that can show a window on the course's display (none offscreen; a
// LibreOffice without a display plugin never), and started
// detached, without a shell, its standard channels on the null device. A started
// program belongs to the pupil from then on: a slot only remembers it.
// The slots and the settings below belong to the window thread.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace launcher {

constexpr int kSlotCount = 3;

// The only thing the pupil is told when a launch fails, whatever the cause.
inline const QString kFailureMessage =
    QStringLiteral("Внимание! Произошла ошибка при создании MS Excel приложения");

// A program found for a launch.
struct Program {
  QString name;       // as looked up or as given ("localc", "/bin/true")
  QString path;       // the executable that is started
  QStringList arguments;
};

// What a slot holds after a successful launch.
struct Launched {
  QString program;  // Program::name
  qint64 pid = 0;
};

// The program the next launch would start, or nothing when none is available.
std::optional<Program> findProgram();

class Slots {
 public:
  // Starts the program for `slot` (1..kSlotCount). On success the slot holds
  // the new program and the one it held before is left running, untouched. On
  // failure (no program, start failed, slot out of range) the slot keeps what
  // it had. Reports every call to the launch observer.
  bool launch(int slot);

  // What `slot` holds; nothing for an empty slot or one out of range.
  std::optional<Launched> at(int slot) const;

 private:
  std::array<std::optional<Launched>, kSlotCount> slots_;
};

// The program-wide slots that the windows share.
Slots& applicationSlots();
inline bool launch(int slot) { return applicationSlots().launch(slot); }

// Replaces the lookup (the driver, tests). Nothing: look up installed programs.
// An empty string: no program at all, every launch fails. Otherwise exactly that
// program, by name on PATH or by path; it gets the new-workbook argument of the
// lookup table when its file name is one of the table's, else no arguments.
void setProgramOverride(std::optional<QString> program);

// Whether the lookup may take a program that needs a display: the platform
// decides (an X11 or Wayland display) unless this says otherwise (tests).
void setDisplayOverride(std::optional<bool> available);

// Told of every launch: the slot, then the program's name and true, or
// "failed" and false.
using LaunchObserver = std::function<void(int slot, const QString& programOrFailed, bool ok)>;
void setLaunchObserver(LaunchObserver observer);

}  // namespace launcher
