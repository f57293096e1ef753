// Worksheet parts: the cells, column widths, row heights and merged ranges;
// every other element of the sheet is carried verbatim in its schema place.
#include "platform/sheet/xlsx/xlsx_cellref.h"
#include "platform/sheet/xlsx/xlsx_internal.h"
#include "platform/sheet/xlsx/xlsx_scan.h"

#include <algorithm>
#include <unordered_map>

namespace sheet::xlsx {

namespace {

using Type = CellRecord::Type;

constexpr std::array<std::pair<Type, const char*>, 7> kTypeNames{{
    {Type::Number, "n"},
    {Type::SharedString, "s"},
    {Type::InlineString, "inlineStr"},
    {Type::String, "str"},
    {Type::Boolean, "b"},
    {Type::Error, "e"},
    {Type::Date, "d"},
}};

struct SharedFormula {
  int row, col;
  QString text;
};

// The cell table: rows of cells. `In` is the cursor: XmlIn, or XmlScan for
// the fast first attempt; both see the same checks.
template <class In>
struct CellReader {
  In& in;
  SheetData& sheet;
  std::unordered_map<int, SharedFormula> shared;

  bool bad(const QString& message) {
    in.fail(Error::Code::BadValue, message);
    return false;
  }

  // Text of <is> or a rich run, without phonetic hints.
  QString richText() {
    QString text;
    const int d = in.depth();
    while (in.nextChild(d)) {
      if (in.localName() == u"t") text += in.text();
      else if (in.localName() == u"r") text += richText();
    }
    return decodeXstring(text);
  }

  bool readCell(int row, int* nextCol) {
    CellRecord c;
    c.row = row;
    c.col = *nextCol;
    const QStringView ref = in.attr(u"r");
    if (!ref.isEmpty() && !parseCellName(ref, &c.row, &c.col)) return bad(QStringLiteral("bad cell name \"%1\"").arg(ref));
    if (c.col >= kMaxColumns) return bad(QStringLiteral("cell beyond the last column"));
    *nextCol = c.col + 1;
    const QStringView s = in.attr(u"s");
    if (!s.isEmpty()) {
      bool ok = false;
      c.style = s.toInt(&ok);
      if (!ok || c.style < 0) return bad(QStringLiteral("bad style index \"%1\"").arg(s));
    }
    const QStringView t = in.attr(u"t");
    bool known = t.isEmpty();
    for (const auto& [type, name] : kTypeNames)
      if (t == QLatin1String(name)) {
        c.type = type;
        known = true;
      }
    if (!known) return bad(QStringLiteral("unknown cell type \"%1\"").arg(t));
    c.extra = in.attributesExcept({u"r", u"s", u"t"});

    const int d = in.depth();
    while (in.nextChild(d)) {
      const QStringView n = in.localName();
      if (n == u"v") {
        c.value = in.text();
        if (c.type == Type::String) c.value = decodeXstring(c.value);
      } else if (n == u"is") {
        c.value = richText();
      } else if (n == u"f") {
        if (!readFormula(&c)) return false;
      }
    }
    if (in.failed()) return false;
    if (c.type == Type::SharedString && !c.value.isEmpty()) {
      bool ok = false;
      const int index = c.value.toInt(&ok);
      if (!ok || index < 0) return bad(QStringLiteral("bad shared string index \"%1\"").arg(c.value));
    }
    sheet.cells.push_back(std::move(c));
    return true;
  }

  // Shared formulas are stored once, in the first cell of their range; the
  // model gives every cell its own formula text.
  bool readFormula(CellRecord* c) {
    const bool isShared = in.attr(u"t") == u"shared";
    const QString si = in.attr(u"si").toString();
    if (!isShared) {
      c->formulaAttributes = in.attributesExcept({});
      c->formula = in.text();
      return !in.failed();
    }
    c->formulaAttributes = in.attributesExcept({u"t", u"ref", u"si"});
    bool ok = false;
    const int id = si.toInt(&ok);
    if (!ok) return bad(QStringLiteral("shared formula without an index"));
    const QString text = in.text();
    if (in.failed()) return false;
    if (!text.isEmpty()) {
      shared[id] = {c->row, c->col, text};
      c->formula = text;
      return true;
    }
    const auto it = shared.find(id);
    if (it == shared.end()) return bad(QStringLiteral("shared formula %1 is used before it is given").arg(id));
    c->formula = shiftFormula(it->second.text, c->row - it->second.row, c->col - it->second.col);
    return true;
  }

