// Arithmetic and trigonometric functions.
#include "platform/sheet/function_table.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }
int digitsArg(Call& c, int i) { return c.has(i) ? int(std::clamp(std::trunc(c.number(i)), -400.0, 400.0)) : 0; }
double awayFromZero(double v) { return v < 0 ? std::floor(v) : std::ceil(v); }
double towardZero(double v) { return std::trunc(v); }
// The 2007 edition refuses MOD and the trigonometric functions beyond 2^27.
constexpr double kTrigLimit = 134217728.0;

Value trunc_(Call& c) { return numberOrError(roundWith(c.number(0), digitsArg(c, 1), towardZero)); }
Value round_(Call& c) { return numberOrError(roundHalfAway(c.number(0), digitsArg(c, 1))); }
Value roundUp(Call& c) { return numberOrError(roundWith(c.number(0), digitsArg(c, 1), awayFromZero)); }
Value roundDown(Call& c) { return numberOrError(roundWith(c.number(0), digitsArg(c, 1), towardZero)); }
Value int_(Call& c) { return numberOrError(std::floor(c.number(0))); }
Value abs_(Call& c) { return numberOrError(std::fabs(c.number(0))); }
Value sign(Call& c) { const double x = c.number(0); return Value::number(x > 0 ? 1 : x < 0 ? -1 : 0); }

Value mod(Call& c) {
  const double n = c.number(0), d = c.number(1);
  if (d == 0) return err(ErrorCode::Div0);
  if (std::fabs(n / d) >= kTrigLimit) return err(ErrorCode::Num);
  const double r = n - d * std::floor(n / d);
  return numberOrError(r);  // takes the divisor's sign
}

Value mround(Call& c) {
  const double n = c.number(0), m = c.number(1);
  if (m == 0 || n == 0) return Value::number(0);
  if ((n > 0) != (m > 0)) return err(ErrorCode::Num);
  return numberOrError(roundHalfAway(n / m, 0) * m);
}

Value quotient(Call& c) {
  if (c.number(1) == 0) return err(ErrorCode::Div0);
  return numberOrError(std::trunc(c.number(0) / c.number(1)));
}

// ЧЁТН and НЕЧЁТ round away from zero to the next even or odd integer.
Value even(Call& c) {
  const double x = c.number(0);
  double r = awayFromZero(x / 2) * 2;
  return numberOrError(r);
}
Value odd(Call& c) {
  const double x = c.number(0);
  double r = awayFromZero(x);
  if (std::fmod(std::fabs(r), 2) == 0) r += x < 0 ? -1 : 1;
  return numberOrError(r);
}

// ЕЧЁТН / ЕНЕЧЁТ take numbers only: a boolean is #ЗНАЧ!.
Value parity(Call& c, bool wantEven) {
  const Value& v = c.value(0);
  if (v.isBoolean()) return err(ErrorCode::Value);
  double x;
  if (auto e = toNumber(v, &x)) return err(*e);
  const bool isEven = std::fmod(std::fabs(std::trunc(x)), 2) == 0;
  return Value::boolean(isEven == wantEven);
}
Value isEven(Call& c) { return parity(c, true); }
Value isOdd(Call& c) { return parity(c, false); }

Value sqrt_(Call& c) {
  if (c.number(0) < 0) return err(ErrorCode::Num);
  return numberOrError(std::sqrt(c.number(0)));
}

Value power(Call& c) {
  const double a = c.number(0), b = c.number(1);
  if (a == 0 && b == 0) return err(ErrorCode::Num);
  if (a == 0 && b < 0) return err(ErrorCode::Div0);
  if (a < 0 && b != std::trunc(b)) return err(ErrorCode::Num);
  return numberOrError(std::pow(a, b));
}

Value fact(Call& c) {
  const double n = std::trunc(c.number(0));
  if (n < 0 || n > 170) return err(ErrorCode::Num);
  double r = 1;
  for (int i = 2; i <= int(n); ++i) r *= i;
  return numberOrError(r);
}

