// Date functions over day numbers of the 1900 system.
#include "platform/sheet/date_serial.h"
#include "platform/sheet/function_table.h"

#include <array>
#include <cmath>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }

Value today(Call& c) { return Value::number(std::floor(c.evaluator().cells().now())); }
Value now(Call& c) { return Value::number(c.evaluator().cells().now()); }

Value date(Call& c) {
  auto part = [&](int i) { return int64_t(std::clamp(std::trunc(c.number(i)), -1e9, 1e9)); };
  double serial;
  if (!serialFromDate(part(0), part(1), part(2), &serial)) return err(ErrorCode::Num);
  return Value::number(serial);
}

template <int CivilDate::*Field>
Value datePart(Call& c) {
  const double s = c.number(0);
  if (s < 0 || s > kMaxDateSerial) return err(ErrorCode::Num);
  return Value::number(dateFromSerial(s).*Field);
}

constexpr std::array kRows{
    FunctionRow{"DATE", date, 3, 3, "n"},
    FunctionRow{"DAY", datePart<&CivilDate::day>, 1, 1, "n"},
    FunctionRow{"MONTH", datePart<&CivilDate::month>, 1, 1, "n"},
    FunctionRow{"NOW", now, 0, 0, "n", true},
    FunctionRow{"TODAY", today, 0, 0, "n", true},
    FunctionRow{"YEAR", datePart<&CivilDate::year>, 1, 1, "n"},
};

}  // namespace

std::span<const FunctionRow> dateFunctions() { return kRows; }

}  // namespace sheet
