// ПРЕОБР, ДЕС.В.ДВ, ДЕС.В.ШЕСТН and РИМСКОЕ.
#include "platform/sheet/function_table.h"

#include <array>
#include <cmath>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }

// ---- ПРЕОБР: the units and prefixes of the 2007 edition ----

enum class Quantity { Mass, Distance, Time, Pressure, Force, Energy, Power, Magnetism, Temperature, Liquid };

struct Unit {
  const char* name;   // case matters, as in the spreadsheet
  Quantity quantity;
  double factor;      // size in the quantity's base unit (g, m, s, Pa, N, J, W, T, K, l)
  bool metric;        // takes a prefix
};

constexpr std::array kUnits{
    Unit{"g", Quantity::Mass, 1, true},
    Unit{"sg", Quantity::Mass, 14593.9029372064, false},
    Unit{"lbm", Quantity::Mass, 453.59237, false},
    Unit{"u", Quantity::Mass, 1.66053100460465e-24, true},
    Unit{"ozm", Quantity::Mass, 28.349523125, false},
    Unit{"m", Quantity::Distance, 1, true},
    Unit{"mi", Quantity::Distance, 1609.344, false},
    Unit{"Nmi", Quantity::Distance, 1852, false},
    Unit{"in", Quantity::Distance, 0.0254, false},
    Unit{"ft", Quantity::Distance, 0.3048, false},
    Unit{"yd", Quantity::Distance, 0.9144, false},
    Unit{"ang", Quantity::Distance, 1e-10, true},
    Unit{"Pica", Quantity::Distance, 0.0254 / 72, false},
    Unit{"yr", Quantity::Time, 31557600, false},
    Unit{"day", Quantity::Time, 86400, false},
    Unit{"hr", Quantity::Time, 3600, false},
    Unit{"mn", Quantity::Time, 60, false},
    Unit{"sec", Quantity::Time, 1, true},
    Unit{"Pa", Quantity::Pressure, 1, true},
    Unit{"p", Quantity::Pressure, 1, true},
    Unit{"atm", Quantity::Pressure, 101325, true},
    Unit{"at", Quantity::Pressure, 101325, true},
    Unit{"mmHg", Quantity::Pressure, 133.322368421053, true},
    Unit{"N", Quantity::Force, 1, true},
    Unit{"dyn", Quantity::Force, 1e-5, true},
    Unit{"dy", Quantity::Force, 1e-5, true},
    Unit{"lbf", Quantity::Force, 4.4482216152605, false},
    Unit{"J", Quantity::Energy, 1, true},
    Unit{"e", Quantity::Energy, 1e-7, true},
    Unit{"c", Quantity::Energy, 4.184, true},
    Unit{"cal", Quantity::Energy, 4.1868, true},
    Unit{"eV", Quantity::Energy, 1.602176487e-19, true},
    Unit{"ev", Quantity::Energy, 1.602176487e-19, true},
    Unit{"HPh", Quantity::Energy, 2684519.53769617, false},
    Unit{"hh", Quantity::Energy, 2684519.53769617, false},
    Unit{"Wh", Quantity::Energy, 3600, true},
    Unit{"wh", Quantity::Energy, 3600, true},
    Unit{"flb", Quantity::Energy, 0.0421401100938048, false},
    Unit{"BTU", Quantity::Energy, 1055.05585262, false},
    Unit{"btu", Quantity::Energy, 1055.05585262, false},
    Unit{"HP", Quantity::Power, 745.69987158227, false},
    Unit{"h", Quantity::Power, 745.69987158227, false},
    Unit{"W", Quantity::Power, 1, true},
    Unit{"w", Quantity::Power, 1, true},
    Unit{"T", Quantity::Magnetism, 1, true},
    Unit{"ga", Quantity::Magnetism, 1e-4, true},
    Unit{"C", Quantity::Temperature, 0, false},
    Unit{"cel", Quantity::Temperature, 0, false},
    Unit{"F", Quantity::Temperature, 0, false},
    Unit{"fah", Quantity::Temperature, 0, false},
    Unit{"K", Quantity::Temperature, 1, true},
    Unit{"kel", Quantity::Temperature, 1, true},
    Unit{"tsp", Quantity::Liquid, 0.00492892159375, false},
    Unit{"tbs", Quantity::Liquid, 0.01478676478125, false},
    Unit{"oz", Quantity::Liquid, 0.0295735295625, false},
    Unit{"cup", Quantity::Liquid, 0.2365882365, false},
    Unit{"pt", Quantity::Liquid, 0.473176473, false},
    Unit{"us_pt", Quantity::Liquid, 0.473176473, false},
    Unit{"uk_pt", Quantity::Liquid, 0.56826125, false},
    Unit{"qt", Quantity::Liquid, 0.946352946, false},
    Unit{"gal", Quantity::Liquid, 3.785411784, false},
    Unit{"l", Quantity::Liquid, 1, true},
    Unit{"lt", Quantity::Liquid, 1, true},
};