  bool readSheetData() {
    const int d = in.depth();
    int nextRow = 0;
    while (in.nextChild(d)) {
      if (in.localName() != u"row") continue;
      RowFormat rf;
      rf.row = nextRow;
      const QStringView r = in.attr(u"r");
      if (!r.isEmpty()) {
        bool ok = false;
        rf.row = r.toInt(&ok) - 1;
        if (!ok || rf.row < 0) return bad(QStringLiteral("bad row number \"%1\"").arg(r));
      }
      if (rf.row >= kMaxRows) return bad(QStringLiteral("row beyond the last row"));
      nextRow = rf.row + 1;
      rf.height = in.attr(u"ht").toDouble();
      rf.customHeight = in.attr(u"customHeight") == u"1" || in.attr(u"customHeight") == u"true";
      // spans is only a hint for readers and goes stale with the first edit
      rf.extra = in.attributesExcept({u"r", u"ht", u"customHeight", u"spans"});
      if (rf.height > 0 || rf.customHeight || !rf.extra.empty()) sheet.rows.push_back(rf);
      const int rd = in.depth();
      int nextCol = 0;
      while (in.nextChild(rd))
        if (in.localName() == u"c" && !readCell(rf.row, &nextCol)) return false;
    }
    return !in.failed();
  }
};

// What the fast reader made of the first cell table, and where it stands.
struct FastTable {
  SheetData sheet;  // its cells and rows
  std::unordered_map<int, SharedFormula> shared;
  qsizetype contentStart = -1;
  qsizetype contentEnd = -1;
  qint64 budgetUsed = 0;
  bool adopted = false;
};

// The first "<sheetData" that opens an element, if the fast reader can read
// its content to the end; the general reader checks the rest of the part and
// that this really is the sheet's cell table.
bool scanCellTable(const QString& source, qint64 budget, FastTable* fast) {
  qsizetype at = source.indexOf(u"<sheetData");
  if (at < 0 || at + 10 >= source.size()) return false;
  XmlScan scan(source, at, 2, budget);
  if (!scan.enter(u"sheetData")) return false;
  CellReader<XmlScan> reader{scan, fast->sheet, {}};
  if (!reader.readSheetData() || scan.failed() || scan.contentEnd() < 0) return false;
  fast->shared = std::move(reader.shared);
  fast->contentStart = scan.contentStart();
  fast->contentEnd = scan.contentEnd();
  fast->budgetUsed = budget - scan.budget();
  return true;
}

// The rest of the worksheet, through the general reader. `fast`, when given,
// holds the cell table read already by the fast reader from the stretch that
// `in` skips.
struct SheetReader {
  XmlIn& in;
  SheetData& sheet;
  FastTable* fast = nullptr;
  CellReader<XmlIn> cells{in, sheet, {}};

  bool bad(const QString& message) {
    in.fail(Error::Code::BadValue, message);
    return false;
  }

  bool readSheetData() {
    if (fast) {
      // Only the first cell table, a child of the root whose content is the
      // skipped stretch, can take what the fast reader found.
      if (fast->adopted || in.depth() != 2 || in.offset() != fast->contentStart) return false;
      fast->adopted = true;
      sheet.cells = std::move(fast->sheet.cells);
      sheet.rows = std::move(fast->sheet.rows);
      cells.shared = std::move(fast->shared);
      if (fast->budgetUsed > 0 && !in.takeBudget(fast->budgetUsed)) return false;
    }
    return cells.readSheetData();
  }

