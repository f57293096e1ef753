// Text functions. Positions count from 1, as pupils count characters.
#include "platform/sheet/function_table.h"
#include "platform/sheet/number_display.h"
#include "platform/sheet/text_format.h"

#include <array>
#include <cmath>

namespace sheet {
namespace {

Value err(ErrorCode e) { return Value::error(e); }
// A count or position argument: fractions cut off, clamped far beyond any text.
double whole(double x) { return std::clamp(std::trunc(x), -1e9, 1e9); }

Value len(Call& c) { return Value::number(double(c.text(0).size())); }

Value replace(Call& c) {
  const QString& old = c.text(0);
  const double start = whole(c.number(1)), count = whole(c.number(2));
  if (start < 1 || count < 0) return err(ErrorCode::Value);
  const qsizetype from = std::min<qsizetype>(qsizetype(start) - 1, old.size());
  const qsizetype n = std::min<qsizetype>(qsizetype(count), old.size() - from);
  return textOrError(old.left(from) + c.text(3) + old.mid(from + n));
}

Value rept(Call& c) {
  const double n = whole(c.number(1));
  if (n < 0) return err(ErrorCode::Value);
  if (double(c.text(0).size()) * n > kMaxTextLength) return err(ErrorCode::Value);
  return Value::text(c.text(0).repeated(qsizetype(n)));
}

// НАЙТИ is case-sensitive and knows no wildcards; ПОИСК is the opposite.
Value find(Call& c) {
  const QString &needle = c.text(0), &hay = c.text(1);
  const double start = c.has(2) ? whole(c.number(2)) : 1;
  // A start past the text is #ЗНАЧ!, even for an empty text to find.
  if (start < 1 || start > double(hay.size())) return err(ErrorCode::Value);
  const qsizetype at = hay.indexOf(needle, qsizetype(start) - 1, Qt::CaseSensitive);
  return at < 0 ? err(ErrorCode::Value) : Value::number(double(at + 1));
}
Value search(Call& c) {
  const QString &needle = c.text(0), &hay = c.text(1);
  const double start = c.has(2) ? whole(c.number(2)) : 1;
  if (start < 1 || start > double(hay.size())) return err(ErrorCode::Value);
  if (needle.isEmpty()) return Value::number(start);
  if (needle.size() > 255) return err(ErrorCode::Value);
  const int at = wildcardFind(needle, hay, int(start) - 1, false);
  return at < 0 ? err(ErrorCode::Value) : Value::number(at + 1);
}

Value substitute(Call& c) {
  QString text = c.text(0);
  const QString &old = c.text(1), &fresh = c.text(2);
  if (old.isEmpty()) return Value::text(text);
  if (c.has(3)) {
    const double which = whole(c.number(3));
    if (which < 1) return err(ErrorCode::Value);
    qsizetype at = -1;
    for (double k = 0; k < which; ++k) {
      at = text.indexOf(old, at + (k == 0 ? 1 : old.size()));
      if (at < 0) return Value::text(text);
    }
    return textOrError(text.replace(at, old.size(), fresh));
  }
  const qsizetype hits = text.count(old);
  if (double(text.size()) + double(hits) * double(fresh.size() - old.size()) > kMaxTextLength)
    return err(ErrorCode::Value);
  return Value::text(text.replace(old, fresh));
}

Value concatenate(Call& c) {
  QString out;
  for (int i = 0; i < c.count(); ++i) {
    out += c.text(i);
    if (out.size() > kMaxTextLength) return err(ErrorCode::Value);
  }
  return Value::text(out);
}

Value mid(Call& c) {
  const double start = whole(c.number(1)), count = whole(c.number(2));
  if (start < 1 || count < 0) return err(ErrorCode::Value);
  if (start > double(c.text(0).size())) return Value::text(QString());
  return Value::text(c.text(0).mid(qsizetype(start) - 1, qsizetype(std::min(count, 1e9))));
}
Value left(Call& c) {
  const double n = c.has(1) ? whole(c.number(1)) : 1;
  if (n < 0) return err(ErrorCode::Value);
  return Value::text(c.text(0).left(qsizetype(n)));
}
Value right(Call& c) {
  const double n = c.has(1) ? whole(c.number(1)) : 1;
  if (n < 0) return err(ErrorCode::Value);
  return Value::text(c.text(0).right(qsizetype(n)));
}

// Letter by letter: ß has no capital of one letter and stays as it is.
Value upper(Call& c) {
  QString s = c.text(0);
  for (QChar& ch : s)
    if (ch != QChar(0x00DF)) ch = ch.toUpper();
  return Value::text(s);
}
Value lower(Call& c) { return Value::text(c.text(0).toLower()); }
Value proper(Call& c) {
  QString s = c.text(0);
  bool startOfWord = true;
  for (QChar& ch : s) {
    ch = startOfWord ? ch.toUpper() : ch.toLower();
    startOfWord = !ch.isLetter();
  }
  return Value::text(s);
}
Value trim(Call& c) {
  QString out;
  for (QChar ch : c.text(0)) {
    if (ch == u' ' && (out.isEmpty() || out.endsWith(u' '))) continue;
    out += ch;
  }
  if (out.endsWith(u' ')) out.chop(1);
  return Value::text(out);
}
Value exact(Call& c) { return Value::boolean(c.text(0) == c.text(1)); }

Value char_(Call& c) {
  const double n = std::trunc(c.number(0));
  if (n < 1 || n > 255) return err(ErrorCode::Value);
  return Value::text(QString(cp1251ToUnicode(uint8_t(n))));
}
Value code(Call& c) {
  if (c.text(0).isEmpty()) return err(ErrorCode::Value);
  const int code = unicodeToCp1251(c.text(0)[0]);
  return Value::number(code < 0 ? 63 : code);  // '?' as the code page writes what it lacks
}

// Т: the text itself, "" for anything else. Ч: a number as is, ИСТИНА 1, the rest 0.
Value t_(Call& c) { return c.value(0).isText() ? c.value(0) : Value::text(QString()); }
Value n_(Call& c) {
  const Value& v = c.value(0);
  if (v.isNumber()) return v;
  if (v.isBoolean()) return Value::number(v.asBoolean() ? 1 : 0);
  return Value::number(0);
}
// ПЕЧСИМВ: the text without its control characters (codes 0 to 31).
Value clean(Call& c) {
  QString out;
  for (QChar ch : c.text(0))
    if (ch.unicode() >= 32) out += ch;
  return Value::text(out);
}
// ФИКСИРОВАННЫЙ(число;число_знаков;без_разделителей), РУБЛЬ(число;число_знаков):
// the number rounded and written with blanks between thousands, РУБЛЬ with "р.".
Value fixedText(Call& c, bool rubles) {
  const double places = c.has(1) ? std::trunc(c.number(1)) : 2;
  if (places > 127) return err(ErrorCode::Value);
  const bool noGroups = !rubles && c.has(2) && c.value(2).asBoolean();
  const double x = roundHalfAway(c.number(0), int(places));
  QString code = noGroups ? QStringLiteral("0") : QStringLiteral("# ##0");
  if (places > 0) code += u',' + QString(int(places), u'0');
  if (rubles) code = code + QStringLiteral("\"р.\";-") + code + QStringLiteral("\"р.\"");
  QString out;
  if (!formatNumberWithCode(x, code, &out)) return err(ErrorCode::Value);
  return Value::text(out);
}
Value fixed_(Call& c) { return fixedText(c, false); }
Value dollar(Call& c) { return fixedText(c, true); }

Value value(Call& c) {
  const Value& v = c.value(0);
  if (v.isNumber() || v.isEmpty()) return Value::number(v.isNumber() ? v.asNumber() : 0);
  if (v.isBoolean()) return err(ErrorCode::Value);
  double x;
  if (parseDisplayedNumber(v.asText(), &x)) return Value::number(x);
  return err(ErrorCode::Value);
}

Value text(Call& c) {
  const Value& v = c.value(0);
  if (c.text(1).isEmpty()) return Value::text(QString());
  double x;
  if (v.isBoolean() || (v.isText() && !parseDisplayedNumber(v.asText(), &x))) return Value::text(displayText(v));
  if (v.isEmpty()) x = 0;
  else if (v.isNumber()) x = v.asNumber();
  QString out;
  if (!formatNumberWithCode(x, c.text(1), &out)) return err(ErrorCode::Value);
  return textOrError(out);
}

constexpr std::array kRows{
    FunctionRow{"CLEAN", clean, 1, 1, "t"},
    FunctionRow{"DOLLAR", dollar, 1, 2, "n"},
    FunctionRow{"FIXED", fixed_, 1, 3, "nnl"},
    FunctionRow{"N", n_, 1, 1, "s"},
    FunctionRow{"T", t_, 1, 1, "s"},
    FunctionRow{"CHAR", char_, 1, 1, "n"},
    FunctionRow{"CODE", code, 1, 1, "t"},
    FunctionRow{"CONCATENATE", concatenate, 1, 255, "t"},
    FunctionRow{"EXACT", exact, 2, 2, "t"},
    FunctionRow{"FIND", find, 2, 3, "ttn"},
    FunctionRow{"LEFT", left, 1, 2, "tn"},
    FunctionRow{"LEN", len, 1, 1, "t"},
    FunctionRow{"LOWER", lower, 1, 1, "t"},
    FunctionRow{"MID", mid, 3, 3, "tnn"},
    FunctionRow{"PROPER", proper, 1, 1, "t"},
    FunctionRow{"REPLACE", replace, 4, 4, "tnnt"},
    FunctionRow{"REPT", rept, 2, 2, "tn"},
    FunctionRow{"RIGHT", right, 1, 2, "tn"},
    FunctionRow{"SEARCH", search, 2, 3, "ttn"},
    FunctionRow{"SUBSTITUTE", substitute, 3, 4, "tttn"},
    FunctionRow{"TEXT", text, 2, 2, "st"},
    FunctionRow{"TRIM", trim, 1, 1, "t"},
    FunctionRow{"UPPER", upper, 1, 1, "t"},
    FunctionRow{"VALUE", value, 1, 1, "s"},
};

}  // namespace

std::span<const FunctionRow> textFunctions() { return kRows; }

}  // namespace sheet
