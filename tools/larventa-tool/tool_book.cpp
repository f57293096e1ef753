#include "tools/larventa-tool/tool_book.h"

#include "platform/sheet/parser.h"
#include "platform/sheet/xlsx/xlsx_package.h"

#include <QRegularExpression>
#include <map>
#include <optional>

namespace larventa_tool {

namespace {

struct Style {
  bool bold = false, italic = false, border = false;
  std::optional<QRgb> fill, color;
  sheet::xlsx::HAlign align = sheet::xlsx::HAlign::General;
  QString format;
  auto key() const {
    return std::make_tuple(bold, italic, border, fill.value_or(0) | (fill ? 0x1000000u : 0u),
                           color.value_or(0) | (color ? 0x1000000u : 0u), int(align), format);
  }
};

struct Range {
  int firstRow, firstCol, lastRow, lastCol;
};

struct SheetSource {
  QString name;
  std::vector<std::tuple<int, int, int, QString>> inputs;  // line, row, col, text
  std::map<std::pair<int, int>, Style> styles;
  std::vector<std::tuple<int, int, double>> widths;        // first col, last col, characters
  std::vector<Range> merges;
};

bool parseCell(const QString& word, int& row, int& col) {
  int32_t r = 0, c = 0;
  uint8_t abs = 0;
  if (!sheet::parseCellName(word, &r, &c, &abs) || abs) return false;
  row = r;
  col = c;
  return true;
}

bool parseRange(const QString& word, Range& range) {
  const QStringList ends = word.split(QLatin1Char(':'));
  if (ends.size() > 2 || !parseCell(ends[0], range.firstRow, range.firstCol)) return false;
  if (ends.size() == 1) {
    range.lastRow = range.firstRow;
    range.lastCol = range.firstCol;
    return true;
  }
  if (!parseCell(ends[1], range.lastRow, range.lastCol)) return false;
  return range.firstRow <= range.lastRow && range.firstCol <= range.lastCol;
}

int columnOf(const QString& letters) {
  int col = 0;
  for (const QChar c : letters) {
    if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return -1;
    col = col * 26 + (c.unicode() - 'A' + 1);
  }
  return letters.isEmpty() || col > 16384 ? -1 : col - 1;
}

std::optional<QRgb> parseColour(const QString& word) {
  static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
  const auto m = hex.match(word);
  if (!m.hasMatch()) return std::nullopt;
  return qRgb(m.captured(1).mid(0, 2).toInt(nullptr, 16), m.captured(1).mid(2, 2).toInt(nullptr, 16),
              m.captured(1).mid(4, 2).toInt(nullptr, 16));
}

constexpr char kThinBorders[] =
    "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
    "<border><left style=\"thin\"><color indexed=\"64\"/></left><right style=\"thin\"><color indexed=\"64\"/></right>"
    "<top style=\"thin\"><color indexed=\"64\"/></top><bottom style=\"thin\"><color indexed=\"64\"/></bottom>"
    "<diagonal/></border></borders>";

// Adds the styles the cells ask for and points each cell at its own.
void applyStyles(sheet::xlsx::Package& package, const std::vector<SheetSource>& sheets) {
  using namespace sheet::xlsx;
  Styles& styles = package.styles;
  bool borders = false;
  std::map<decltype(Style().key()), int> made;
  std::map<QString, int> formats;
  int nextFormat = 164;
  for (const auto& [id, code] : styles.numFmts) nextFormat = std::max(nextFormat, id + 1);
  auto xfOf = [&](const Style& style) {
    const auto key = style.key();
    if (auto found = made.find(key); found != made.end()) return found->second;
    Font font = styles.fonts.empty() ? Font{} : styles.fonts.front();
    font.bold = style.bold;
    font.italic = style.italic;
    if (style.color) font.color = {Color::Kind::Rgb, 0xFF000000u | *style.color};
    styles.fonts.push_back(font);
    CellXf xf = styles.cellXfs.empty() ? CellXf{} : styles.cellXfs.front();
    xf.fontId = int(styles.fonts.size()) - 1;
    if (style.fill) {
      Fill fill;
      fill.pattern = QStringLiteral("solid");
      fill.fg = {Color::Kind::Rgb, 0xFF000000u | *style.fill};
      fill.bg = {Color::Kind::Indexed, 0, 64};
      styles.fills.push_back(fill);
      xf.fillId = int(styles.fills.size()) - 1;
    }
    if (style.border) {
      xf.borderId = 1;
      borders = true;
    }
    xf.horizontal = style.align;
    if (!style.format.isEmpty()) {
      const QString code = fileFormatCode(style.format);
      if (!formats.count(code)) {
        formats[code] = nextFormat;
        styles.numFmts[nextFormat++] = code;
      }
      xf.numFmtId = formats[code];
    }
    styles.cellXfs.push_back(xf);
    return made[key] = int(styles.cellXfs.size()) - 1;
  };
  for (size_t s = 0; s < sheets.size(); ++s) {
    SheetData& sheet = package.sheets[s];
    for (const auto& [address, style] : sheets[s].styles) {
      const int xf = xfOf(style);
      auto cell = std::find_if(sheet.cells.begin(), sheet.cells.end(),
                               [&](const CellRecord& c) { return c.row == address.first && c.col == address.second; });
      if (cell == sheet.cells.end()) {
        CellRecord empty;
        empty.row = address.first;
        empty.col = address.second;
        empty.value.clear();
        cell = sheet.cells.insert(std::upper_bound(sheet.cells.begin(), sheet.cells.end(), empty,
                                                   [](const CellRecord& a, const CellRecord& b) {
                                                     return std::tie(a.row, a.col) < std::tie(b.row, b.col);
                                                   }),
                                  empty);
      }
      cell->style = xf;
    }
    for (const auto& [first, last, width] : sheets[s].widths) {
      ColumnRange range;
      range.first = first;
      range.last = last;
      range.width = width;
      range.customWidth = true;
      sheet.columns.push_back(range);
    }
    std::sort(sheet.columns.begin(), sheet.columns.end(),
              [](const ColumnRange& a, const ColumnRange& b) { return a.first < b.first; });
    for (const Range& m : sheets[s].merges) sheet.merges.push_back({m.firstRow, m.firstCol, m.lastRow, m.lastCol});
  }
  if (borders) {
    auto old = std::find_if(styles.otherElements.begin(), styles.otherElements.end(),
                            [](const RawElement& e) { return e.name == QLatin1String("borders"); });
    if (old != styles.otherElements.end())
      old->xml = QString::fromLatin1(kThinBorders);
    else
      styles.otherElements.push_back({QStringLiteral("borders"), QString::fromLatin1(kThinBorders)});
  }
}

}  // namespace

QString fileFormatCode(const QString& russian) {
  // Dates name their parts in Russian letters; numbers swap the separators:
  // the decimal comma becomes a point, a blank between digit places the
  // thousands comma. Quoted text stays as it is.
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < russian.size(); ++i) {
    const QChar c = russian[i];
    if (c == QLatin1Char('"')) quoted = !quoted;
    if (quoted || c == QLatin1Char('"')) {
      out += c;
      continue;
    }
    const auto placeholder = [&](qsizetype at) {
      return at >= 0 && at < russian.size() && (russian[at] == QLatin1Char('#') || russian[at] == QLatin1Char('0'));
    };
    if (c == QLatin1Char(',')) out += QLatin1Char('.');
    else if (c == QLatin1Char('.') && !russian.contains(QRegularExpression(QStringLiteral("[ДдМмГг]")))) out += QLatin1Char(',');
    else if ((c == QLatin1Char(' ') || c == QChar(0x00A0)) && placeholder(i - 1) && placeholder(i + 1)) out += QLatin1Char(',');
    else if (c == QChar(0x0414) || c == QChar(0x0434)) out += QLatin1Char('d');   // Д д
    else if (c == QChar(0x041C) || c == QChar(0x043C)) out += QLatin1Char('m');   // М м
    else if (c == QChar(0x0413) || c == QChar(0x0433)) out += QLatin1Char('y');   // Г г
    else if (c == QChar(0x0447) || c == QChar(0x0427)) out += QLatin1Char('h');   // ч
    else if (c == QChar(0x0441) || c == QChar(0x0421)) out += QLatin1Char('s');   // с
    else if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) out += QStringLiteral("\"%1\"").arg(c);
    else out += c;
  }
  return out.replace(QStringLiteral("\"\""), QString());
}

