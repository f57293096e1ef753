// larventa-tool workbook dump and set, run as the program itself.
#include "content/embedded_workbook.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
  int status = -1;
  QString out;
};

ToolRun tool(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(LARVENTA_TOOL), args);
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WorkbookTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    xlsx = fileBytes(QStringLiteral(XLSX_SAMPLE));
    stream = dir.filePath(QStringLiteral("oper101"));
    QFile f(stream);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content::makeWorkbookStreamFile(xlsx));
  }
  QTemporaryDir dir;
  QByteArray xlsx;
  QString stream;
};

TEST_F(WorkbookTool, DumpPrintsCellsInOrderWithCachedOrComputedValues) {
  for (const QString& file : {QStringLiteral(XLSX_SAMPLE), stream}) {
    SCOPED_TRACE(file.toStdString());
    const ToolRun cached = tool({QStringLiteral("workbook"), QStringLiteral("dump"), file});
    ASSERT_EQ(cached.status, 0);
    const QStringList lines = cached.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Расчёт!A1\tТовар\tТовар"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Расчёт!B2\t12.5\t12,50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Расчёт!D5\t=SUM(D2:D4)\t")));  // the file caches nothing
    EXPECT_EQ(lines.back(), QStringLiteral("Лист2!B2\t=Расчёт!D5*2\t"));
    const ToolRun recalc = tool({QStringLiteral("workbook"), QStringLiteral("dump"), file, QStringLiteral("--recalc")});
    EXPECT_TRUE(recalc.out.contains(QStringLiteral("Расчёт!D5\t=SUM(D2:D4)\t153,25\n")));
  }
}

TEST_F(WorkbookTool, SetEntersPupilInputAndSaves) {
  const QString out = dir.filePath(QStringLiteral("post101"));
  ASSERT_EQ(tool({QStringLiteral("workbook"), QStringLiteral("set"), stream, QStringLiteral("Лист2!C3"),
                  QStringLiteral("=ОКРУГЛ(Расчёт!B2*2,25;1)"), out})
                .status,
            0);
  const ToolRun dump = tool({QStringLiteral("workbook"), QStringLiteral("dump"), out});
  EXPECT_TRUE(dump.out.contains(QStringLiteral("Лист2!C3\t=ROUND(Расчёт!B2*2.25,1)\t28,1\n"))) << dump.out.toStdString();
  EXPECT_EQ(fileBytes(out).left(4), QByteArray("BDOC"));

  // Input that does not parse fails and leaves the file alone.
  const QByteArray before = fileBytes(stream);
  EXPECT_EQ(tool({QStringLiteral("workbook"), QStringLiteral("set"), stream, QStringLiteral("A1"),
                  QStringLiteral("=СУММ(")})
                .status,
            1);
  EXPECT_EQ(fileBytes(stream), before);
}

TEST_F(WorkbookTool, BadFilesAreReportedNotCrashed) {
  const QString junk = dir.filePath(QStringLiteral("junk"));
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PK\x03\x04 not really a zip");
  f.close();
  for (const QString& file : {junk, dir.filePath(QStringLiteral("missing"))}) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(tool({QStringLiteral("workbook"), QStringLiteral("dump"), file}).status, 1);
  }
}

}  // namespace
