// Workbooks shared with another spreadsheet program, LibreOffice Calc run
// headless: what it saves loads with its values, formulas and formats, and what
// we save it opens and computes again.
#include "platform/sheet/book/sheet_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>

namespace sheet::book {
namespace {

// The profile every run starts from. A Russian installation, as the pupils
// have, shows numbers with a decimal comma as our cells do, so its text export
// compares with ours as it is. It computes every formula of an .xlsx on
// opening: by default it shows the values cached in the file, which would be
// our own arithmetic coming back.
constexpr char kProfileSettings[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>ru-RU</value></prop></item>
</oor:items>
)";

// Every sheet into FILE-SHEET.csv: tab-separated, UTF-8, cells as they are shown.
const QString kCsvAllSheets =
    QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,true,false,false,-1");

// Runs `soffice --headless --convert-to TO --outdir OUT_DIR FILE`; fails the
// test unless the program ends well and writes `expected`.
void convert(const QString& file, const QString& to, const QString& outDir, const QString& expected) {
  QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (program.isEmpty()) program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
  ASSERT_FALSE(program.isEmpty())
      << "LibreOffice (soffice or libreoffice) is not on PATH; scripts/install-deps.sh installs it";
  // A profile of its own: runs sharing one (parallel tests, or the user's
  // program already open) hand their work to whichever started first.
  QTemporaryDir profile;
  ASSERT_TRUE(profile.isValid() && QDir(profile.path()).mkpath(QStringLiteral("user")));
  QFile settings(profile.filePath(QStringLiteral("user/registrymodifications.xcu")));
  ASSERT_TRUE(settings.open(QIODevice::WriteOnly) && settings.write(kProfileSettings) > 0);
  settings.close();
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"),
                    outDir, file});
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    FAIL() << "LibreOffice did not finish within 120 s converting " << file.toStdString();
  }
  const std::string said = QString::fromLocal8Bit(p.readAll()).toStdString();
  ASSERT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      << "LibreOffice ended with status " << p.exitCode() << ": " << said;
  ASSERT_TRUE(QFileInfo::exists(expected)) << "LibreOffice wrote no " << expected.toStdString() << ": " << said;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

void openFile(const QString& path, std::unique_ptr<Document>* doc) {
  auto read = Document::read(readAll(path));
  if (const auto* error = std::get_if<xlsx::Error>(&read))
    FAIL() << path.toStdString() << " does not load: " << error->part.toStdString() << ":" << error->line << ":"
           << error->column << " " << error->message.toStdString();
  *doc = std::move(std::get<std::unique_ptr<Document>>(read));
}

// What the other program saves after opening `doc` as we save it.
void passThrough(Document& doc, const QTemporaryDir& dir, const QString& stem, std::unique_ptr<Document>* back) {
  const QString in = dir.filePath(stem + QStringLiteral(".xlsx"));
  const QString outDir = dir.filePath(stem + QStringLiteral("-out"));
  const QString out = outDir + QStringLiteral("/") + stem + QStringLiteral(".xlsx");
  ASSERT_NO_FATAL_FAILURE(writeAll(in, doc.save()));
  ASSERT_NO_FATAL_FAILURE(convert(in, QStringLiteral("xlsx"), outDir, out));
  openFile(out, back);
}

std::pair<int, int> address(const char* name) {
  int row = -1, col = -1;
  EXPECT_TRUE(xlsx::parseCellName(QString::fromUtf8(name), &row, &col)) << name;
  return {row, col};
}

// A whole sheet as tab-separated text of what the cells show.
std::string shown(const Document& doc, int sheet) {
  return doc.copyText(sheet, {0, 0, doc.lastRow(sheet), doc.lastCol(sheet)}).toStdString();
}

