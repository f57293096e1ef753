/*
 * Wraps Qt's XML stream reader and writer for the package parts. XmlIn decodes a part into one
 * string and feeds it to the reader once, on the first token; it tracks element depth and an
 * element budget, and can cut any element back out of that string verbatim. Its first failure is
 * recorded with part, line and column, and every read loop stops once it is set. XmlOut writes a
 * document into a byte buffer and lets verbatim fragments be spliced in. Free helpers handle
 * _xHHHH_ escapes, schema ordering of sections and round-trip number text.
 */
#include "platform/sheet/xlsx/xlsx_xml.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sheet::xlsx {

namespace {

// Parts are UTF-8 or UTF-16 (with a byte order mark); the text is decoded here
// so that reader offsets index the same string we cut verbatim elements from.
QString decode(QByteArrayView bytes) {
  // Little-endian UTF-16 goes to fromUtf16 directly; the division drops a trailing odd byte.
  if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE)
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  // Big-endian UTF-16 is assembled pair by pair, and the loop condition likewise drops a trailing
  // odd byte.
  if (bytes.size() >= 2 && uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) {
    QString s;
    s.reserve((bytes.size() - 2) / 2);
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
      s.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
    return s;
  }
  // A UTF-8 byte order mark is stripped; any other input is read as UTF-8.
  if (bytes.size() >= 3 && uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB && uchar(bytes[2]) == 0xBF)
    bytes = bytes.sliced(3);
  return QString::fromUtf8(bytes);
}

bool isXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool isHex(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_xHHHH_" starting at i
bool isEscapeAt(const QString& s, qsizetype i) {
  // Needs seven characters, "_x", four hex digits and "_": "_x000D_" matches while "_x0D_" does
  // not.
  if (i + 7 > s.size() || s[i] != u'_' || s[i + 1] != u'x' || s[i + 6] != u'_') return false;
  for (int k = 2; k < 6; ++k)
    if (!isHex(s[i + k])) return false;
  return true;
}

}  // namespace

XmlIn::XmlIn(QString part, QByteArrayView bytes, qint64* budget)
    : part_(std::move(part)), source_(decode(bytes)), budget_(budget) {
  // The reader counts a CR LF pair as one character, which would shift the
  // offsets we cut verbatim elements by. Every XML reader turns line ends into
  // LF anyway, so doing it first changes no meaning.
  if (source_.contains(u'\r')) source_.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  reader_.setNamespaceProcessing(false);  // qualified names are compared as written
}

// Takes effect only before the first token is read, and is ignored for an empty or out-of-range
// span; a later call replaces the earlier range.
void XmlIn::skipRange(qsizetype from, qsizetype to) {
  if (fed_ || from < 0 || to <= from || to > source_.size()) return;
  skipFrom_ = from;
  skipLength_ = to - from;
}

qsizetype XmlIn::offset() const { return toSource(reader_.characterOffset()); }

void XmlIn::readToken() {
  if (!fed_) {
    fed_ = true;
    // The reader gets one copy of the text with the skipped range cut out.
    if (skipLength_ > 0)
      reader_.addData(QStringView(source_).first(skipFrom_).toString().append(QStringView(source_).sliced(skipFrom_ + skipLength_)));
    else
      reader_.addData(source_);
  }
  switch (reader_.readNext()) {
    case QXmlStreamReader::StartElement:
      // Depth counts open elements, so the root has depth 1.
      if (++depth_ > kMaxXmlDepth) fail(Error::Code::BadXml, QStringLiteral("elements nested too deeply"));
      break;
    case QXmlStreamReader::EndElement:
      --depth_;
      break;
    case QXmlStreamReader::DTD:
      // Packages never carry a DTD; refusing it also rules out entity expansion.
      fail(Error::Code::BadXml, QStringLiteral("a document type declaration is not allowed"));
      break;
    case QXmlStreamReader::Invalid:
      fail(Error::Code::BadXml, reader_.errorString());
      break;
    default:
      break;
  }
}

// Passes over everything before the first start element and accepts it only if its name matches; a
// different root, or none before the end, fails the reader.
bool XmlIn::enterRoot(QStringView expectedLocalName) {
  while (!failed_ && !reader_.atEnd()) {
    readToken();
    if (failed_) return false;
    if (reader_.isStartElement()) {
      if (reader_.name() == expectedLocalName) return true;
      fail(Error::Code::BadXml, QStringLiteral("root element <%1> where <%2> was expected")
                                    .arg(reader_.qualifiedName().toString(), expectedLocalName.toString()));
      return false;
    }
  }
  if (!failed_) fail(Error::Code::BadXml, QStringLiteral("no root element"));
  return false;
}