  bool readCols() {
    const int d = in.depth();
    while (in.nextChild(d)) {
      if (in.localName() != u"col") continue;
      ColumnRange col;
      bool ok1 = false, ok2 = false;
      col.first = in.attr(u"min").toInt(&ok1) - 1;
      col.last = in.attr(u"max").toInt(&ok2) - 1;
      if (!ok1 || !ok2 || col.first < 0 || col.last < col.first || col.last >= kMaxColumns)
        return bad(QStringLiteral("bad column range"));
      col.width = in.attr(u"width").toDouble();
      col.customWidth = in.attr(u"customWidth") == u"1" || in.attr(u"customWidth") == u"true";
      col.extra = in.attributesExcept({u"min", u"max", u"width", u"customWidth"});
      sheet.columns.push_back(std::move(col));
    }
    return !in.failed();
  }

  bool readMerges() {
    const int d = in.depth();
    while (in.nextChild(d)) {
      if (in.localName() != u"mergeCell") continue;
      CellRange range;
      if (!parseRange(in.attr(u"ref"), &range)) return bad(QStringLiteral("bad merged range \"%1\"").arg(in.attr(u"ref")));
      sheet.merges.push_back(range);
    }
    return !in.failed();
  }

  bool read() {
    if (!in.enterRoot(u"worksheet")) return false;
    sheet.rootAttributes = in.attributesExcept({});
    const int d = in.depth();
    while (in.nextChild(d)) {
      const QStringView n = in.name();
      if (n == u"sheetData") {
        if (!readSheetData()) return false;
      } else if (n == u"cols") {
        if (!readCols()) return false;
      } else if (n == u"mergeCells") {
        if (!readMerges()) return false;
      } else if (n == u"sheetFormatPr") {
        if (in.hasAttr(u"defaultRowHeight")) sheet.defaultRowHeight = in.attr(u"defaultRowHeight").toDouble();
        sheet.defaultColumnWidth = in.attr(u"defaultColWidth").toDouble();
        sheet.sheetFormatExtra = in.attributesExcept({u"defaultRowHeight", u"defaultColWidth"});
      } else if (n == u"dimension") {
        // recomputed on every write
      } else {
        sheet.otherElements.push_back({n.toString(), in.rawElement()});
      }
    }
    if (in.failed()) return false;
    return normalize();
  }

