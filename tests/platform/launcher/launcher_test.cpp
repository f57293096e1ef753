#include "platform/launcher/launcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <vector>

namespace launcher {
namespace {

struct LaunchRecord {
  int slot;
  QString program;
  bool ok;
  bool operator==(const LaunchRecord&) const = default;
};

// A PATH of one folder (with a blank and a semicolon in its name, which only a
// start without a shell survives) holding fake spreadsheet programs. Each fake
// writes its name and arguments to NAME.log beside it.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    bin_ = root_.filePath("bin dir;x");
    ASSERT_TRUE(QDir().mkpath(bin_));
    path_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin_));
    setProgramOverride(std::nullopt);
    setDisplayOverride(true);
    setLaunchObserver([this](int slot, const QString& program, bool ok) { log_.push_back({slot, program, ok}); });
  }
  void TearDown() override {
    for (qint64 pid : started_) ::kill(pid_t(pid), SIGTERM);
    setLaunchObserver({});
    setProgramOverride(std::nullopt);
    setDisplayOverride(std::nullopt);
    qputenv("PATH", path_);
  }

  // A fake program; `body` runs after it has logged its arguments.
  QString fake(const QString& name, const QString& body = QString(), bool executable = true) {
    const QString file = bin_ + '/' + name;
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '%1.log'\n%2\n").arg(file, body).toUtf8());
    f.close();
    f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::ReadOwner);
    return file;
  }

  // What the fake wrote, once it has run.
  QString logOf(const QString& name) {
    QFile f(bin_ + '/' + name + ".log");
    QElapsedTimer waited;
    waited.start();
    while (!f.exists() && waited.elapsed() < 10000) QThread::msleep(10);
    QThread::msleep(20);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  void remember(const Slots& table, int slot) {
    if (auto held = table.at(slot)) started_.push_back(held->pid);
  }

  QTemporaryDir root_;
  QString bin_;
  QByteArray path_;
  std::vector<LaunchRecord> log_;
  std::vector<qint64> started_;
};

