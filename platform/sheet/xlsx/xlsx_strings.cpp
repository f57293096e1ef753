// xl/sharedStrings.xml: the text of every shared string; rich runs are read
// as their plain text.
#include "platform/sheet/xlsx/xlsx_internal.h"

namespace sheet::xlsx {

namespace {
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

std::optional<std::vector<QString>> readSharedStrings(XmlIn& in) {
  std::vector<QString> strings;
  if (!in.enterRoot(u"sst")) return std::nullopt;
  const int d = in.depth();
  while (in.nextChild(d))
    if (in.localName() == u"si") strings.push_back(decodeXstring(itemText(in)));
  if (in.failed()) return std::nullopt;
  return strings;
}

QByteArray writeSharedStrings(const std::vector<QString>& strings, qint64 references) {
  XmlOut out;
  out.start(QStringLiteral("sst"));
  out.attr(QStringLiteral("xmlns"), kMainNs);
  out.attr(QStringLiteral("count"), QString::number(references));
  out.attr(QStringLiteral("uniqueCount"), QString::number(strings.size()));
  for (const QString& s : strings) {
    out.start(QStringLiteral("si"));
    out.start(QStringLiteral("t"));
    const QString text = encodeXstring(s);
    if (text.trimmed() != text) out.attr(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    out.w().writeCharacters(text);
    out.end();
    out.end();
  }
  out.end();
  return out.finish();
}

}  // namespace sheet::xlsx
