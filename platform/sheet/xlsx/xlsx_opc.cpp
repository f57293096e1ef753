// The packaging conventions around the spreadsheet parts: content types,
// relationship parts and the resolution of relationship targets.
#include "platform/sheet/xlsx/xlsx_internal.h"

namespace sheet::xlsx {

namespace {
const QString kPackageRelNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString kContentTypesNs = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
}  // namespace

std::optional<std::vector<Relationship>> readRelationships(XmlIn& in) {
  std::vector<Relationship> rels;
  if (!in.enterRoot(u"Relationships")) return std::nullopt;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() != u"Relationship") continue;
    Relationship r;
    r.id = in.attr(u"Id").toString();
    r.type = in.attr(u"Type").toString();
    r.target = in.attr(u"Target").toString();
    r.external = in.attr(u"TargetMode") == u"External";
    // An id names one relationship; given twice, which one a part means is
    // anyone's guess.
    for (const Relationship& other : rels)
      if (other.id == r.id) {
        in.fail(Error::Code::BadValue, QStringLiteral("relationship id \"%1\" given twice").arg(r.id));
        return std::nullopt;
      }
    rels.push_back(std::move(r));
  }
  if (in.failed()) return std::nullopt;
  return rels;
}

QByteArray writeRelationships(const std::vector<Relationship>& rels) {
  XmlOut out;
  out.start(QStringLiteral("Relationships"));
  out.attr(QStringLiteral("xmlns"), kPackageRelNs);
  for (const Relationship& r : rels) {
    out.start(QStringLiteral("Relationship"));
    out.attr(QStringLiteral("Id"), r.id);
    out.attr(QStringLiteral("Type"), r.type);
    out.attr(QStringLiteral("Target"), r.target);
    if (r.external) out.attr(QStringLiteral("TargetMode"), QStringLiteral("External"));
    out.end();
  }
  out.end();
  return out.finish();
}

std::optional<ContentTypes> readContentTypes(XmlIn& in) {
  ContentTypes types;
  if (!in.enterRoot(u"Types")) return std::nullopt;
  const int d = in.depth();
  while (in.nextChild(d)) {
    if (in.localName() == u"Default")
      types.defaults.emplace_back(in.attr(u"Extension").toString(), in.attr(u"ContentType").toString());
    else if (in.localName() == u"Override")
      types.overrides.emplace_back(in.attr(u"PartName").toString(), in.attr(u"ContentType").toString());
  }
  if (in.failed()) return std::nullopt;
  return types;
}

QByteArray writeContentTypes(const ContentTypes& types) {
  XmlOut out;
  out.start(QStringLiteral("Types"));
  out.attr(QStringLiteral("xmlns"), kContentTypesNs);
  for (const auto& [ext, type] : types.defaults) {
    out.start(QStringLiteral("Default"));
    out.attr(QStringLiteral("Extension"), ext);
    out.attr(QStringLiteral("ContentType"), type);
    out.end();
  }
  for (const auto& [part, type] : types.overrides) {
    out.start(QStringLiteral("Override"));
    out.attr(QStringLiteral("PartName"), part);
    out.attr(QStringLiteral("ContentType"), type);
    out.end();
  }
  out.end();
  return out.finish();
}

QString relsPartFor(const QString& partName) {
  const qsizetype slash = partName.lastIndexOf(u'/');
  return partName.first(slash + 1) + QStringLiteral("_rels/") + partName.sliced(slash + 1) + QStringLiteral(".rels");
}

QString resolveTarget(const QString& sourcePart, const QString& target) {
  QString path = target;
  if (!path.startsWith(u'/')) path = sourcePart.first(sourcePart.lastIndexOf(u'/') + 1) + path;
  QStringList out;
  for (const QString& seg : path.split(u'/', Qt::SkipEmptyParts)) {
    if (seg == u"..") {
      if (!out.isEmpty()) out.removeLast();
    } else if (seg != u".") {
      out.append(seg);
    }
  }
  return out.join(u'/');
}

QString relativeTarget(const QString& sourcePart, const QString& partName) {
  const QString folder = sourcePart.first(sourcePart.lastIndexOf(u'/') + 1);
  if (!folder.isEmpty() && partName.startsWith(folder)) return partName.sliced(folder.size());
  return u'/' + partName;
}

}  // namespace sheet::xlsx