Value log_(Call& c) {
  const double x = c.number(0);
  const double base = c.has(1) ? c.number(1) : 10;
  if (x <= 0 || base <= 0) return err(ErrorCode::Num);
  if (base == 1) return err(ErrorCode::Div0);
  return numberOrError(std::log(x) / std::log(base));
}
Value ln(Call& c) { return c.number(0) <= 0 ? err(ErrorCode::Num) : numberOrError(std::log(c.number(0))); }
Value log10_(Call& c) { return c.number(0) <= 0 ? err(ErrorCode::Num) : numberOrError(std::log10(c.number(0))); }
Value exp_(Call& c) { return numberOrError(std::exp(c.number(0))); }

Value combin(Call& c) {
  const double n = std::trunc(c.number(0)), k = std::trunc(c.number(1));
  if (n < 0 || k < 0 || n < k) return err(ErrorCode::Num);
  const double m = std::min(k, n - k);
  double r = 1;
  for (double i = 1; i <= m && std::isfinite(r); ++i) r = r * (n - m + i) / i;
  return numberOrError(std::round(r));
}

Value radians(Call& c) { return numberOrError(c.number(0) * std::numbers::pi / 180); }
Value degrees(Call& c) { return numberOrError(c.number(0) * 180 / std::numbers::pi); }
Value pi(Call&) { return Value::number(std::numbers::pi); }

template <double (*F)(double)>
Value trig(Call& c) {
  if (std::fabs(c.number(0)) >= kTrigLimit) return err(ErrorCode::Num);
  return numberOrError(F(c.number(0)));
}
Value sin_(Call& c) { return trig<std::sin>(c); }
Value cos_(Call& c) { return trig<std::cos>(c); }
Value tan_(Call& c) { return trig<std::tan>(c); }
Value asin_(Call& c) {
  if (std::fabs(c.number(0)) > 1) return err(ErrorCode::Num);
  return numberOrError(std::asin(c.number(0)));
}
Value atan_(Call& c) { return numberOrError(std::atan(c.number(0))); }

Value acos_(Call& c) {
  if (std::fabs(c.number(0)) > 1) return err(ErrorCode::Num);
  return numberOrError(std::acos(c.number(0)));
}
// ATAN2(x;y): the angle of the point (x, y); both 0 is #ДЕЛ/0!.
Value atan2_(Call& c) {
  const double x = c.number(0), y = c.number(1);
  if (x == 0 && y == 0) return err(ErrorCode::Div0);
  return numberOrError(std::atan2(y, x));
}
// ОКРВВЕРХ, ОКРВНИЗ: to a multiple of the significance, away from zero or
// towards it; a number and a step of different signs are #ЧИСЛО!, as in the
// 2007 edition.
Value roundToMultiple(Call& c, bool up) {
  const double x = c.number(0), m = c.number(1);
  if (x == 0) return Value::number(0);
  if (m == 0) return up ? Value::number(0) : err(ErrorCode::Div0);
  if ((x > 0) != (m > 0)) return err(ErrorCode::Num);
  const double q = x / m;
  const double n = std::fabs(q - std::round(q)) < 1e-12 ? std::round(q) : (up == (q > 0) ? std::ceil(q) : std::floor(q));
  return numberOrError(n * m);
}
Value ceiling_(Call& c) { return roundToMultiple(c, true); }
Value floor_(Call& c) { return roundToMultiple(c, false); }
// ПЕРЕСТ(число;число_выбранных): ordered choices of k out of n.
Value permut(Call& c) {
  const double n = std::trunc(c.number(0)), k = std::trunc(c.number(1));
  if (n <= 0 || k < 0 || n < k) return err(ErrorCode::Num);
  double r = 1;
  for (double i = 0; i < k && std::isfinite(r); ++i) r *= n - i;
  return numberOrError(r);
}

