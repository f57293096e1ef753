// larventa-tool workbook dump FILE [--recalc]: one line per non-empty cell,
// sheet by sheet, row by row: "SHEET!CELL<TAB>STORED<TAB>DISPLAYED". STORED is
// the formula in its stored form or the constant in the file's terms;
// DISPLAYED is the value the file caches (or, with --recalc, the value after
// a full recalculation) as the cell shows it. Tabs and line ends in texts are
// written as \t, \n, \r.
//
// larventa-tool workbook set FILE CELL INPUT [OUT]: enters INPUT as the pupil
// types it into CELL ("A1" on the first sheet, or "Лист2!B3") and saves to OUT,
// or in place.
//
// FILE is a workbook stream file or a bare .xlsx package.
#include "content/ole_object.h"
#include "platform/sheet/book/sheet_document.h"
#include "platform/sheet/unparser.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "tools/larventa-tool/command.h"

#include <QFile>
#include <QFileInfo>

namespace {

using sheet::book::Document;

// A bare package beyond this is refused before it is read; the course's are a few kilobytes.
constexpr qint64 kMaxPackageFile = qint64(64) << 20;

struct Opened {
  std::unique_ptr<Document> doc;
  std::unique_ptr<content::OleObject> object;  // set for a workbook stream file
};

QString escaped(const QString& text) { return larventa_tool::escapedText(text); }

// Throws vcl::EError with the reason when the file cannot be read.
Opened open(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw vcl::EError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
  const QByteArray head = file.peek(4);
  Opened opened;
  QByteArray package;
  if (head == QByteArrayLiteral("BDOC")) {
    file.close();
    opened.object = std::make_unique<content::OleObject>();
    opened.object->LoadFromFile(path);
    if (!opened.object->isWorkbook()) throw vcl::EError(QStringLiteral("The object is not a workbook"));
    package = opened.object->package();
  } else {
    if (file.size() > kMaxPackageFile) throw vcl::EError(QStringLiteral("The file is too large"));
    package = file.readAll();
  }
  auto read = Document::read(package, /*computeMissing=*/false);
  if (auto* error = std::get_if<sheet::xlsx::Error>(&read)) {
    QString where = error->part;
    if (error->line > 0) where += QStringLiteral(":%1:%2").arg(error->line).arg(error->column);
    throw vcl::EError(where.isEmpty() ? error->message : where + QStringLiteral(": ") + error->message);
  }
  opened.doc = std::move(std::get<std::unique_ptr<Document>>(read));
  return opened;
}

int dump(const QStringList& args) {
  QString path;
  bool recalc = false;
  for (const QString& a : args) {
    if (a == QLatin1String("--recalc")) recalc = true;
    else if (path.isEmpty()) path = a;
    else return larventa_tool::err(QStringLiteral("workbook dump: unexpected %1").arg(a)), 2;
  }
  if (path.isEmpty()) return larventa_tool::err(QStringLiteral("usage: workbook dump FILE [--recalc]")), 2;
  try {
    Opened opened = open(path);
    Document& doc = *opened.doc;
    if (recalc) doc.recalculateAll();
    doc.forEachFilledCell([&](int s, int row, int col) {
      larventa_tool::out(doc.sheetName(s) + QLatin1Char('!') + sheet::cellName(row, col) + QLatin1Char('\t') +
                         escaped(doc.storedText(s, row, col)) + QLatin1Char('\t') +
                         escaped(doc.displayed(s, row, col)));
    });
  } catch (const vcl::EError& e) {
    larventa_tool::err(QStringLiteral("workbook dump: ") + e.message());
    return 1;
  }
  return 0;
}

int set(const QStringList& args) {
  if (args.size() < 3 || args.size() > 4)
    return larventa_tool::err(QStringLiteral("usage: workbook set FILE CELL INPUT [OUT]")), 2;
  const QString& path = args[0];
  const QString out = args.size() == 4 ? args[3] : path;
  try {
    Opened opened = open(path);
    Document& doc = *opened.doc;
    int s = 0;
    QString cell = args[1];
    if (const qsizetype bang = cell.lastIndexOf(QLatin1Char('!')); bang >= 0) {
      QString name = cell.left(bang);
      if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
        name = name.mid(1, name.size() - 2);
      s = doc.workbook().findSheet(name);
      if (s < 0) throw vcl::EError(QStringLiteral("no sheet \"%1\"").arg(name));
      cell = cell.mid(bang + 1);
    }
    int32_t row = 0, col = 0;
    uint8_t abs = 0;
    if (!sheet::parseCellName(cell, &row, &col, &abs)) throw vcl::EError(QStringLiteral("\"%1\" is not a cell").arg(args[1]));
    const sheet::InputResult result = doc.enter(s, row, col, args[2]);
    if (!result.ok())
      throw vcl::EError(QStringLiteral("%1 (character %2)").arg(result.message()).arg(result.error.offset + 2));
    if (opened.object) {
      opened.object->setPackage(doc.save());
      opened.object->SaveToFile(out);
    } else {
      const QString full = QFileInfo(out).absoluteFilePath();
      const vcl::WriteOutcome outcome = vcl::writeFileSafely(full, {doc.save()});
      if (outcome.kind == vcl::WriteOutcome::CannotCreate) throw vcl::EError(vcl::cannotCreateMessage(full, outcome.reason));
      if (!outcome.ok()) throw vcl::EError(QStringLiteral("Stream write error"));
    }
  } catch (const vcl::EError& e) {
    larventa_tool::err(QStringLiteral("workbook set: ") + e.message());
    return 1;
  }
  return 0;
}

const larventa_tool::Registrar dumpReg{{"workbook dump", "workbook dump FILE [--recalc]", &dump}};
const larventa_tool::Registrar setReg{{"workbook set", "workbook set FILE CELL INPUT [OUT]", &set}};

}  // namespace