  // Producers are meant to write cells in order; the model promises it.
  bool normalize() {
    auto key = [](const CellRecord& c) { return std::pair(c.row, c.col); };
    auto before = [&](const CellRecord& a, const CellRecord& b) { return key(a) < key(b); };
    if (!std::is_sorted(sheet.cells.begin(), sheet.cells.end(), before))
      std::stable_sort(sheet.cells.begin(), sheet.cells.end(), before);
    for (size_t i = 1; i < sheet.cells.size(); ++i)
      if (key(sheet.cells[i]) == key(sheet.cells[i - 1]))
        return bad(QStringLiteral("cell %1 is given twice").arg(cellName(sheet.cells[i].row, sheet.cells[i].col)));
    std::stable_sort(sheet.rows.begin(), sheet.rows.end(),
                     [](const RowFormat& a, const RowFormat& b) { return a.row < b.row; });
    // A row given twice keeps its first attributes; written twice it would be refused.
    sheet.rows.erase(std::unique(sheet.rows.begin(), sheet.rows.end(),
                                 [](const RowFormat& a, const RowFormat& b) { return a.row == b.row; }),
                     sheet.rows.end());
    return true;
  }
};

void writeCell(XmlOut& out, const CellRecord& c) {
  out.start(QStringLiteral("c"));
  out.attr(QStringLiteral("r"), cellName(c.row, c.col));
  if (c.style != 0) out.attr(QStringLiteral("s"), QString::number(c.style));
  if (c.type != Type::Number)
    for (const auto& [type, name] : kTypeNames)
      if (type == c.type) out.attr(QStringLiteral("t"), QLatin1String(name));
  out.attrs(c.extra);
  if (!c.formula.isEmpty() || !c.formulaAttributes.empty()) {
    out.start(QStringLiteral("f"));
    out.attrs(c.formulaAttributes);
    out.w().writeCharacters(xmlSafe(c.formula));
    out.end();
  }
  if (c.type == Type::InlineString) {
    out.start(QStringLiteral("is"));
    out.start(QStringLiteral("t"));
    const QString text = encodeXstring(c.value);
    if (text.trimmed() != text) out.attr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    out.w().writeCharacters(text);
    out.end();
    out.end();
  } else if (!c.value.isEmpty()) {
    out.w().writeTextElement(QStringLiteral("v"), c.type == Type::String ? encodeXstring(c.value) : xmlSafe(c.value));
  }
  out.end();
}

void writeRows(XmlOut& out, const SheetData& sheet) {
  out.start(QStringLiteral("sheetData"));
  auto cell = sheet.cells.begin();
  auto format = sheet.rows.begin();
  while (cell != sheet.cells.end() || format != sheet.rows.end()) {
    const int row = std::min(cell != sheet.cells.end() ? cell->row : kMaxRows,
                             format != sheet.rows.end() ? format->row : kMaxRows);
    out.start(QStringLiteral("row"));
    out.attr(QStringLiteral("r"), QString::number(row + 1));
    if (format != sheet.rows.end() && format->row == row) {
      if (format->height > 0) out.attr(QStringLiteral("ht"), formatNumber(format->height));
      if (format->customHeight) out.attr(QStringLiteral("customHeight"), QStringLiteral("1"));
      out.attrs(format->extra);
      ++format;
    }
    for (; cell != sheet.cells.end() && cell->row == row; ++cell) writeCell(out, *cell);
    out.end();
  }
  out.end();
}

CellRange usedRange(const SheetData& sheet) {
  if (sheet.cells.empty()) return {};
  CellRange r{sheet.cells.front().row, kMaxColumns, sheet.cells.back().row, 0};
  for (const CellRecord& c : sheet.cells) {
    r.firstCol = std::min(r.firstCol, c.col);
    r.lastCol = std::max(r.lastCol, c.col);
  }
  return r;
}

}  // namespace

bool readSheet(XmlIn& in, SheetData* sheet) {
  SheetReader reader{in, *sheet};
  return reader.read();
}

std::optional<Error> readSheetPart(const QString& part, QByteArrayView bytes, qint64* budget, SheetData* sheet,
                                   SheetPath path, bool* tookFastPath) {
  if (tookFastPath) *tookFastPath = false;
  if (path == SheetPath::Auto) {
    const SheetData given = *sheet;
    const qint64 before = budget ? *budget : kMaxElements;
    XmlIn in(part, bytes, budget);
    FastTable fast;
    if (scanCellTable(in.source(), before, &fast)) {
      in.skipRange(fast.contentStart, fast.contentEnd);
      SheetReader reader{in, *sheet, &fast};
      if (reader.read() && fast.adopted) {
        if (tookFastPath) *tookFastPath = true;
        return std::nullopt;
      }
    }
    // Whatever stopped the fast attempt, the general reader reads the part
    // from the start and reports a fault in it where it is.
    *sheet = given;
    if (budget) *budget = before;
  }
  XmlIn in(part, bytes, budget);
  if (!readSheet(in, sheet)) return in.error();
  return std::nullopt;
}

QByteArray writeSheet(const SheetData& given) {
  // Spreadsheet programs refuse cells or rows out of order or given twice; a
  // model that breaks the order is put right here rather than written broken.
  const bool ordered =
      std::adjacent_find(given.cells.begin(), given.cells.end(), [](const CellRecord& a, const CellRecord& b) {
        return std::pair(a.row, a.col) >= std::pair(b.row, b.col);
      }) == given.cells.end() &&
      std::adjacent_find(given.rows.begin(), given.rows.end(),
                         [](const RowFormat& a, const RowFormat& b) { return a.row >= b.row; }) == given.rows.end();
  if (!ordered) {
    SheetData sorted = given;
    auto key = [](const CellRecord& c) { return std::pair(c.row, c.col); };
    std::stable_sort(sorted.cells.begin(), sorted.cells.end(),
                     [&](const CellRecord& a, const CellRecord& b) { return key(a) < key(b); });
    // of two cells at one address the later one is the newer
    std::reverse(sorted.cells.begin(), sorted.cells.end());
    sorted.cells.erase(std::unique(sorted.cells.begin(), sorted.cells.end(),
                                   [&](const CellRecord& a, const CellRecord& b) { return key(a) == key(b); }),
                       sorted.cells.end());
    std::reverse(sorted.cells.begin(), sorted.cells.end());
    std::stable_sort(sorted.rows.begin(), sorted.rows.end(),
                     [](const RowFormat& a, const RowFormat& b) { return a.row < b.row; });
    sorted.rows.erase(std::unique(sorted.rows.begin(), sorted.rows.end(),
                                  [](const RowFormat& a, const RowFormat& b) { return a.row == b.row; }),
                      sorted.rows.end());
    return writeSheet(sorted);
  }
  const SheetData& sheet = given;
  XmlOut out;
  out.start(QStringLiteral("worksheet"));
  if (sheet.rootAttributes.empty()) {
    out.attr(QStringLiteral("xmlns"), kMainNs);
    out.attr(QStringLiteral("xmlns:r"), kRelNs);
  }
  out.attrs(sheet.rootAttributes);
  std::vector<std::pair<const char*, std::function<void(XmlOut&)>>> made;
  made.emplace_back("dimension", [&](XmlOut& o) {
    o.start(QStringLiteral("dimension"));
    o.attr(QStringLiteral("ref"), rangeName(usedRange(sheet)));
    o.end();
  });
  made.emplace_back("sheetFormatPr", [&](XmlOut& o) {
    o.start(QStringLiteral("sheetFormatPr"));
    if (sheet.defaultColumnWidth > 0) o.attr(QStringLiteral("defaultColWidth"), formatNumber(sheet.defaultColumnWidth));
    o.attr(QStringLiteral("defaultRowHeight"), formatNumber(sheet.defaultRowHeight));
    o.attrs(sheet.sheetFormatExtra);
    o.end();
  });
  if (!sheet.columns.empty())
    made.emplace_back("cols", [&](XmlOut& o) {
      o.start(QStringLiteral("cols"));
      for (const ColumnRange& c : sheet.columns) {
        o.start(QStringLiteral("col"));
        o.attr(QStringLiteral("min"), QString::number(c.first + 1));
        o.attr(QStringLiteral("max"), QString::number(c.last + 1));
        if (c.width > 0) o.attr(QStringLiteral("width"), formatNumber(c.width));
        if (c.customWidth) o.attr(QStringLiteral("customWidth"), QStringLiteral("1"));
        o.attrs(c.extra);
        o.end();
      }
      o.end();
    });
  made.emplace_back("sheetData", [&](XmlOut& o) { writeRows(o, sheet); });
  if (!sheet.merges.empty())
    made.emplace_back("mergeCells", [&](XmlOut& o) {
      o.start(QStringLiteral("mergeCells"));
      o.attr(QStringLiteral("count"), QString::number(sheet.merges.size()));
      for (const CellRange& r : sheet.merges) {
        o.start(QStringLiteral("mergeCell"));
        o.attr(QStringLiteral("ref"), rangeName(r));
        o.end();
      }
      o.end();
    });
  writeInSchemaOrder(
      out,
      {"sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr", "sheetProtection",
       "protectedRanges", "scenarios", "autoFilter", "sortState", "dataConsolidate", "customSheetViews", "mergeCells",
       "phoneticPr", "conditionalFormatting", "dataValidations", "hyperlinks", "printOptions", "pageMargins",
       "pageSetup", "headerFooter", "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors",
       "smartTags", "drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls",
       "webPublishItems", "tableParts", "extLst"},
      sheet.otherElements, std::move(made));
  out.end();
  return out.finish();
}

bool sameSheetContent(const SheetData& a, const SheetData& b) {
  return a.cells == b.cells && a.columns == b.columns && a.rows == b.rows && a.merges == b.merges &&
         a.defaultRowHeight == b.defaultRowHeight && a.defaultColumnWidth == b.defaultColumnWidth &&
         a.sheetFormatExtra == b.sheetFormatExtra && a.rootAttributes == b.rootAttributes &&
         a.otherElements == b.otherElements && a.worksheet == b.worksheet;
}

}  // namespace sheet::xlsx