TEST_F(LauncherTest, LooksUpTheSpreadsheetProgramsInAFixedOrder) {
  struct Row {
    QStringList installed;
    QString expected;  // empty: none found
    QStringList arguments;
  };
  // "libvclplug_genlo.so" beside soffice is LibreOffice's X11 display plugin;
  // without a display plugin LibreOffice cannot show a window and is passed over.
  const std::vector<Row> rows = {
      {{"gnumeric", "soffice", "libreoffice", "localc", "libvclplug_genlo.so"}, "localc", {}},
      {{"gnumeric", "soffice", "libreoffice", "libvclplug_gtk3lo.so"}, "libreoffice", {"--calc"}},
      {{"gnumeric", "soffice", "libvclplug_genlo.so"}, "soffice", {"--calc"}},
      {{"gnumeric", "soffice", "libreoffice", "localc"}, "gnumeric", {}},
      {{"soffice", "localc", "libvclplug_svplo.so"}, "", {}},
      {{"gnumeric"}, "gnumeric", {}},
      {{}, "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.installed.join(' ').toStdString());
    QDir(bin_).removeRecursively();
    QDir().mkpath(bin_);
    for (const QString& name : row.installed) fake(name);
    const std::optional<Program> found = findProgram();
    ASSERT_EQ(found.has_value(), !row.expected.isEmpty());
    if (!found) continue;
    EXPECT_EQ(found->name, row.expected);
    EXPECT_EQ(found->path, bin_ + '/' + row.expected);
    EXPECT_EQ(found->arguments, row.arguments);
  }
  fake("localc", QString(), false);  // not executable: passed over
  EXPECT_FALSE(findProgram().has_value());

  // Without a display nothing of the lookup could show a window.
  fake("gnumeric");
  EXPECT_TRUE(findProgram().has_value());
  setDisplayOverride(false);
  EXPECT_FALSE(findProgram().has_value());
}

TEST_F(LauncherTest, StartsTheProgramWithItsNewWorkbookArgumentWithoutAShell) {
  fake("soffice");
  fake("libvclplug_genlo.so");  // a LibreOffice that can show a window
  Slots table;
  ASSERT_TRUE(table.launch(2));
  EXPECT_EQ(logOf("soffice"), bin_ + "/soffice|--calc|");
  ASSERT_TRUE(table.at(2).has_value());
  EXPECT_EQ(table.at(2)->program, "soffice");
  EXPECT_GT(table.at(2)->pid, 0);
  EXPECT_FALSE(table.at(1).has_value());
  EXPECT_FALSE(table.at(3).has_value());
  EXPECT_EQ(log_, (std::vector<LaunchRecord>{{2, "soffice", true}}));
}

TEST_F(LauncherTest, AFailedLaunchKeepsTheSlotAndReportsFailed) {
  Slots table;
  setProgramOverride("/bin/true");
  ASSERT_TRUE(table.launch(1));
  const Launched before = *table.at(1);
  struct Row {
    const char* name;
    std::optional<QString> program;
    int slot;
  };
  fake("localc");
  const QString notExecutable = fake("plain-file", QString(), false);
  const std::vector<Row> rows = {
      {"no program at all", QString(""), 1},
      {"missing path", QString("/nonexistent/localc"), 1},
      {"not executable", notExecutable, 1},
      {"name not on PATH", QString("no-such-sheet"), 1},
      {"slot 0", QString("/bin/true"), 0},
      {"slot past the last", QString("/bin/true"), kSlotCount + 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log_.clear();
    setProgramOverride(row.program);
    EXPECT_FALSE(table.launch(row.slot));
    EXPECT_EQ(log_, (std::vector<LaunchRecord>{{row.slot, "failed", false}}));
    ASSERT_TRUE(table.at(1).has_value());
    EXPECT_EQ(table.at(1)->pid, before.pid);
    EXPECT_EQ(table.at(1)->program, "/bin/true");
  }
  EXPECT_FALSE(QFile::exists(bin_ + "/localc.log")) << "the installed program must not be started";
}

TEST_F(LauncherTest, OverrideStartsExactlyTheNamedProgram) {
  fake("localc");
  fake("my-sheet");
  Slots table;
  setProgramOverride("my-sheet");
  ASSERT_TRUE(table.launch(3));
  EXPECT_EQ(logOf("my-sheet"), bin_ + "/my-sheet|");
  EXPECT_EQ(table.at(3)->program, "my-sheet");
  // A known spreadsheet named by path still gets its new-workbook argument.
  fake("libreoffice");
  setProgramOverride(bin_ + "/libreoffice");
  ASSERT_TRUE(table.launch(3));
  EXPECT_EQ(logOf("libreoffice"), bin_ + "/libreoffice|--calc|");
  EXPECT_FALSE(QFile::exists(bin_ + "/localc.log"));
  EXPECT_EQ(log_, (std::vector<LaunchRecord>{{3, "my-sheet", true}, {3, bin_ + "/libreoffice", true}}));
}

TEST_F(LauncherTest, ANewLaunchReplacesTheSlotAndLeavesTheEarlierProgramRunning) {
  fake("localc", "exec sleep 60");
  fake("soffice");
  fake("libvclplug_genlo.so");
  Slots table;
  ASSERT_TRUE(table.launch(1));
  remember(table, 1);
  const qint64 first = table.at(1)->pid;
  ASSERT_TRUE(table.launch(1));
  remember(table, 1);
  const qint64 second = table.at(1)->pid;
  EXPECT_NE(first, second);
  EXPECT_EQ(::kill(pid_t(first), 0), 0) << "the earlier program was stopped";
  EXPECT_EQ(::kill(pid_t(second), 0), 0);
  EXPECT_FALSE(table.at(2).has_value());
}

TEST_F(LauncherTest, TheProgramWideSlotsAreThoseOfLaunch) {
  setProgramOverride("/bin/true");
  ASSERT_TRUE(launch(2));
  ASSERT_TRUE(applicationSlots().at(2).has_value());
  EXPECT_EQ(applicationSlots().at(2)->program, "/bin/true");
}

}  // namespace
}  // namespace launcher