struct Prefix {
  char letter;
  double factor;
};
constexpr std::array kPrefixes{
    Prefix{'E', 1e18}, Prefix{'P', 1e15}, Prefix{'T', 1e12}, Prefix{'G', 1e9}, Prefix{'M', 1e6},
    Prefix{'k', 1e3},  Prefix{'h', 1e2},  Prefix{'e', 1e1},  Prefix{'d', 1e-1}, Prefix{'c', 1e-2},
    Prefix{'m', 1e-3}, Prefix{'u', 1e-6}, Prefix{'n', 1e-9}, Prefix{'p', 1e-12}, Prefix{'f', 1e-15},
    Prefix{'a', 1e-18},
};

struct Found {
  const Unit* unit = nullptr;
  double scale = 1;
};

Found findUnit(const QString& name) {
  for (const Unit& u : kUnits)
    if (name == QLatin1String(u.name)) return {&u, 1};
  if (name.size() < 2) return {};
  for (const Prefix& p : kPrefixes) {
    if (name[0] != QLatin1Char(p.letter)) continue;
    const QString rest = name.mid(1);
    for (const Unit& u : kUnits)
      if (u.metric && rest == QLatin1String(u.name)) return {&u, p.factor};
  }
  return {};
}

double toKelvin(const QString& unit, double x) {
  if (unit == u"C" || unit == u"cel") return x + 273.15;
  if (unit == u"F" || unit == u"fah") return (x - 32) * 5 / 9 + 273.15;
  return x;
}
double fromKelvin(const QString& unit, double k) {
  if (unit == u"C" || unit == u"cel") return k - 273.15;
  if (unit == u"F" || unit == u"fah") return (k - 273.15) * 9 / 5 + 32;
  return k;
}

Value convert(Call& c) {
  const double x = c.number(0);
  const Found from = findUnit(c.text(1)), to = findUnit(c.text(2));
  if (!from.unit || !to.unit || from.unit->quantity != to.unit->quantity) return err(ErrorCode::NA);
  if (from.unit->quantity == Quantity::Temperature) {
    const double k = toKelvin(from.unit->name, x * from.scale);
    return numberOrError(fromKelvin(to.unit->name, k) / to.scale);
  }
  return numberOrError(x * from.unit->factor * from.scale / (to.unit->factor * to.scale));
}

// ---- ДЕС.В.ДВ, ДЕС.В.ШЕСТН: ten digits, negatives in two's complement ----

Value decimalTo(Call& c, int bitsPerDigit, double lowest) {
  const double x = std::trunc(c.number(0));
  if (x < lowest || x > -lowest - 1) return err(ErrorCode::Num);
  const int base = 1 << bitsPerDigit;
  const uint64_t modulus = uint64_t(1) << (10 * bitsPerDigit);
  uint64_t v = x < 0 ? uint64_t(int64_t(modulus) + int64_t(x)) : uint64_t(x);
  QString digits;
  do {
    digits.prepend(QLatin1Char("0123456789ABCDEF"[v % uint64_t(base)]));
    v /= uint64_t(base);
  } while (v);
  if (x < 0) return Value::text(digits.rightJustified(10, u'0'));
  if (c.has(1)) {
    const double places = std::trunc(c.number(1));
    if (places < 1 || places > 10 || places < digits.size()) return err(ErrorCode::Num);
    digits = digits.rightJustified(int(places), u'0');
  }
  return Value::text(digits);
}
Value dec2bin(Call& c) { return decimalTo(c, 1, -512); }
Value dec2hex(Call& c) { return decimalTo(c, 4, -549755813888.0); }