// A workbook we made goes through the other program and comes back with its
// formulas; the value it computes after our edit is its own.
TEST(SheetDocument, RoundTripThroughAnotherSpreadsheetProgram) {
  QTemporaryDir dir;
  auto ours = Document::blank();
  ours->enter(0, 0, 0, QStringLiteral("2,5"));
  ours->enter(0, 1, 0, QStringLiteral("=ОКРУГЛ(A1*3;0)"));
  ours->enter(0, 2, 0, QStringLiteral("=ЕСЛИ(A2>7;\"да\";\"нет\")"));
  ours->enter(0, 3, 0, QStringLiteral("слово"));
  std::unique_ptr<Document> theirs, again;
  ASSERT_NO_FATAL_FAILURE(passThrough(*ours, dir, QStringLiteral("ours"), &theirs));
  EXPECT_EQ(theirs->storedText(0, 1, 0).toStdString(), "=ROUND(A1*3,0)");
  EXPECT_EQ(theirs->displayed(0, 1, 0).toStdString(), "8");
  EXPECT_EQ(theirs->displayed(0, 2, 0).toStdString(), "да");
  EXPECT_EQ(theirs->displayed(0, 3, 0).toStdString(), "слово");
  theirs->recalculateAll();
  EXPECT_EQ(theirs->displayed(0, 2, 0).toStdString(), "да");
  theirs->enter(0, 0, 0, QStringLiteral("1"));
  ASSERT_NO_FATAL_FAILURE(passThrough(*theirs, dir, QStringLiteral("theirs"), &again));
  EXPECT_EQ(again->displayed(0, 2, 0).toStdString(), "нет");
}

