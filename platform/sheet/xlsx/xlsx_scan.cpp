#include "platform/sheet/xlsx/xlsx_scan.h"

#include <algorithm>

namespace sheet::xlsx {

namespace {

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

bool isNameStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }

bool isNameChar(QChar c) { return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; }

// Characters the subset carries as they stand: what XML allows, without
// surrogates (pairs are left to the general reader) and without CR, which
// the part's text no longer holds.
bool isPlainChar(char16_t c) {
  if (c < 0x20) return c == u'\t' || c == u'\n';
  return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

XmlScan::XmlScan(QStringView text, qsizetype start, int depth, qint64 budget)
    : s_(text), pos_(start), baseDepth_(depth - 1), budget_(budget) {}

bool XmlScan::enter(QStringView name) {
  if (pos_ < 0 || pos_ >= s_.size() || s_[pos_] != u'<' || !readStartTag() || name_ != name || pendingEnd_)
    return stop();
  contentStart_ = pos_;
  return true;
}

void XmlScan::skipSpace() {
  while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
}

// A name without a colon; for attributes also prefix ':' local part, each
// part a name of its own, as the general reader insists.
bool XmlScan::readName(bool attribute, QStringView* out) {
  const qsizetype start = pos_;
  auto part = [this] {
    if (pos_ >= s_.size() || !isNameStart(s_[pos_])) return false;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    return true;
  };
  if (!part()) return stop();
  if (attribute && pos_ < s_.size() && s_[pos_] == u':') {
    ++pos_;
    if (!part()) return stop();
  }
  *out = s_.sliced(start, pos_ - start);
  // namespace declarations have rules of their own: not ours to check
  if (attribute && out->startsWith(u"xmlns")) return stop();
  return true;
}

// After '&': one of the five named entities or a character reference.
bool XmlScan::readReference(QString* out) {
  const qsizetype semicolon = s_.indexOf(u';', pos_);
  if (semicolon < 0 || semicolon - pos_ > 8) return stop();
  const QStringView ref = s_.sliced(pos_, semicolon - pos_);
  static constexpr std::pair<const char16_t*, char16_t> kNamed[] = {
      {u"lt", u'<'}, {u"gt", u'>'}, {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}};
  char16_t c = 0;
  for (const auto& [entity, value] : kNamed)
    if (ref == QStringView(entity)) c = value;
  if (c == 0) {
    if (ref.size() < 2 || ref[0] != u'#') return stop();
    const bool hex = ref[1] == u'x';
    const QStringView digits = ref.sliced(hex ? 2 : 1);
    if (digits.isEmpty()) return stop();
    uint code = 0;
    for (QChar d : digits) {
      const int v = d >= u'0' && d <= u'9' ? d.unicode() - u'0'
                    : hex && d >= u'a' && d <= u'f' ? d.unicode() - u'a' + 10
                    : hex && d >= u'A' && d <= u'F' ? d.unicode() - u'A' + 10
                                                    : -1;
      if (v < 0) return stop();
      code = code * (hex ? 16 : 10) + uint(v);
      if (code > 0xFFFF) return stop();
    }
    // CR is allowed by reference; the other controls are not
    if (code != 0xD && !isPlainChar(char16_t(code))) return stop();
    c = char16_t(code);
  }
  out->append(QChar(c));
  pos_ = semicolon + 1;
  return true;
}

// Text up to `end` ('<' for content, the quote for an attribute value) with
// its references decoded: a view of the source, or of `*decoded` once a
// reference was met. Stops before `end`.
bool XmlScan::readText(QChar end, bool value, QString* decoded, QStringView* out) {
  const qsizetype start = pos_;
  bool hasReference = false;
  while (pos_ < s_.size() && s_[pos_] != end) {
    const QChar c = s_[pos_];
    if (c == u'&') {
      if (!hasReference) *decoded = s_.sliced(start, pos_ - start).toString();
      hasReference = true;
      ++pos_;
      if (!readReference(decoded)) return false;
      // in a value, a blank by reference other than space is not normalized like a literal one
      if (value && decoded->back().unicode() < 0x20) return stop();
      continue;
    }
    if (!isPlainChar(c.unicode())) return stop();
    const bool refused = value ? c == u'<' || c == u'\t' || c == u'\n'
                               : c == u'>' && pos_ >= 2 && s_[pos_ - 1] == u']' && s_[pos_ - 2] == u']';
    if (refused) return stop();
    if (hasReference) decoded->append(c);
    ++pos_;
  }
  if (pos_ >= s_.size()) return stop();  // the part ends inside a value or an element
  *out = hasReference ? QStringView(*decoded) : s_.sliced(start, pos_ - start);
  return true;
}

bool XmlScan::readStartTag() {
  ++pos_;  // '<'
  if (!readName(false, &name_)) return false;
  attributes_.clear();
  decoded_.clear();
  while (true) {
    const qsizetype before = pos_;
    skipSpace();
    if (pos_ >= s_.size()) return stop();
    if (s_[pos_] == u'>') {
      ++pos_;
      break;
    }
    if (s_[pos_] == u'/') {
      if (pos_ + 1 >= s_.size() || s_[pos_ + 1] != u'>') return stop();
      pos_ += 2;
      pendingEnd_ = true;
      break;
    }
    if (pos_ == before) return stop();  // attributes are separated by blanks
    Attribute a;
    if (!readName(true, &a.name)) return false;
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != u'=') return stop();
    ++pos_;
    skipSpace();
    if (pos_ >= s_.size() || (s_[pos_] != u'"' && s_[pos_] != u'\'')) return stop();
    const QChar quote = s_[pos_++];
    QString decoded;
    if (!readText(quote, true, &decoded, &a.value)) return false;
    ++pos_;  // the closing quote
    if (!decoded.isEmpty()) {
      decoded_.push_back(std::move(decoded));
      a.value = decoded_.back();
    }
    for (const Attribute& other : attributes_)
      if (other.name == a.name) return stop();
    attributes_.push_back(a);
  }
  stack_.push_back(name_);
  if (stack_.size() > size_t(kMaxScanDepth)) return stop();
  return true;
}

bool XmlScan::readEndTag() {
  const qsizetype start = pos_;
  pos_ += 2;  // "</"
  QStringView name;
  if (!readName(false, &name)) return false;
  skipSpace();
  if (pos_ >= s_.size() || s_[pos_] != u'>' || stack_.empty() || stack_.back() != name) return stop();
  ++pos_;
  stack_.pop_back();
  if (stack_.empty()) contentEnd_ = start;
  return true;
}

XmlScan::Token XmlScan::readToken() {
  if (failed_ || stack_.empty()) return Token::Done;
  if (pendingEnd_) {
    pendingEnd_ = false;
    stack_.pop_back();
    return Token::End;
  }
  if (pos_ >= s_.size()) return stop(), Token::Done;
  if (s_[pos_] != u'<') return readText(u'<', false, &decodedCharacters_, &characters_) ? Token::Characters : Token::Done;
  if (pos_ + 1 < s_.size() && s_[pos_ + 1] == u'/') return readEndTag() ? Token::End : Token::Done;
  return readStartTag() ? Token::Start : Token::Done;
}

bool XmlScan::nextChild(int parentDepth) {
  while (!failed_) {
    const Token t = readToken();
    if (t == Token::Done) return stop();
    if (t == Token::Start && depth() == parentDepth + 1) {
      if (--budget_ < 0) return stop();
      return true;
    }
    if (t == Token::End && depth() < parentDepth) return false;
  }
  return false;
}

QString XmlScan::text() {
  const int own = depth();
  QString out;
  while (!failed_) {
    const Token t = readToken();
    if (t == Token::Done) {
      stop();
      break;
    }
    if (t == Token::Characters) out += characters_;
    else if (t == Token::End && depth() < own) break;
  }
  return out;
}

QStringView XmlScan::attr(QStringView name) const {
  for (const Attribute& a : attributes_)
    if (a.name == name) return a.value;
  return {};
}

Attributes XmlScan::attributesExcept(std::initializer_list<QStringView> skip) const {
  Attributes out;
  for (const Attribute& a : attributes_)
    if (std::find(skip.begin(), skip.end(), a.name) == skip.end()) out.emplace_back(a.name.toString(), a.value.toString());
  return out;
}

}  // namespace sheet::xlsx
