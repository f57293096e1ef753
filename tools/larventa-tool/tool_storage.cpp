#include "tools/larventa-tool/tool_storage.h"

#include <QCryptographicHash>

namespace larventa_tool {

namespace {

QString printable(const QString& name) {
  QString out;
  for (QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      out += QLatin1Char('\\') + QString::number(c.unicode());
    else
      out += c;
  }
  return out;
}

}  // namespace

QStringList compoundListing(const storage::Entry& root) {
  QStringList lines{QStringLiteral("root CLSID ") + storage::clsidToString(root.clsid)};
  for (const storage::StreamRef& stream : storage::listStreams(root)) {
    QStringList names;
    for (const QString& name : stream.path) names << printable(name);
    const QByteArray& data = stream.entry->data;
    lines << names.join(QLatin1Char('/')) + QLatin1Char('\t') + QString::number(data.size()) + QLatin1Char('\t') +
                 QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
  }
  return lines;
}

}  // namespace larventa_tool