// Returns true on each start element exactly one level below parentDepth, skipping deeper
// descendants and other tokens, and false once the parent's end tag drops depth below parentDepth.
// Take d = depth() while on the parent, then loop while nextChild(d); a child the caller leaves
// unread is skipped on the next call.
bool XmlIn::nextChild(int parentDepth) {
  while (!failed_) {
    if (reader_.atEnd()) {
      fail(Error::Code::BadXml, QStringLiteral("document ends inside an element"));
      return false;
    }
    readToken();
    if (failed_) return false;
    if (reader_.isStartElement() && depth_ == parentDepth + 1) {
      // A null budget means no limit; otherwise each returned child costs one unit.
      if (budget_ && --*budget_ < 0) {
        fail(Error::Code::TooLarge, QStringLiteral("more than %1 elements in the package").arg(kMaxElements));
        return false;
      }
      return true;
    }
    if (reader_.isEndElement() && depth_ < parentDepth) return false;
  }
  return false;
}

// attributes() hands out a list shared with the reader; iterating it through
// a const reference keeps it from being copied for every lookup.
QStringView XmlIn::attr(QStringView qualifiedName) const {
  const QXmlStreamAttributes& all = reader_.attributes();
  for (const auto& a : all)
    if (a.qualifiedName() == qualifiedName) return a.value();
  return {};
}

bool XmlIn::hasAttr(QStringView qualifiedName) const {
  const QXmlStreamAttributes& all = reader_.attributes();
  for (const auto& a : all)
    if (a.qualifiedName() == qualifiedName) return true;
  return false;
}

Attributes XmlIn::attributesExcept(std::initializer_list<QStringView> skip) const {
  Attributes out;
  // Without namespace processing the declarations arrive as plain attributes.
  const QXmlStreamAttributes& all = reader_.attributes();
  for (const auto& a : all) {
    const QStringView name = a.qualifiedName();
    if (std::find(skip.begin(), skip.end(), name) == skip.end())
      out.emplace_back(name.toString(), a.value().toString());
  }
  return out;
}

// Call on a start element: collects all character data up to its end tag, including text inside
// nested elements, and stops on that end tag.
QString XmlIn::text() {
  const int own = depth_;
  QString out;
  while (!failed_ && !reader_.atEnd()) {
    readToken();
    if (reader_.isCharacters()) out += reader_.text();
    else if (reader_.isEndElement() && depth_ < own) return out;
  }
  if (!failed_) fail(Error::Code::BadXml, QStringLiteral("document ends inside an element"));
  return out;
}

// E.g. just after reading <si a="1">, the search back from offset minus 1 finds the '<' of <si.
qsizetype XmlIn::elementStart() const {
  // The reader stands just past the start tag's '>'; a start tag holds no
  // other '<', so the last one before it opens the element.
  return source_.lastIndexOf(u'<', std::max<qint64>(0, offset() - 1));
}

// Empty when start is negative or the reader has not moved past start.
QString XmlIn::sourceSince(qsizetype start) const {
  const qsizetype end = offset();
  if (start < 0 || end <= start || end > source_.size()) return {};
  return source_.mid(start, end - start);
}

// Call on a start element: consumes it through its end tag and returns the source text of the
// whole element, tags included. An empty cut fails the reader and returns an empty string.
QString XmlIn::rawElement() {
  const qsizetype start = elementStart();
  const int own = depth_;
  while (!failed_ && !reader_.atEnd()) {
    readToken();
    if (reader_.isEndElement() && depth_ < own) {
      QString raw = sourceSince(start);
      if (raw.isEmpty()) break;
      return raw;
    }
  }
  if (!failed_) fail(Error::Code::BadXml, QStringLiteral("element cannot be cut from the source"));
  return {};
}

// Unmodelled children are cut and concatenated; a modelled child is left unread, so the next
// nextChild call skips it whole.
QString XmlIn::rawChildrenExcept(std::initializer_list<QStringView> modelled) {
  QString out;
  const int own = depth_;
  while (nextChild(own)) {
    if (std::find(modelled.begin(), modelled.end(), name()) != modelled.end()) continue;
    out += rawElement();
  }
  return out;
}

// Spends several units at once; a null budget always succeeds.
bool XmlIn::takeBudget(qint64 elements) {
  if (!budget_ || (*budget_ -= elements) >= 0) return true;
  fail(Error::Code::TooLarge, QStringLiteral("more than %1 elements in the package").arg(kMaxElements));
  return false;
}

// Only the first failure is kept, so the reported position is where reading first went wrong.
void XmlIn::fail(Error::Code code, const QString& message) {
  if (failed_) return;
  failed_ = true;
  error_.code = code;
  error_.part = part_;
  error_.line = reader_.lineNumber();
  error_.column = reader_.columnNumber();
  error_.message = message;
}

