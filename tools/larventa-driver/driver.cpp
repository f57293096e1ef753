#include "tools/larventa-driver/driver.h"

#include "app/windows.h"
#include "chrome/registry.h"
#include "platform/launcher/launcher.h"
#include "platform/sound/cue_output.h"
#include "platform/sound/cue_player.h"
#include "platform/vcl/application.h"
#include "platform/vcl/design.h"
#include "platform/vcl/menu.h"
#include "tools/larventa-driver/properties.h"

#include <QAction>
#include <QCoreApplication>
#include <QPixmap>
#include <cstdio>
#include <vector>

namespace driver {

namespace {

vcl::RecordingDialogs* recorder = nullptr;
bool ended = false;
QStringList playedCues;  // "FORM.PLAYER<TAB>FILE" since the last `sound`
QStringList launches;    // "slot N<TAB>PROGRAM|failed" since the last `launched`

void printAndClear(Context& c, QStringList& lines, const char* name) {
  for (const QString& line : lines) c.print(line);
  c.print(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(lines.size()));
  lines.clear();
}

std::vector<CommandRow>& table() {
  static std::vector<CommandRow> rows;
  return rows;
}

vcl::TForm* formOf(Context& c, const QString& name) {
  vcl::TForm* form = vcl::app().findForm(name.section(QLatin1Char('.'), 0, 0));
  if (!form) c.error(QStringLiteral("unknown window ") + name.section(QLatin1Char('.'), 0, 0));
  return form;
}

QString escaped(QString text) { return text.replace(QLatin1Char('\n'), QStringLiteral("\\n")); }

void get(Context& c, const QString& rest, bool expect) {
  const int eq = expect ? rest.indexOf(QStringLiteral(" = ")) : -1;
  const QString target = (expect ? rest.left(eq) : rest).trimmed();
  if (expect && eq < 0) return c.error(QStringLiteral("expect needs NAME.PROPERTY = VALUE"));
  const int dot = target.lastIndexOf(QLatin1Char('.'));
  if (dot <= 0) return c.error(QStringLiteral("expected NAME.PROPERTY, got ") + target);
  QString why;
  const auto value = getProperty(target.left(dot), target.mid(dot + 1), why);
  if (!value) return c.error(why);
  c.print(target + QStringLiteral(" = ") + *value);
  if (expect) {
    const QString wanted = rest.mid(eq + 3);
    if (wanted != *value) {
      c.print(QStringLiteral("FAIL line %1: expected %2, got %3").arg(c.line).arg(wanted, *value));
      c.failed = true;
    }
  }
}

void click(Context& c, const QString& name) {
  vcl::TForm* form = formOf(c, name);
  if (!form) return;
  QWidget* widget = vcl::findControl(form, name.section(QLatin1Char('.'), 1));
  vcl::TControl* control = vcl::asControl(widget);
  if (!widget || !control || !name.contains(QLatin1Char('.'))) return c.error(QStringLiteral("unknown control ") + name);
  if (!form->Visible() || !widget->isVisibleTo(form)) return c.print(QStringLiteral("refused %1: hidden").arg(name));
  if (!widget->isEnabled()) return c.print(QStringLiteral("refused %1: disabled").arg(name));
  control->Click();
}

void menu(Context& c, const QString& name) {
  vcl::TForm* form = formOf(c, name);
  if (!form) return;
  QAction* item = vcl::menuItem(form, name.section(QLatin1Char('.'), 1));
  if (!item || !name.contains(QLatin1Char('.'))) return c.error(QStringLiteral("unknown menu item ") + name);
  if (!form->Visible()) return c.print(QStringLiteral("refused %1: hidden").arg(name));
  if (!item->isEnabled() || !form->isEnabled()) return c.print(QStringLiteral("refused %1: disabled").arg(name));
  item->trigger();
}

void key(Context& c, const QStringList& args) {
  if (args.size() != 2) return c.error(QStringLiteral("key FORM KEY"));
  vcl::TForm* form = formOf(c, args[0]);
  if (!form) return;
  if (args[1] == QLatin1String("Enter")) form->pressKey(Qt::Key_Return);
  else if (args[1] == QLatin1String("Escape")) form->pressKey(Qt::Key_Escape);
  else c.error(QStringLiteral("unknown key ") + args[1]);
}

void messages(Context& c) {
  const auto boxes = recorder->take();
  for (const auto& box : boxes) {
    const char* kind = box.kind == vcl::BoxKind::Error ? "error" : box.kind == vcl::BoxKind::Info ? "info" : "confirm";
    c.print(QStringLiteral("%1\t%2\t%3").arg(QLatin1String(kind), escaped(box.caption), escaped(box.text)));
  }
  c.print(QStringLiteral("messages: %1").arg(boxes.size()));
}

void builtins() {
  auto& t = table();
  t.push_back({"click", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("click NAME"));
                 click(c, a[0]);
               }});
  t.push_back({"menu", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("menu FORM.ITEM"));
                 menu(c, a[0]);
               }});
  t.push_back({"close", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("close FORM"));
                 if (vcl::TForm* form = formOf(c, a[0])) form->Close();
               }});
  t.push_back({"activate", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("activate FORM"));
                 if (vcl::TForm* form = formOf(c, a[0])) vcl::app().setActiveForm(form);
               }});
  t.push_back({"deactivate", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("deactivate FORM"));
                 vcl::TForm* form = formOf(c, a[0]);
                 if (form && vcl::app().activeForm() == form) vcl::app().setActiveForm(nullptr);
               }});
  // Makes a window visible as another window's handler would (reaches a reader
  // without choosing an item first).
  t.push_back({"show", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("show FORM"));
                 if (vcl::TForm* form = formOf(c, a[0])) form->SetVisible(true);
               }});
  t.push_back({"key", false, [](Context& c, const QStringList& a, const QString&) { key(c, a); }});
  t.push_back({"answer", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() == 1 && a[0] == QLatin1String("yes")) recorder->queueAnswer(vcl::mrYes);
                 else if (a.size() == 1 && a[0] == QLatin1String("no")) recorder->queueAnswer(vcl::mrNo);
                 else c.error(QStringLiteral("answer yes|no"));
               }});
  t.push_back({"get", false, [](Context& c, const QStringList&, const QString& rest) { get(c, rest, false); }});
  t.push_back({"expect", false, [](Context& c, const QStringList&, const QString& rest) { get(c, rest, true); }});
  t.push_back({"messages", true, [](Context& c, const QStringList&, const QString&) { messages(c); }});
  t.push_back({"register", false, [](Context& c, const QStringList& a, const QString&) {
                 std::vector<int> indexes;
                 if (a.size() != 1 || !app::registerIndexes(a[0], indexes))
                   return c.error(QStringLiteral("unknown register ") + a.value(0));
                 QStringList numbers;
                 for (int i : indexes) numbers << QString::number(i);
                 c.print(QStringLiteral("register %1 = %2").arg(a[0], numbers.join(QLatin1Char(' '))));
               }});
  t.push_back({"sound", false, [](Context& c, const QStringList&, const QString&) {
                 printAndClear(c, playedCues, "sound");
               }});
  t.push_back({"launched", false, [](Context& c, const QStringList&, const QString&) {
                 printAndClear(c, launches, "launched");
               }});
  // The program the launcher starts: `none` (the default) makes every launch
  // fail, so a script never starts a real spreadsheet by accident.
  t.push_back({"launcher", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 1) return c.error(QStringLiteral("launcher PROGRAM|none"));
                 launcher::setProgramOverride(a[0] == QLatin1String("none") ? QString() : a[0]);
               }});
  t.push_back({"ended", true, [](Context& c, const QStringList&, const QString&) {
                 c.print(ended ? QStringLiteral("ended = yes") : QStringLiteral("ended = no"));
               }});
  t.push_back({"shot", false, [](Context& c, const QStringList& a, const QString&) {
                 if (a.size() != 2) return c.error(QStringLiteral("shot FORM FILE.png"));
                 vcl::TForm* form = formOf(c, a[0]);
                 if (form && !form->grab().save(a[1], "PNG")) c.error(QStringLiteral("cannot write ") + a[1]);
               }});
}

}  // namespace

