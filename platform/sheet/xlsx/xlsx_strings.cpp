// xl/sharedStrings.xml: the text of every shared string; rich runs are read
// as their plain text.
#include "platform/sheet/xlsx/xlsx_internal.h"

namespace sheet::xlsx {

namespace {
// Concatenates the text of every <t> under the current element in document order, recursing into
// <r> runs; any other child is consumed by nextChild without adding text.
QString itemText(XmlIn& in) {
  QString text;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() == u"t") text += in.text();
    else if (in.localName() == u"r") text += itemText(in);  // a run holds one <t>; phonetic <rPh> is left out
  }
  return text;
}
}  // namespace

std::optional<SharedStringsRead> readSharedStrings(XmlIn& in) {
  SharedStringsRead strings;
  if (!in.enterRoot(u"sst")) return std::nullopt;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() != u"si") continue;
    // The start is taken before itemText consumes the item, so sourceSince afterwards cuts the
    // whole <si> verbatim, and text and xml stay index-aligned.
    const qsizetype start = in.elementStart();
    strings.text.push_back(decodeXstring(itemText(in)));
    strings.xml.push_back(in.sourceSince(start));
  }
  if (in.failed()) return std::nullopt;
  return strings;
}

QByteArray writeSharedStrings(const std::vector<QString>& strings, qint64 references, const SharedStringsRead* read) {
  XmlOut out;
  out.start(QStringLiteral("sst"));
  out.attr(QStringLiteral("xmlns"), kMainNs);
  out.attr(QStringLiteral("count"), QString::number(references));
  out.attr(QStringLiteral("uniqueCount"), QString::number(strings.size()));
  for (size_t i = 0; i < strings.size(); ++i) {
    const QString& s = strings[i];
    // An unchanged string at the same index goes back out as its original XML, keeping rich runs;
    // a changed string, an index past the read list, or an empty cut falls back to a plain <t>.
    if (read && i < read->text.size() && read->text[i] == s && !read->xml[i].isEmpty()) {
      out.raw(read->xml[i]);
      continue;
    }
    out.start(QStringLiteral("si"));
    out.start(QStringLiteral("t"));
    const QString text = encodeXstring(s);
    // Leading or trailing whitespace needs xml:space="preserve", e.g. " a" differs from its
    // trimmed form "a".
    if (text.trimmed() != text) out.attr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    out.w().writeCharacters(text);
    out.end();
    out.end();
  }
  out.end();
  return out.finish();
}

}  // namespace sheet::xlsx
