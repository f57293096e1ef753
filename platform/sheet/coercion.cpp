#include "platform/sheet/coercion.h"

#include "platform/sheet/number_display.h"
#include "platform/sheet/translation.h"

#include <cmath>

namespace sheet {

std::optional<ErrorCode> toNumber(const Value& v, double* out) {
  switch (v.type()) {
    case ValueType::Empty: *out = 0; return std::nullopt;
    case ValueType::Number:
    case ValueType::Boolean: *out = v.asNumber(); return std::nullopt;
    case ValueType::Error: return v.asError();
    case ValueType::Text:
      if (parseDisplayedNumber(v.asText(), out)) return std::nullopt;
      return ErrorCode::Value;
  }
  return ErrorCode::Value;
}

QString toText(const Value& v) {
  switch (v.type()) {
    case ValueType::Empty: return {};
    case ValueType::Number: return formatGeneral(v.asNumber());
    case ValueType::Boolean: return russianBoolean(v.asBoolean());
    case ValueType::Text: return v.asText();
    case ValueType::Error: return russianErrorName(v.asError());
  }
  return {};
}

std::optional<ErrorCode> toBoolean(const Value& v, bool* out) {
  switch (v.type()) {
    case ValueType::Empty: *out = false; return std::nullopt;
    case ValueType::Number:
    case ValueType::Boolean: *out = v.asNumber() != 0; return std::nullopt;
    case ValueType::Error: return v.asError();
    case ValueType::Text: {
      const QString folded = foldName(v.asText().trimmed());
      for (bool b : {true, false})
        if (folded == russianBoolean(b) || folded == canonicalBoolean(b)) {
          *out = b;
          return std::nullopt;
        }
      return ErrorCode::Value;
    }
  }
  return ErrorCode::Value;
}

int compareText(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseInsensitive);
}

bool nearlyEqual(double a, double b) {
  if (a == b) return true;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= scale * 5e-16;
}

namespace {
int rank(ValueType t) {
  switch (t) {
    case ValueType::Number: return 0;
    case ValueType::Text: return 1;
    case ValueType::Boolean: return 2;
    default: return 3;
  }
}
}  // namespace

int compareValues(const Value& a0, const Value& b0) {
  Value a = a0, b = b0;
  // An empty cell takes the type of the other side.
  if (a.isEmpty() && b.isEmpty()) return 0;
  auto blankLike = [](const Value& other) {
    switch (other.type()) {
      case ValueType::Text: return Value::text(QString());
      case ValueType::Boolean: return Value::boolean(false);
      default: return Value::number(0);
    }
  };
  if (a.isEmpty()) a = blankLike(b);
  if (b.isEmpty()) b = blankLike(a);
  if (rank(a.type()) != rank(b.type())) return rank(a.type()) < rank(b.type()) ? -1 : 1;
  if (a.isText()) return compareText(a.asText(), b.asText());
  if (nearlyEqual(a.asNumber(), b.asNumber())) return 0;
  return a.asNumber() < b.asNumber() ? -1 : 1;
}

}  // namespace sheet
