#include "platform/sheet/number_display.h"

#include "platform/sheet/lexer.h"
#include "platform/sheet/translation.h"

#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

namespace sheet {

QString formatGeneral(double x) {
  if (std::isnan(x) || std::isinf(x)) return russianErrorName(ErrorCode::Num);
  if (x == 0) return QStringLiteral("0");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", x);  // d.dddddddddddddde±X: 15 significant digits
  std::string s(buf);
  const size_t e = s.find('e');
  int exponent = std::atoi(s.c_str() + e + 1);
  std::string mantissa = s.substr(0, e);
  const bool negative = mantissa[0] == '-';
  if (negative) mantissa.erase(0, 1);
  std::string digits = mantissa.substr(0, 1) + mantissa.substr(2);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out;
  if (exponent >= 15 || exponent < -9) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "," + digits.substr(1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += ex;
  } else if (exponent < 0) {
    out = "0," + std::string(size_t(-exponent - 1), '0') + digits;
  } else {
    if (digits.size() <= size_t(exponent) + 1) {
      out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
    } else {
      out = digits.substr(0, size_t(exponent) + 1) + "," + digits.substr(size_t(exponent) + 1);
    }
  }
  if (negative) out.insert(0, "-");
  return QString::fromLatin1(out.c_str());
}

QString displayText(const Value& v) {
  switch (v.type()) {
    case ValueType::Empty: return {};
    case ValueType::Number: return formatGeneral(v.asNumber());
    case ValueType::Text: return v.asText();
    case ValueType::Boolean: return russianBoolean(v.asBoolean());
    case ValueType::Error: return russianErrorName(v.asError());
  }
  return {};
}

bool parseDisplayedNumber(QStringView text, double* out) {
  QString t = text.trimmed().toString();
  if (t.isEmpty()) return false;
  bool percent = false;
  if (t.endsWith(u'%')) {
    percent = true;
    t.chop(1);
    t = t.trimmed();
  }
  double sign = 1;
  if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
    if (t[0] == u'-') sign = -1;
    t.remove(0, 1);
  }
  // Blanks may separate groups of three digits in the whole part.
  qsizetype wholeEnd = 0;
  while (wholeEnd < t.size() && t[wholeEnd] != u',' && t[wholeEnd] != u'e' && t[wholeEnd] != u'E') ++wholeEnd;
  QString whole = t.left(wholeEnd);
  whole.replace(QChar(0x00A0), u' ');
  if (whole.contains(u' ')) {
    const QStringList groups = whole.split(u' ');
    for (qsizetype i = 0; i < groups.size(); ++i) {
      const qsizetype len = groups[i].size();
      if (len == 0 || len > 3 || (i > 0 && len != 3)) return false;
    }
    whole = groups.join(QString());
  }
  const QString compact = whole + t.mid(wholeEnd);
  double value = 0;
  const int used = scanNumber(compact, u',', &value);
  if (used == 0 || used != compact.size()) return false;
  *out = sign * value / (percent ? 100 : 1);
  return std::isfinite(*out);
}

QString formatLiteral(double x, QChar decimal) {
  char buf[64];
  int precision = 1;
  for (; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*G", precision, x);
    if (std::strtod(buf, nullptr) == x) break;
  }
  // Plain digits where the spreadsheet writes them so (2020, 0,0001);
  // the exponent form (1E+20) only for very large and very small numbers.
  const char* e = std::strchr(buf, 'E');
  if (e) {
    const int exponent = std::atoi(e + 1);
    if (exponent >= -5 && exponent < 15)
      std::snprintf(buf, sizeof buf, "%.*f", std::max(0, precision - 1 - exponent), x);
  }
  QString s = QString::fromLatin1(buf);
  s.replace(u'.', decimal);
  return s;
}

}  // namespace sheet
