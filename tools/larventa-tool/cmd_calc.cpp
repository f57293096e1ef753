// larventa-tool calc [--stored]: puts lines "CELL<TAB>INPUT" from standard
// input on one sheet, recalculates and prints, in the input order,
// "CELL<TAB>DISPLAYED<TAB>TYPE" and for formulas "<TAB>STORED FORM", control
// characters escaped as `workbook dump` escapes them (\\t, \\n, \\u0001).
#include "platform/sheet/parser.h"
#include "platform/sheet/workbook.h"
#include "tools/larventa-tool/command.h"

#include <QFile>
#include <QTextStream>

namespace {

int run(const QStringList& args) {
  bool stored = false;
  for (const QString& a : args) {
    if (a == u"--stored") stored = true;
    else {
      larventa_tool::err(QStringLiteral("calc: unknown option %1").arg(a));
      return 2;
    }
  }
  sheet::Workbook book;
  const int s = book.addSheet(QStringLiteral("Лист1"));
  struct Line {
    QString name;
    int32_t row = -1, col = -1;
  };
  std::vector<Line> lines;
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return 1;
  QTextStream stream(&in);
  stream.setEncoding(QStringConverter::Utf8);
  int status = 0;
  QString text;
  int number = 0;
  while (stream.readLineInto(&text)) {
    ++number;
    if (text.endsWith(u'\r')) text.chop(1);
    if (text.trimmed().isEmpty()) continue;
    const qsizetype tab = text.indexOf(u'\t');
    Line line;
    line.name = (tab < 0 ? text : text.left(tab)).trimmed();
    const QString input = tab < 0 ? QString() : text.mid(tab + 1);
    uint8_t abs;
    if (!sheet::parseCellName(line.name, &line.row, &line.col, &abs)) {
      larventa_tool::err(QStringLiteral("calc: line %1: \"%2\" is not a cell").arg(number).arg(line.name));
      status = 1;
      continue;
    }
    const sheet::InputResult r = stored ? book.setStored(s, line.row, line.col, input)
                                        : book.setInput(s, line.row, line.col, input);
    if (!r.ok()) {
      larventa_tool::err(QStringLiteral("calc: %1: %2 (character %3)")
                             .arg(line.name, r.message())
                             .arg(r.error.offset + 2));  // counted with the '=' from 1
      status = 1;
    }
    lines.push_back(line);
  }
  const sheet::RecalcReport report = book.recalculate();
  for (const auto& cycle : report.cycles) {
    QStringList cells;
    for (const sheet::CellRef& c : cycle) {
      for (const Line& l : lines)
        if (l.row == c.row && l.col == c.col) {
          cells << l.name.toUpper();
          break;
        }
    }
    larventa_tool::err(QStringLiteral("calc: circular reference: %1").arg(cells.join(u' ')));
  }
  for (const Line& l : lines) {
    const sheet::Value v = book.value(s, l.row, l.col);
    QString out = l.name + u'\t' + larventa_tool::escapedText(book.displayText(s, l.row, l.col)) + u'\t' +
                  QLatin1String(sheet::typeName(v.type()));
    if (book.kind(s, l.row, l.col) == sheet::CellKind::Formula)
      out += u'\t' + larventa_tool::escapedText(book.storedFormula(s, l.row, l.col));
    larventa_tool::out(out);
  }
  return status;
}

const larventa_tool::Registrar reg{{"calc", "calc [--stored] < CELL<TAB>INPUT lines", &run}};

}  // namespace
