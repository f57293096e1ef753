// Date functions over day numbers of the 1900 system.
#include "platform/sheet/date_serial.h"
#include "platform/sheet/function_table.h"
#include "platform/sheet/number_display.h"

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

// ДЕНЬНЕД: 1 Sunday..7 Saturday (type 1), 1 Monday..7 Sunday (2), 0 Monday..6 Sunday (3).
Value weekday_(Call& c) {
  const double s = c.number(0);
  if (s < 0 || s > kMaxDateSerial) return err(ErrorCode::Num);
  const int type = c.has(1) ? int(std::trunc(c.number(1))) : 1;
  const int w = weekday(s);  // 0 Sunday
  switch (type) {
    case 1: return Value::number(w + 1);
    case 2: return Value::number(w == 0 ? 7 : w);
    case 3: return Value::number(w == 0 ? 6 : w - 1);
    default: return err(ErrorCode::Num);
  }
}

// ВРЕМЯ(часы;минуты;секунды): a fraction of a day; minutes and seconds carry over.
Value time_(Call& c) {
  const double h = std::trunc(c.number(0)), m = std::trunc(c.number(1)), s = std::trunc(c.number(2));
  if (h > 32767 || m > 32767 || s > 32767) return err(ErrorCode::Num);
  const double total = h * 3600 + m * 60 + s;
  if (total < 0) return err(ErrorCode::Num);
  return Value::number(std::fmod(total, 86400.0) / 86400.0);
}

// ЧАС, МИНУТЫ, СЕКУНДЫ of a time (the day is ignored), rounded to the second.
template <int Part>
Value timePart(Call& c) {
  const double s = c.number(0);
  if (s < 0 || s > kMaxDateSerial + 1) return err(ErrorCode::Num);
  const double seconds = std::round((s - std::floor(s)) * 86400.0);
  const int64_t t = int64_t(seconds) % 86400;
  return Value::number(Part == 0 ? t / 3600 : Part == 1 ? (t / 60) % 60 : t % 60);
}

// ДАТАЗНАЧ, ВРЕМЗНАЧ: the date or the time a text reads as.
Value dateValue(Call& c) {
  double x;
  if (!parseDisplayedNumber(c.text(0), &x) || x < 1) return err(ErrorCode::Value);
  return Value::number(std::floor(x));
}
Value timeValue(Call& c) {
  double x;
  if (!parseDisplayedNumber(c.text(0), &x) || x < 0) return err(ErrorCode::Value);
  return Value::number(x - std::floor(x));
}

// ДАТАМЕС, КОНМЕСЯЦА: months later, the same day (the month's last if shorter) or the month's end.
Value monthsLater(Call& c, bool toEnd) {
  const double s = c.number(0), months = std::trunc(c.number(1));
  if (s < 0 || s > kMaxDateSerial || std::fabs(months) > 120000) return err(ErrorCode::Num);
  const CivilDate d = dateFromSerial(s);
  double firstOfNext;
  if (!serialFromDate(d.year, d.month + int64_t(months) + 1, 1, &firstOfNext)) return err(ErrorCode::Num);
  const int lastDay = dateFromSerial(firstOfNext - 1).day;
  double out;
  if (!serialFromDate(d.year, d.month + int64_t(months), toEnd ? lastDay : std::min(d.day, lastDay), &out))
    return err(ErrorCode::Num);
  return Value::number(out);
}
Value edate(Call& c) { return monthsLater(c, false); }
Value eomonth(Call& c) { return monthsLater(c, true); }

// ДНЕЙ360: days between two dates in a year of twelve 30-day months (US method, or European with ИСТИНА).
Value days360(Call& c) {
  const double a = c.number(0), b = c.number(1);
  if (a < 0 || b < 0 || a > kMaxDateSerial || b > kMaxDateSerial) return err(ErrorCode::Num);
  const bool european = c.has(2) && c.value(2).asBoolean();
  CivilDate s = dateFromSerial(a), e = dateFromSerial(b);
  auto lastOfFebruary = [](const CivilDate& d) {
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.month == 2 && d.day == (leap ? 29 : 28);
  };
  int sd = s.day, ed = e.day;
  if (european) {
    sd = std::min(sd, 30);
    ed = std::min(ed, 30);
  } else {
    if (sd == 31 || lastOfFebruary(s)) sd = 30;
    if (ed == 31 && sd >= 30) ed = 30;
  }
  return Value::number(360.0 * (e.year - s.year) + 30.0 * (e.month - s.month) + (ed - sd));
}

// РАЗНДАТ(нач_дата;кон_дата;единица): whole years, months or days between two dates.
Value datedif(Call& c) {
  const double a = std::floor(c.number(0)), b = std::floor(c.number(1));
  if (a < 0 || b > kMaxDateSerial || a > b) return err(ErrorCode::Num);
  const QString unit = c.text(2).toUpper();
  const CivilDate s = dateFromSerial(a), e = dateFromSerial(b);
  int months = (e.year - s.year) * 12 + (e.month - s.month) - (e.day < s.day ? 1 : 0);
  if (unit == u"D") return Value::number(b - a);
  if (unit == u"M") return Value::number(months);
  if (unit == u"Y") return Value::number(months / 12);
  if (unit == u"YM") return Value::number(months % 12);
  if (unit == u"MD") {
    double start;
    if (!serialFromDate(e.year, e.month - (e.day < s.day ? 1 : 0), s.day, &start)) return err(ErrorCode::Num);
    return Value::number(b - start);
  }
  if (unit == u"YD") {
    double start;
    const int64_t year = (e.month > s.month || (e.month == s.month && e.day >= s.day)) ? e.year : e.year - 1;
    if (!serialFromDate(year, s.month, s.day, &start)) return err(ErrorCode::Num);
    return Value::number(b - start);
  }
  return err(ErrorCode::Num);
}

constexpr std::array kRows{
    FunctionRow{"DATEDIF", datedif, 3, 3, "nnt"},
    FunctionRow{"DATEVALUE", dateValue, 1, 1, "t"},
    FunctionRow{"DAYS360", days360, 2, 3, "nnl"},
    FunctionRow{"EDATE", edate, 2, 2, "n"},
    FunctionRow{"EOMONTH", eomonth, 2, 2, "n"},
    FunctionRow{"HOUR", timePart<0>, 1, 1, "n"},
    FunctionRow{"MINUTE", timePart<1>, 1, 1, "n"},
    FunctionRow{"SECOND", timePart<2>, 1, 1, "n"},
    FunctionRow{"TIME", time_, 3, 3, "n"},
    FunctionRow{"TIMEVALUE", timeValue, 1, 1, "t"},
    FunctionRow{"WEEKDAY", weekday_, 1, 2, "n"},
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
