// Logical and information functions.
#include "platform/sheet/function_table.h"

#include <array>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }

// И and ИЛИ: written values must read as logical; cells give their numbers
// and booleans, text in cells is passed over. No logical value at all is #ЗНАЧ!.
Value combine(Call& c, bool isAnd) {
  bool result = isAnd, any = false;
  auto e = forEachArgumentValue(c, 0, [&](const Value& v, bool direct) -> std::optional<ErrorCode> {
    if (v.isError()) return v.asError();
    if (!direct && !(v.isNumber() || v.isBoolean())) return std::nullopt;
    if (direct && v.isEmpty()) return std::nullopt;
    bool b;
    if (auto failure = toBoolean(v, &b)) return failure;
    any = true;
    result = isAnd ? (result && b) : (result || b);
    return std::nullopt;
  });
  if (e) return err(*e);
  if (!any) return err(ErrorCode::Value);
  return Value::boolean(result);
}
Value and_(Call& c) { return combine(c, true); }
Value or_(Call& c) { return combine(c, false); }
Value not_(Call& c) { return Value::boolean(!c.logical(0)); }
Value true_(Call&) { return Value::boolean(true); }
Value false_(Call&) { return Value::boolean(false); }

// Only the branch taken is evaluated.
Value if_(Call& c) {
  const Value condition = c.evaluate(0);
  bool b;
  if (auto e = toBoolean(condition, &b)) return err(*e);
  if (b) return c.count() >= 2 ? c.evaluate(1) : Value::boolean(true);
  return c.count() >= 3 ? c.evaluate(2) : Value::boolean(false);
}
Value ifError(Call& c) {
  const Value v = c.evaluate(0);
  return v.isError() ? c.evaluate(1) : v;
}

Value isNumber(Call& c) { return Value::boolean(c.value(0).isNumber()); }
Value isText(Call& c) { return Value::boolean(c.value(0).isText()); }
Value isError(Call& c) { return Value::boolean(c.value(0).isError()); }
Value na(Call&) { return Value::error(ErrorCode::NA); }
Value isNa(Call& c) { return Value::boolean(c.value(0).isError() && c.value(0).asError() == ErrorCode::NA); }
Value isErr(Call& c) { return Value::boolean(c.value(0).isError() && c.value(0).asError() != ErrorCode::NA); }
Value isLogical(Call& c) { return Value::boolean(c.value(0).isBoolean()); }

Value isBlank(Call& c) {
  const Operand& op = c.operand(0);
  return Value::boolean(op.isRef && c.evaluator().scalar(op).isEmpty());
}

constexpr std::array kRows{
    FunctionRow{"AND", and_, 1, 255, "r", false, false, true},
    FunctionRow{"FALSE", false_, 0, 0, "n"},
    FunctionRow{"IF", if_, 1, 3, "a", false, true},
    FunctionRow{"IFERROR", ifError, 2, 2, "a", false, true},
    FunctionRow{"ISERR", isErr, 1, 1, "a"},
    FunctionRow{"ISLOGICAL", isLogical, 1, 1, "a"},
    FunctionRow{"ISNA", isNa, 1, 1, "a"},
    FunctionRow{"NA", na, 0, 0, "n"},
    FunctionRow{"ISBLANK", isBlank, 1, 1, "r"},
    FunctionRow{"ISERROR", isError, 1, 1, "a"},
    FunctionRow{"ISNUMBER", isNumber, 1, 1, "a"},
    FunctionRow{"ISTEXT", isText, 1, 1, "a"},
    FunctionRow{"NOT", not_, 1, 1, "l"},
    FunctionRow{"OR", or_, 1, 255, "r", false, false, true},
    FunctionRow{"TRUE", true_, 0, 0, "n"},
};

}  // namespace

std::span<const FunctionRow> logicalFunctions() { return kRows; }

}  // namespace sheet