void Context::print(const QString& text) {
  const QByteArray bytes = text.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

void Context::error(const QString& what) {
  print(QStringLiteral("error line %1: %2").arg(line).arg(what));
  erroneous = true;
}

void addCommand(CommandRow row) { table().push_back(std::move(row)); }

int run(const QString& script) {
  builtins();
  auto dialogs = std::make_unique<vcl::RecordingDialogs>();
  recorder = dialogs.get();
  vcl::app().setDialogs(std::move(dialogs));
  vcl::app().setEmulateWindowManager(true);
  vcl::app().setTerminateHook([] { ended = true; });
  // Plays are recorded at the play site; no audio device is touched.
  sound::setAudioEnabled(false);
  sound::setPlayObserver([](const sound::CuePlayer& player) {
    playedCues << player.qualifiedName() + QLatin1Char('\t') + player.fileName();
  });
  launcher::setProgramOverride(QString());
  launcher::setLaunchObserver([](int slot, const QString& program, bool) {
    launches << QStringLiteral("slot %1\t%2").arg(slot).arg(program);
  });
  app::createWindows();
  // The message loop shows the main window.
  reg::Form1->Show();
  QCoreApplication::processEvents();

  Context context;
  const QStringList lines = script.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    context.line = i + 1;
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
    const QString command = trimmed.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.mid(line.indexOf(command) + command.size() + 1);
    const QStringList args = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(1);
    const CommandRow* row = nullptr;
    for (const CommandRow& candidate : table())
      if (command == QLatin1String(candidate.name)) row = &candidate;
    if (!row) {
      context.error(QStringLiteral("unknown command ") + command);
      continue;
    }
    if (ended && !row->allowedAfterEnd) {
      context.print(QStringLiteral("refused: ended"));
      continue;
    }
    row->run(context, args, rest);
    QCoreApplication::processEvents();
  }
  if (context.erroneous) return 2;
  return context.failed ? 1 : 0;
}

}  // namespace driver