// The other program makes the workbook from a hand-written OpenDocument file:
// a price list with Russian text, number formats, a coloured bold heading, a
// wider column, a merged cell and formulas across cells and sheets.
TEST(SheetDocument, WorkbookMadeByAnotherSpreadsheetProgram) {
  QTemporaryDir dir;
  const QString made = dir.filePath(QStringLiteral("made_elsewhere.xlsx"));
  const QString fods = QStringLiteral(BOOK_TEST_DATA "/made_elsewhere.fods");
  ASSERT_NO_FATAL_FAILURE(convert(fods, QStringLiteral("xlsx"), dir.path(), made));
  std::unique_ptr<Document> doc;
  ASSERT_NO_FATAL_FAILURE(openFile(made, &doc));
  ASSERT_EQ(doc->sheetCount(), 2);
  EXPECT_EQ(doc->sheetName(0), QStringLiteral("Прайс"));
  EXPECT_EQ(doc->sheetName(1), QStringLiteral("Итог"));

  // The file's form, the formula bar's and the value the program cached, through the cell's format.
  struct Cell {
    int sheet;
    const char *name, *stored, *content, *shows;
  };
  const Cell cells[] = {
      {0, "A2", "Мыло", "Мыло", "Мыло"},
      {0, "B2", "12.5", "12,5", "12,50"},
      {0, "C2", "3", "3", "3"},
      {0, "D2", "=B2*C2", "=B2*C2", "37,50"},
      {0, "D5", "=SUM(D2:D4)", "=СУММ(D2:D4)", "183,90"},
      {0, "B6", "=ROUND(AVERAGE(B2:B4),1)", "=ОКРУГЛ(СРЗНАЧ(B2:B4);1)", "39,6"},
      {0, "B7", "=COUNTIF(B2:B4,\">20\")", "=СЧЁТЕСЛИ(B2:B4;\">20\")", "2"},
      {0, "B8", "=MAX(B2:B4)-MIN(B2:B4)", "=МАКС(B2:B4)-МИН(B2:B4)", "53,4"},
      {0, "B9", "=IF(D5>150,\"дорогая\",\"дешёвая\")", "=ЕСЛИ(D5>150;\"дорогая\";\"дешёвая\")",
       "дорогая"},
      {0, "C9", "=CONCATENATE(A2,\" и \",A3)", "=СЦЕПИТЬ(A2;\" и \";A3)", "Мыло и Хлеб"},
      {0, "D9", "=A4&\"!\"", "=A4&\"!\"", "Молоко!"},
      {0, "B10", "=D2/D5", "=D2/D5", "20,4%"},
      {1, "B1", "=Прайс!D5*2", "=Прайс!D5*2", "367,8"},
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.name);
    const auto [row, col] = address(c.name);
    EXPECT_EQ(doc->storedText(c.sheet, row, col).toStdString(), c.stored);
    EXPECT_EQ(doc->content(c.sheet, row, col).toStdString(), c.content);
    EXPECT_EQ(doc->displayed(c.sheet, row, col).toStdString(), c.shows);
  }

  const CellFormat heading = doc->format(0, 0, 0);
  EXPECT_TRUE(heading.bold);
  EXPECT_EQ(heading.textColor, qRgb(0xC0, 0, 0));
  EXPECT_TRUE(heading.filled);
  EXPECT_EQ(heading.fillColor, qRgb(0xFF, 0xFF, 0));
  const CellFormat plain = doc->format(0, 1, 0);
  EXPECT_FALSE(plain.bold);
  EXPECT_FALSE(plain.filled);
  EXPECT_EQ(plain.textColor, qRgb(0, 0, 0));
  EXPECT_TRUE(doc->format(0, 4, 0).bold);
  EXPECT_EQ(doc->format(0, 1, 1).numberFormat, QStringLiteral("0.00"));
  EXPECT_EQ(doc->format(0, 9, 1).numberFormat, QStringLiteral("0.0%"));
  EXPECT_EQ(doc->format(0, 1, 2).numberFormat, QStringLiteral("General"));
  ASSERT_EQ(doc->merges(0).size(), 1u);
  EXPECT_EQ(doc->merges(0)[0], (xlsx::CellRange{4, 0, 4, 2}));  // A5:C5
  // The file gives 1.6 and 0.9 inches, 154 and 86 pixels at 96 dpi.
  EXPECT_NEAR(doc->columnWidth(0, 0), 154, 6);
  EXPECT_NEAR(doc->columnWidth(0, 3), 86, 6);

  const std::string cached[] = {shown(*doc, 0), shown(*doc, 1)};
  doc->recalculateAll();
  EXPECT_EQ(shown(*doc, 0), cached[0]);
  EXPECT_EQ(shown(*doc, 1), cached[1]);

  // Cheaper bread flips the IF and moves every total; a new name reaches the joined text.
  ASSERT_TRUE(doc->enter(0, 2, 1, QStringLiteral("2,5")).ok());  // B3
  ASSERT_TRUE(doc->enter(0, 1, 0, QStringLiteral("Сыр")).ok());  // A2
  const std::string expected[] = {
      "Товар\tЦена\tКол-во\tСумма\n"
      "Сыр\t12,50\t3\t37,50\n"
      "Хлеб\t2,50\t2\t5,00\n"
      "Молоко\t65,90\t1\t65,90\n"
      "Итого\t\t\t108,40\n"
      "Средняя цена\t27\t\t\n"
      "Дороже 20\t1\t\t\n"
      "Разброс цен\t63,4\t\t\n"
      "Покупка\tдешёвая\tСыр и Хлеб\tМолоко!\n"
      "Доля мыла\t34,6%\t\t\n",
      "Вдвое\t216,8\n",
  };
  EXPECT_EQ(shown(*doc, 0), expected[0]);
  EXPECT_EQ(shown(*doc, 1), expected[1]);

  // The program opens what we saved, computes it itself and shows the same.
  // Our file keeps every formula and the program's profile recomputes them on
  // opening, so what it shows is its own arithmetic, not our cached values.
  const QString saved = dir.filePath(QStringLiteral("edited.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("csv"));
  ASSERT_NO_FATAL_FAILURE(writeAll(saved, doc->save()));
  std::unique_ptr<Document> ours;
  ASSERT_NO_FATAL_FAILURE(openFile(saved, &ours));
  for (const Cell& c : cells) {
    const auto [row, col] = address(c.name);
    if (c.stored[0] == '=') EXPECT_EQ(ours->storedText(c.sheet, row, col).toStdString(), c.stored) << c.name;
  }
  ASSERT_NO_FATAL_FAILURE(convert(saved, kCsvAllSheets, csv, csv + QStringLiteral("/edited-Прайс.csv")));
  EXPECT_EQ(readAll(csv + QStringLiteral("/edited-Прайс.csv")).toStdString(), expected[0]);
  EXPECT_EQ(readAll(csv + QStringLiteral("/edited-Итог.csv")).toStdString(), expected[1]);
}

}  // namespace
}  // namespace sheet::book