XmlOut::XmlOut() : buffer_(&bytes_) {
  buffer_.open(QIODevice::WriteOnly);
  writer_.setDevice(&buffer_);
  // Declares standalone, then a CR LF goes straight to the buffer after the declaration.
  writer_.writeStartDocument(QStringLiteral("1.0"), true);
  buffer_.write("\r\n");
}

// Returns s unchanged when every unit passes the quick check. Otherwise it drops every code point
// outside XML's legal set, keeping a valid surrogate pair through the UCS-4 round trip, so "a"
// U+0001 "b" becomes "ab".
QString xmlSafe(const QString& s) {
  if (std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') && !c.isSurrogate() && c.unicode() < 0xFFFE;
      }))
    return s;
  QString out;
  out.reserve(s.size());
  for (char32_t c : s.toUcs4())
    if (isXmlChar(c)) out += QString::fromUcs4(&c, 1);
  return out;
}

void XmlOut::attr(const QString& name, const QString& value) { writer_.writeAttribute(name, xmlSafe(value)); }

void XmlOut::attrs(const Attributes& attributes) {
  for (const auto& [name, value] : attributes) attr(name, value);
}

void XmlOut::raw(const QString& xml) {
  if (xml.isEmpty()) return;
  // Empty characters close a pending start tag; the writer passes everything
  // straight to the buffer, so the fragment lands in place.
  writer_.writeCharacters(QString());
  buffer_.write(xml.toUtf8());
}

QByteArray XmlOut::finish() {
  writer_.writeEndDocument();
  buffer_.close();
  return bytes_;
}

// Control characters other than tab and line feed, CR, lone surrogates and U+FFFE/U+FFFF become
// _xHHHH_, e.g. U+0001 becomes "_x0001_". An underscore that would read as an escape becomes
// "_x005F_", so the text "_x0041_" survives decodeXstring as written.
QString encodeXstring(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += ch;
      out += text[++i];
      continue;
    }
    const char16_t c = ch.unicode();
    if (c == u'_' && isEscapeAt(text, i)) {
      out += QStringLiteral("_x005F_");
    } else if (ch.isSurrogate() || c == 0xFFFE || c == 0xFFFF || c == 0xD || (c < 0x20 && c != 0x9 && c != 0xA)) {
      // a carriage return would come back as a line feed, so it travels escaped too
      out += QStringLiteral("_x") + QString::number(c, 16).rightJustified(4, u'0').toUpper() + u'_';
    } else {
      out += ch;
    }
  }
  return out;
}

// Each _xHHHH_ becomes the single UTF-16 unit it names; everything else is copied. Text without
// "_x" is returned as is.
QString decodeXstring(const QString& stored) {
  if (!stored.contains(u"_x")) return stored;
  QString out;
  out.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size();) {
    if (isEscapeAt(stored, i)) {
      out += QChar(char16_t(stored.mid(i + 2, 4).toUInt(nullptr, 16)));
      i += 7;
    } else {
      out += stored[i++];
    }
  }
  return out;
}

// A listed name ranks twice its position plus one, an unlisted raw element takes its predecessor's
// rank, and an unlisted made section ranks 0. The stable sort keeps insertion order among equal
// ranks, raws ahead of made ones; with order {a, b}, a raw b ranks 3 and a made a ranks 1, so a
// comes first.
void writeInSchemaOrder(XmlOut& out, std::initializer_list<const char*> order, const std::vector<RawElement>& raws,
                        std::vector<std::pair<const char*, std::function<void(XmlOut&)>>> made) {
  auto rankOf = [&](QStringView name, int fallback) {
    int i = 0;
    for (const char* n : order) {
      if (name == QLatin1String(n)) return i * 2 + 1;
      ++i;
    }
    return fallback;  // unknown names stay behind their source predecessor
  };
  struct Item {
    int rank;
    int seq;
    const RawElement* raw;
    const std::function<void(XmlOut&)>* make;
  };
  std::vector<Item> items;
  int last = 0, seq = 0;
  for (const RawElement& r : raws) {
    last = rankOf(r.name, last);
    items.push_back({last, seq++, &r, nullptr});
  }
  for (const auto& [name, fn] : made) items.push_back({rankOf(QString::fromLatin1(name), 0), seq++, nullptr, &fn});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.rank < b.rank; });
  for (const Item& item : items) {
    if (item.raw) out.raw(item.raw->xml);
    else (*item.make)(out);
  }
}

// Tries 15, 16 and then 17 significant digits and keeps the first text that reads back as the same
// double, so 0.1 prints as "0.1"; non-finite values become "0".
QString formatNumber(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  char buf[40];
  for (int precision = 15; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, value);
    if (std::strtod(buf, nullptr) == value) break;
  }
  return QString::fromLatin1(buf);
}

}  // namespace sheet::xlsx
