// Functions over lists and ranges: sums, counts, order statistics, criteria.
#include "platform/sheet/function_table.h"
#include "platform/sheet/number_display.h"
#include "platform/sheet/translation.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }

Value sum(Call& c) {
  double s = 0;
  if (auto e = forEachNumber(c, 0, [&s](double x) { s += x; })) return err(*e);
  return numberOrError(s);
}
Value product(Call& c) {
  double p = 1;
  bool any = false;
  if (auto e = forEachNumber(c, 0, [&](double x) { p *= x; any = true; })) return err(*e);
  return numberOrError(any ? p : 0);
}
Value average(Call& c) {
  double s = 0;
  int64_t n = 0;
  if (auto e = forEachNumber(c, 0, [&](double x) { s += x; ++n; })) return err(*e);
  if (n == 0) return err(ErrorCode::Div0);
  return numberOrError(s / double(n));
}
Value extreme(Call& c, bool wantMax) {
  double best = 0;
  bool any = false;
  if (auto e = forEachNumber(c, 0, [&](double x) {
        if (!any || (wantMax ? x > best : x < best)) best = x;
        any = true;
      }))
    return err(*e);
  return Value::number(best);
}
Value max_(Call& c) { return extreme(c, true); }
Value min_(Call& c) { return extreme(c, false); }

// СЧЁТ counts numbers; written arguments also count when they read as one.
// Errors are not counted and do not stop it.
Value count(Call& c) {
  double n = 0;
  forEachArgumentValue(c, 0, [&n](const Value& v, bool direct) -> std::optional<ErrorCode> {
    double x;
    if (v.isNumber() || (direct && (v.isBoolean() || (v.isText() && !toNumber(v, &x))))) ++n;
    return std::nullopt;
  });
  return Value::number(n);
}
Value countA(Call& c) {
  double n = 0;
  forEachArgumentValue(c, 0, [&n](const Value& v, bool) -> std::optional<ErrorCode> {
    if (!v.isEmpty()) ++n;
    return std::nullopt;
  });
  return Value::number(n);
}
Value countBlank(Call& c) {
  const Operand& op = c.operand(0);
  if (!op.isRef) return err(ErrorCode::Value);
  if (!op.area.valid) return err(ErrorCode::Ref);
  const Area& a = op.area;
  double cells = (double(a.row2) - a.row + 1) * (double(a.col2) - a.col + 1);
  c.evaluator().cells().forEachValue(a, [&cells](int32_t, int32_t, const Value& v) {
    if (!(v.isText() && v.asText().isEmpty())) --cells;  // "" counts as blank
    return true;
  });
  return Value::number(cells);
}

// A criterion of СЧЁТЕСЛИ and СУММЕСЛИ: ">5", "<>", "яб*", 7, ИСТИНА.
struct Criterion {
  enum Op { Eq, Ne, Lt, Le, Gt, Ge } op = Eq;
  Value operand;

  explicit Criterion(const Value& v) {
    if (!v.isText()) {
      operand = v.isEmpty() ? Value::text(QString()) : v;
      return;
    }
    QString s = v.asText();
    static const std::pair<const char*, Op> prefixes[] = {{"<=", Le}, {">=", Ge}, {"<>", Ne}, {"<", Lt}, {">", Gt}, {"=", Eq}};
    for (const auto& [text, o] : prefixes)
      if (s.startsWith(QLatin1String(text))) {
        op = o;
        s.remove(0, int(std::strlen(text)));
        break;
      }
    double x;
    bool b;
    if (parseDisplayedNumber(s, &x)) operand = Value::number(x);
    else if (!s.isEmpty() && !toBoolean(Value::text(s), &b)) operand = Value::boolean(b);
    else operand = Value::text(s);
  }

  bool matches(const Value& cell) const {
    if (operand.isText() && operand.asText().isEmpty()) {
      const bool blank = cell.isEmpty() || (cell.isText() && cell.asText().isEmpty());
      return op == Ne ? !blank : (op == Eq ? blank : false);
    }
    int order;
    if (operand.isNumber()) {
      double x;
      if (cell.isNumber()) x = cell.asNumber();
      else if (cell.isText() && (op == Eq || op == Ne) && parseDisplayedNumber(cell.asText(), &x)) {}
      else return op == Ne;
      order = nearlyEqual(x, operand.asNumber()) ? 0 : (x < operand.asNumber() ? -1 : 1);
    } else if (operand.isBoolean()) {
      if (!cell.isBoolean()) return op == Ne;
      order = int(cell.asBoolean()) - int(operand.asBoolean());
    } else if (operand.isError()) {
      const bool same = cell.isError() && cell.asError() == operand.asError();
      return op == Ne ? !same : (op == Eq && same);
    } else {
      if (!cell.isText()) return op == Ne;
      if (op == Eq || op == Ne) {
        const bool same = wildcardFind(operand.asText(), cell.asText(), 0, true) == 0;
        return op == Eq ? same : !same;
      }
      order = compareText(cell.asText(), operand.asText());
    }
    switch (op) {
      case Eq: return order == 0;
      case Ne: return order != 0;
      case Lt: return order < 0;
      case Le: return order <= 0;
      case Gt: return order > 0;
      case Ge: return order >= 0;
    }
    return false;
  }
};