BookResult buildBook(const QString& source) {
  BookResult result;
  std::vector<SheetSource> sheets;
  auto current = [&]() -> SheetSource& {
    if (sheets.empty()) sheets.push_back({QStringLiteral("Лист1"), {}, {}, {}, {}});
    return sheets.back();
  };
  const QStringList lines = source.split(QLatin1Char('\n'));
  static const QRegularExpression input(QStringLiteral("^([A-Z]+[0-9]+):(?: (.*))?$"));
  for (int i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    const int number = i + 1;
    auto error = [&](const QString& what) { result.errors << QStringLiteral("%1: %2").arg(number).arg(what); };
    if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
    if (const auto m = input.match(line); m.hasMatch()) {
      int row = 0, col = 0;
      if (!parseCell(m.captured(1), row, col)) {
        error(QStringLiteral("not a cell: ") + m.captured(1));
        continue;
      }
      current().inputs.emplace_back(number, row, col, m.captured(2));
      continue;
    }
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
    if (word == QLatin1String("sheet")) {
      if (rest.isEmpty()) error(QStringLiteral("a sheet needs a name"));
      if (sheets.size() == 1 && sheets.front().inputs.empty() && sheets.front().styles.empty() &&
          sheets.front().name == QLatin1String("Лист1") && number > 0 && sheets.front().widths.empty())
        sheets.front().name = rest;
      else
        sheets.push_back({rest, {}, {}, {}, {}});
      continue;
    }
    if (word == QLatin1String("width")) {
      const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      bool ok = parts.size() == 2;
      const double width = ok ? parts[1].toDouble(&ok) : 0;
      const QStringList columns = ok ? parts[0].split(QLatin1Char(':')) : QStringList();
      const int first = columns.isEmpty() ? -1 : columnOf(columns.front());
      const int last = columns.isEmpty() ? -1 : columnOf(columns.back());
      if (!ok || first < 0 || last < first || width <= 0 || width > 255) {
        error(QStringLiteral("width COLUMNS CHARACTERS, as \"width A:C 14\""));
        continue;
      }
      current().widths.emplace_back(first, last, width);
      continue;
    }
    const QStringList parts = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Range range{};
    if (parts.isEmpty() || !parseRange(parts[0], range)) {
      error(QStringLiteral("unknown line; a cell input is \"A1: text\""));
      continue;
    }
    const QString value = rest.section(QLatin1Char(' '), 1).trimmed();
    std::function<void(Style&)> apply;
    if (word == QLatin1String("bold")) apply = [](Style& s) { s.bold = true; };
    else if (word == QLatin1String("italic")) apply = [](Style& s) { s.italic = true; };
    else if (word == QLatin1String("border")) apply = [](Style& s) { s.border = true; };
    else if (word == QLatin1String("fill") || word == QLatin1String("color")) {
      const std::optional<QRgb> colour = parseColour(value);
      if (!colour) {
        error(QStringLiteral("a colour is #RRGGBB"));
        continue;
      }
      const bool fill = word == QLatin1String("fill");
      apply = [fill, colour](Style& s) { (fill ? s.fill : s.color) = colour; };
    } else if (word == QLatin1String("align")) {
      using sheet::xlsx::HAlign;
      const HAlign align = value == QLatin1String("left") ? HAlign::Left
                           : value == QLatin1String("center") ? HAlign::Center
                           : value == QLatin1String("right") ? HAlign::Right : HAlign::General;
      if (align == HAlign::General) {
        error(QStringLiteral("align is left, center or right"));
        continue;
      }
      apply = [align](Style& s) { s.align = align; };
    } else if (word == QLatin1String("format")) {
      if (value.isEmpty()) {
        error(QStringLiteral("format needs a code"));
        continue;
      }
      apply = [value](Style& s) { s.format = value; };
    } else if (word == QLatin1String("merge")) {
      current().merges.push_back(range);
      continue;
    } else {
      error(QStringLiteral("unknown instruction ") + word);
      continue;
    }
    if ((range.lastRow - range.firstRow + 1) * (range.lastCol - range.firstCol + 1) > 10000) {
      error(QStringLiteral("range too large"));
      continue;
    }
    for (int r = range.firstRow; r <= range.lastRow; ++r)
      for (int c = range.firstCol; c <= range.lastCol; ++c) apply(current().styles[{r, c}]);
  }
  current();

  sheet::xlsx::Package package = sheet::xlsx::blankWorkbook();
  const sheet::xlsx::SheetData model = package.sheets.front();
  package.sheets.clear();
  for (const SheetSource& s : sheets) {
    sheet::xlsx::SheetData data = model;
    data.name = s.name;
    data.cells.clear();
    if (!package.sheets.empty()) data.partName.clear();
    package.sheets.push_back(data);
  }
  auto document = std::make_unique<sheet::book::Document>(package);
  for (size_t s = 0; s < sheets.size(); ++s)
    for (const auto& [number, row, col, text] : sheets[s].inputs) {
      const sheet::InputResult entered = document->enter(int(s), row, col, text);
      if (!entered.ok()) result.errors << QStringLiteral("%1: %2").arg(number).arg(entered.message());
    }
  sheet::xlsx::Package styled = document->updatedPackage();
  applyStyles(styled, sheets);
  result.xlsx = sheet::xlsx::write(styled);
  auto read = sheet::book::Document::read(result.xlsx, false);
  if (auto* built = std::get_if<std::unique_ptr<sheet::book::Document>>(&read)) result.document = std::move(*built);
  else result.errors << QStringLiteral("1: the workbook does not read back");
  return result;
}

}  // namespace larventa_tool