// ---- ДЕС.В.ВОСЬМ; ДВ.В.ДЕС, ВОСЬМ.В.ДЕС, ШЕСТН.В.ДЕС: back from ten digits ----

Value dec2oct(Call& c) { return decimalTo(c, 3, -536870912.0); }

Value toDecimal(Call& c, int bitsPerDigit) {
  QString digits = c.text(0).trimmed().toUpper();
  if (digits.size() > 10) return err(ErrorCode::Num);
  if (digits.isEmpty()) return Value::number(0);
  const int base = 1 << bitsPerDigit;
  uint64_t v = 0;
  for (QChar ch : digits) {
    const int d = QStringLiteral("0123456789ABCDEF").indexOf(ch);
    if (d < 0 || d >= base) return err(ErrorCode::Num);
    v = v * uint64_t(base) + uint64_t(d);
  }
  // Ten digits with the top bit set are a negative number in two's complement.
  const uint64_t modulus = uint64_t(1) << (10 * bitsPerDigit);
  if (digits.size() == 10 && v >= modulus / 2) return Value::number(double(int64_t(v) - int64_t(modulus)));
  return Value::number(double(v));
}
Value bin2dec(Call& c) { return toDecimal(c, 1); }
Value oct2dec(Call& c) { return toDecimal(c, 3); }
Value hex2dec(Call& c) { return toDecimal(c, 4); }

// ---- РИМСКОЕ: the classic form 0 and the ever shorter forms 1 to 4 ----
// Form k lets a subtracted numeral stand up to k places further down the
// ladder I V X L C D M (499: CDXCIX, LDVLIV, XDIX, VDIV, ID).

Value roman(Call& c) {
  const double x = std::trunc(c.number(0));
  int form = 0;
  if (c.has(1)) {
    const Value& f = c.value(1);
    if (f.isBoolean()) form = f.asBoolean() ? 0 : 4;
    else {
      double y;
      if (auto e = toNumber(f, &y)) return err(*e);
      y = std::trunc(y);
      if (y < 0 || y > 4) return err(ErrorCode::Value);
      form = int(y);
    }
  }
  if (x < 0 || x > 3999) return err(ErrorCode::Value);
  static const char kChars[] = "MDCLXVI";
  static const int kValues[] = {1000, 500, 100, 50, 10, 5, 1};
  constexpr int kLast = 6;
  int value = int(x);
  QString out;
  for (int step = 0; step <= kLast / 2; ++step) {
    int index = step * 2;
    const int digit = value / kValues[index];
    if (digit % 5 == 4) {
      // A subtractive pair: the upper numeral, and the lowest numeral allowed
      // before it by the form that still fits the value.
      const int upper = digit == 4 ? index - 1 : index - 2;
      int steps = 0;
      while (steps < form && index < kLast) {
        ++steps;
        if (kValues[upper] - kValues[index + 1] <= value) ++index;
        else steps = form;
      }
      out += QLatin1Char(kChars[index]);
      out += QLatin1Char(kChars[upper]);
      value += kValues[index];
      value -= kValues[upper];
    } else {
      if (digit > 4) out += QLatin1Char(kChars[index - 1]);
      for (int k = digit % 5; k > 0; --k) out += QLatin1Char(kChars[index]);
      value %= kValues[index];
    }
  }
  return Value::text(out);
}

constexpr std::array kRows{
    FunctionRow{"BIN2DEC", bin2dec, 1, 1, "t"},
    FunctionRow{"DEC2OCT", dec2oct, 1, 2, "n"},
    FunctionRow{"HEX2DEC", hex2dec, 1, 1, "t"},
    FunctionRow{"OCT2DEC", oct2dec, 1, 1, "t"},
    FunctionRow{"CONVERT", convert, 3, 3, "ntt"},
    FunctionRow{"DEC2BIN", dec2bin, 1, 2, "n"},
    FunctionRow{"DEC2HEX", dec2hex, 1, 2, "n"},
    FunctionRow{"ROMAN", roman, 1, 2, "ns"},
};

}  // namespace

std::span<const FunctionRow> engineeringFunctions() { return kRows; }

}  // namespace sheet