// Walks every cell of the criteria range, empty ones included when they can match.
Value conditional(Call& c, bool summing) {
  const Operand& range = c.operand(0);
  if (!range.isRef) return err(ErrorCode::Value);
  if (!range.area.valid) return err(ErrorCode::Ref);
  const Criterion criterion(c.value(1));
  const Area& a = range.area;
  Area target = a;
  if (summing && c.has(2)) {
    const Operand& sums = c.operand(2);
    if (!sums.isRef) return err(ErrorCode::Value);
    target.sheet = sums.area.sheet;
    target.row = sums.area.row;
    target.col = sums.area.col;
    target.row2 = target.row + (a.row2 - a.row);
    target.col2 = target.col + (a.col2 - a.col);
    if (!sums.area.valid || target.row2 >= kMaxRows || target.col2 >= kMaxCols) return err(ErrorCode::Ref);
  }
  double total = 0;
  const auto& cells = c.evaluator().cells();
  auto take = [&](int32_t r, int32_t col) {
    if (!summing) {
      total += 1;
      return;
    }
    const Value v = cells.cellValue(target.sheet, target.row + (r - a.row), target.col + (col - a.col));
    if (v.isNumber()) total += v.asNumber();
  };
  if (criterion.matches(Value())) {
    // Blank cells match: walk the whole area (bounded by the table limit).
    const int64_t area = (int64_t(a.row2) - a.row + 1) * (int64_t(a.col2) - a.col + 1);
    if (area > kMaxTableCells) return err(ErrorCode::Value);
    for (int32_t col = a.col; col <= a.col2; ++col)
      for (int32_t r = a.row; r <= a.row2; ++r)
        if (criterion.matches(cells.cellValue(a.sheet, r, col))) take(r, col);
  } else {
    cells.forEachValue(a, [&](int32_t r, int32_t col, const Value& v) {
      if (criterion.matches(v)) take(r, col);
      return true;
    });
  }
  return numberOrError(total);
}
Value sumIf(Call& c) { return conditional(c, true); }
Value countIf(Call& c) { return conditional(c, false); }

Value sumProduct(Call& c) {
  // All the arrays together stay within one table's bound.
  int64_t cells = 0;
  for (int i = 0; i < c.count(); ++i) {
    const Operand& op = c.operand(i);
    cells += op.isRef ? (int64_t(op.area.row2) - op.area.row + 1) * (int64_t(op.area.col2) - op.area.col + 1) : 1;
  }
  if (cells > kMaxTableCells) return err(ErrorCode::Value);
  std::vector<Table> tables(size_t(c.count()));
  for (int i = 0; i < c.count(); ++i) {
    if (auto e = readTable(c.evaluator(), c.operand(i), &tables[size_t(i)])) return err(*e);
    if (tables[size_t(i)].rows != tables[0].rows || tables[size_t(i)].cols != tables[0].cols)
      return err(ErrorCode::Value);
  }
  double total = 0;
  for (size_t k = 0; k < tables[0].cells.size(); ++k) {
    double p = 1;
    for (const Table& t : tables) {
      const Value& v = t.cells[k];
      if (v.isError()) return v;
      p *= v.isNumber() ? v.asNumber() : 0;
    }
    total += p;
  }
  return numberOrError(total);
}

Value kth(Call& c, bool largest) {
  std::vector<double> xs;
  if (auto e = collectNumbers(c, 0, &xs, 1)) return err(*e);
  const double k = std::ceil(c.number(1));
  if (k < 1 || k > double(xs.size())) return err(ErrorCode::Num);
  const size_t i = size_t(k) - 1;
  if (largest) std::nth_element(xs.begin(), xs.begin() + i, xs.end(), std::greater<>());
  else std::nth_element(xs.begin(), xs.begin() + i, xs.end());
  return Value::number(xs[i]);
}
Value large(Call& c) { return kth(c, true); }
Value small(Call& c) { return kth(c, false); }

Value median(Call& c) {
  std::vector<double> xs;
  if (auto e = collectNumbers(c, 0, &xs)) return err(*e);
  if (xs.empty()) return err(ErrorCode::Num);
  std::sort(xs.begin(), xs.end());
  const size_t n = xs.size();
  return numberOrError(n % 2 ? xs[n / 2] : xs[n / 2 - 1] / 2 + xs[n / 2] / 2);
}

Value rank(Call& c) {
  if (!c.operand(1).isRef) return err(ErrorCode::Value);
  const double x = c.number(0);
  const bool ascending = c.has(2) && c.number(2) != 0;
  double before = 0;
  bool found = false;
  if (auto e = forEachNumber(c, 1, [&](double y) {
        if (y == x) found = true;
        if (ascending ? y < x : y > x) ++before;
      }, 2))
    return err(*e);
  if (!found) return err(ErrorCode::NA);
  return Value::number(before + 1);
}

constexpr std::array kRows{
    FunctionRow{"AVERAGE", average, 1, 255, "r", false, false, true},
    FunctionRow{"COUNT", count, 1, 255, "r", false, false, true},
    FunctionRow{"COUNTA", countA, 1, 255, "r", false, false, true},
    FunctionRow{"COUNTBLANK", countBlank, 1, 1, "r", false, false, true},
    FunctionRow{"COUNTIF", countIf, 2, 2, "rs"},
    FunctionRow{"LARGE", large, 2, 2, "rn"},
    FunctionRow{"MAX", max_, 1, 255, "r", false, false, true},
    FunctionRow{"MEDIAN", median, 1, 255, "r", false, false, true},
    FunctionRow{"MIN", min_, 1, 255, "r", false, false, true},
    FunctionRow{"PRODUCT", product, 1, 255, "r", false, false, true},
    FunctionRow{"RANK", rank, 2, 3, "nrn"},
    FunctionRow{"SMALL", small, 2, 2, "rn"},
    FunctionRow{"SUM", sum, 1, 255, "r", false, false, true},
    FunctionRow{"SUMIF", sumIf, 2, 3, "rsr"},
    FunctionRow{"SUMPRODUCT", sumProduct, 1, 255, "r", false, false, true},
};

}  // namespace

std::span<const FunctionRow> statFunctions() { return kRows; }

}  // namespace sheet
