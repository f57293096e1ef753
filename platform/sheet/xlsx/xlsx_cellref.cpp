#include "platform/sheet/xlsx/xlsx_cellref.h"

namespace sheet::xlsx {

namespace {

bool isLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(QChar c) { return isLetter(c) || isDigit(c) || c == u'_' || c == u'.' || c == u'$' || c == u'\\' || c == u'?' || c.unicode() > 127; }

// Letters of a column, 0-based; -1 when not a column of the sheet.
int columnOf(QStringView letters) {
  if (letters.isEmpty() || letters.size() > 3) return -1;
  int col = 0;
  for (QChar c : letters) {
    if (!isLetter(c)) return -1;
    col = col * 26 + (c.toUpper().unicode() - u'A' + 1);
  }
  return col <= kMaxColumns ? col - 1 : -1;
}

// Digits of a row, 0-based; -1 when not a row of the sheet.
int rowOf(QStringView digits) {
  if (digits.isEmpty() || digits.size() > 7 || digits[0] == u'0') return -1;
  int row = 0;
  for (QChar c : digits) {
    if (!isDigit(c)) return -1;
    row = row * 10 + (c.unicode() - u'0');
  }
  return row <= kMaxRows ? row - 1 : -1;
}

QString columnName(int col) {
  QString s;
  for (int n = col + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
  return s;
}

// One coordinate of a reference: "$"? then the letters or digits.
struct Coord {
  bool absolute = false;
  int index = -1;
};

Coord columnPart(QStringView t) {
  Coord p;
  if (t.startsWith(u'$')) {
    p.absolute = true;
    t = t.sliced(1);
  }
  p.index = columnOf(t);
  return p;
}

Coord rowPart(QStringView t) {
  Coord p;
  if (t.startsWith(u'$')) {
    p.absolute = true;
    t = t.sliced(1);
  }
  p.index = rowOf(t);
  return p;
}

// A cell reference token: $?letters$?digits.
bool splitCell(QStringView t, Coord* col, Coord* row) {
  qsizetype i = t.startsWith(u'$') ? 1 : 0;
  while (i < t.size() && isLetter(t[i])) ++i;
  if (i == (t.startsWith(u'$') ? 1 : 0)) return false;
  *col = columnPart(t.first(i));
  *row = rowPart(t.sliced(i));
  return col->index >= 0 && row->index >= 0;
}

bool shiftPart(Coord& p, int delta, int limit) {
  if (p.absolute) return true;
  p.index += delta;
  return p.index >= 0 && p.index < limit;
}

QString colText(const Coord& p) { return (p.absolute ? QStringLiteral("$") : QString()) + columnName(p.index); }
QString rowText(const Coord& p) { return (p.absolute ? QStringLiteral("$") : QString()) + QString::number(p.index + 1); }

const QString kRefError = QStringLiteral("#REF!");

}  // namespace

QString cellName(int row, int col) { return columnName(col) + QString::number(row + 1); }

bool parseCellName(QStringView text, int* row, int* col) {
  Coord c, r;
  if (text.contains(u'$') || !splitCell(text, &c, &r)) return false;
  *row = r.index;
  *col = c.index;
  return true;
}

bool parseRange(QStringView text, CellRange* range) {
  const qsizetype colon = text.indexOf(u':');
  QStringView first = colon < 0 ? text : text.first(colon);
  QStringView last = colon < 0 ? text : text.sliced(colon + 1);
  if (!parseCellName(first, &range->firstRow, &range->firstCol) ||
      !parseCellName(last, &range->lastRow, &range->lastCol))
    return false;
  if (range->firstRow > range->lastRow) std::swap(range->firstRow, range->lastRow);
  if (range->firstCol > range->lastCol) std::swap(range->firstCol, range->lastCol);
  return true;
}

QString rangeName(const CellRange& r) {
  const QString first = cellName(r.firstRow, r.firstCol);
  if (r.firstRow == r.lastRow && r.firstCol == r.lastCol) return first;
  return first + u':' + cellName(r.lastRow, r.lastCol);
}

QString shiftFormula(QStringView f, int dRow, int dCol) {
  QString out;
  out.reserve(f.size() + 8);
  qsizetype i = 0;
  auto tokenAt = [&](qsizetype from) {
    qsizetype end = from;
    while (end < f.size() && isNameChar(f[end])) ++end;
    return end;
  };
  while (i < f.size()) {
    const QChar c = f[i];
    if (c == u'"' || c == u'\'') {  // text literal or quoted sheet name: copied as is
      qsizetype j = i + 1;
      while (j < f.size()) {
        if (f[j] == c) {
          if (j + 1 < f.size() && f[j + 1] == c) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      j = qMin(j + 1, f.size());
      out += f.sliced(i, j - i);
      i = j;
      continue;
    }
    if (c == u'[') {  // structured reference or external book: not moved
      const qsizetype close = f.indexOf(u']', i);
      const qsizetype j = close < 0 ? f.size() : close + 1;
      out += f.sliced(i, j - i);
      i = j;
      continue;
    }
    if (!isNameChar(c)) {
      out += c;
      ++i;
      continue;
    }
    const qsizetype end = tokenAt(i);
    const QStringView token = f.sliced(i, end - i);
    const bool call = end < f.size() && f[end] == u'(';
    if (end < f.size() && f[end] == u'!') {  // a sheet name, never a reference
      out += token;
      i = end;
      continue;
    }
    Coord col, row;
    if (!call && !isDigit(c) && splitCell(token, &col, &row)) {
      const bool ok = shiftPart(col, dCol, kMaxColumns) && shiftPart(row, dRow, kMaxRows);
      out += ok ? colText(col) + rowText(row) : kRefError;
      i = end;
      continue;
    }
    // Whole columns "A:C" and whole rows "1:3" come as two tokens around ':'.
    if (!call && end < f.size() && f[end] == u':') {
      const qsizetype end2 = tokenAt(end + 1);
      const QStringView second = f.sliced(end + 1, end2 - end - 1);
      Coord a = columnPart(token), b = columnPart(second);
      const bool columns = a.index >= 0 && b.index >= 0;
      if (!columns) {
        a = rowPart(token);
        b = rowPart(second);
      }
      if (a.index >= 0 && b.index >= 0) {
        const int delta = columns ? dCol : dRow;
        const int limit = columns ? kMaxColumns : kMaxRows;
        const bool ok = shiftPart(a, delta, limit) && shiftPart(b, delta, limit);
        out += !ok ? kRefError
                   : columns ? colText(a) + u':' + colText(b) : rowText(a) + u':' + rowText(b);
        i = end2;
        continue;
      }
    }
    out += token;
    i = end;
  }
  return out;
}

}  // namespace sheet::xlsx