// НОД and НОК: non-negative integers below 2^53, fractions cut off.
std::optional<ErrorCode> integers(Call& c, std::vector<double>* out) {
  if (auto e = collectNumbers(c, 0, out)) return e;
  for (double& x : *out) {
    if (x < 0 || x >= 9007199254740992.0) return ErrorCode::Num;
    x = std::trunc(x);
  }
  return std::nullopt;
}
double gcd2(double a, double b) {
  while (b != 0) {
    const double t = std::fmod(a, b);
    a = b;
    b = t;
  }
  return a;
}
Value gcd(Call& c) {
  std::vector<double> xs;
  if (auto e = integers(c, &xs)) return err(*e);
  double g = 0;
  for (double x : xs) g = gcd2(g, x);
  return Value::number(g);
}
Value lcm(Call& c) {
  std::vector<double> xs;
  if (auto e = integers(c, &xs)) return err(*e);
  double l = 1;
  for (double x : xs) {
    if (x == 0) return Value::number(0);
    l = l / gcd2(l, x) * x;
    if (!std::isfinite(l)) return err(ErrorCode::Num);
  }
  return Value::number(l);
}

Value rand_(Call& c) { return Value::number(c.evaluator().random()); }
Value randBetween(Call& c) {
  const double lo = std::ceil(c.number(0)), hi = std::floor(c.number(1));
  if (lo > hi) return err(ErrorCode::Num);
  return numberOrError(lo + std::floor(c.evaluator().random() * (hi - lo + 1)));
}

constexpr std::array kRows{
    FunctionRow{"ABS", abs_, 1, 1, "n"},
    FunctionRow{"ACOS", acos_, 1, 1, "n"},
    FunctionRow{"ATAN2", atan2_, 2, 2, "n"},
    FunctionRow{"CEILING", ceiling_, 2, 2, "n"},
    FunctionRow{"FLOOR", floor_, 2, 2, "n"},
    FunctionRow{"PERMUT", permut, 2, 2, "n"},
    FunctionRow{"ASIN", asin_, 1, 1, "n"},
    FunctionRow{"ATAN", atan_, 1, 1, "n"},
    FunctionRow{"COMBIN", combin, 2, 2, "n"},
    FunctionRow{"COS", cos_, 1, 1, "n"},
    FunctionRow{"DEGREES", degrees, 1, 1, "n"},
    FunctionRow{"EVEN", even, 1, 1, "n"},
    FunctionRow{"EXP", exp_, 1, 1, "n"},
    FunctionRow{"FACT", fact, 1, 1, "n"},
    FunctionRow{"GCD", gcd, 1, 255, "r", false, false, true},
    FunctionRow{"INT", int_, 1, 1, "n"},
    FunctionRow{"ISEVEN", isEven, 1, 1, "s"},
    FunctionRow{"ISODD", isOdd, 1, 1, "s"},
    FunctionRow{"LCM", lcm, 1, 255, "r", false, false, true},
    FunctionRow{"LN", ln, 1, 1, "n"},
    FunctionRow{"LOG", log_, 1, 2, "n"},
    FunctionRow{"LOG10", log10_, 1, 1, "n"},
    FunctionRow{"MOD", mod, 2, 2, "n"},
    FunctionRow{"MROUND", mround, 2, 2, "n"},
    FunctionRow{"ODD", odd, 1, 1, "n"},
    FunctionRow{"PI", pi, 0, 0, "n"},
    FunctionRow{"POWER", power, 2, 2, "n"},
    FunctionRow{"QUOTIENT", quotient, 2, 2, "n"},
    FunctionRow{"RADIANS", radians, 1, 1, "n"},
    FunctionRow{"RAND", rand_, 0, 0, "n", true},
    FunctionRow{"RANDBETWEEN", randBetween, 2, 2, "n", true},
    FunctionRow{"ROUND", round_, 2, 2, "n"},
    FunctionRow{"ROUNDDOWN", roundDown, 2, 2, "n"},
    FunctionRow{"ROUNDUP", roundUp, 2, 2, "n"},
    FunctionRow{"SIGN", sign, 1, 1, "n"},
    FunctionRow{"SIN", sin_, 1, 1, "n"},
    FunctionRow{"SQRT", sqrt_, 1, 1, "n"},
    FunctionRow{"TAN", tan_, 1, 1, "n"},
    FunctionRow{"TRUNC", trunc_, 1, 2, "n"},
};

}  // namespace

std::span<const FunctionRow> mathFunctions() { return kRows; }

}  // namespace sheet
