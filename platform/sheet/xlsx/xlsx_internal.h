#pragma once
// Pieces shared by the readers and writers of the package parts.
#include "platform/sheet/xlsx/xlsx_package.h"
#include "platform/sheet/xlsx/xlsx_xml.h"

#include <optional>

namespace sheet::xlsx {

struct Relationship {
  QString id;
  QString type;    // full type URI
  QString target;  // as written
  bool external = false;
  bool operator==(const Relationship&) const = default;
};

struct ContentTypes {
  std::vector<std::pair<QString, QString>> defaults;   // extension -> type
  std::vector<std::pair<QString, QString>> overrides;  // "/part/name" -> type
  bool operator==(const ContentTypes&) const = default;
};

// Shared strings. An item read is kept with its source text, so that rich
// text (runs with their fonts) survives a rewrite of the list when its plain
// text did not change.
struct SharedStringsRead {
  std::vector<QString> text;
  std::vector<QString> xml;  // each <si> as read
};

// What read() parsed, with the bytes it parsed it from.
struct Origin {
  ContentTypes contentTypes;
  QByteArray contentTypesXml;
  QByteArray rootRelsXml;
  QString workbookPart;
  QByteArray workbookXml;
  Attributes workbookRootAttributes;
  std::vector<RawElement> workbookElements;
  std::vector<Relationship> workbookRels;
  QByteArray workbookRelsXml;
  std::vector<SheetData> sheets;
  std::vector<QByteArray> sheetXml;         // parallel to sheets
  std::map<QString, QString> sheetRelIds;   // part name -> relationship id
  QString stylesPart;
  QByteArray stylesXml;
  Styles styles;
  QString sharedStringsPart;
  QByteArray sharedStringsXml;
  SharedStringsRead sharedStrings;
};

inline const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString kMainNs = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
inline const QString kRelType = kRelNs + QStringLiteral("/");  // + "worksheet", "styles", ...

// Relationship parts and content types.
std::optional<std::vector<Relationship>> readRelationships(XmlIn& in);
QByteArray writeRelationships(const std::vector<Relationship>& rels);
std::optional<ContentTypes> readContentTypes(XmlIn& in);
QByteArray writeContentTypes(const ContentTypes& types);
QString relsPartFor(const QString& partName);                      // "xl/_rels/workbook.xml.rels"
QString resolveTarget(const QString& sourcePart, const QString& target);  // zip entry name
QString relativeTarget(const QString& sourcePart, const QString& partName);

// Styles and the theme's colours.
std::optional<Styles> readStyles(XmlIn& in);
QByteArray writeStyles(const Styles& styles);
Styles defaultStyles();
std::vector<QRgb> readThemeColors(XmlIn& in);

// Shared strings.
std::optional<SharedStringsRead> readSharedStrings(XmlIn& in);
QByteArray writeSharedStrings(const std::vector<QString>& strings, qint64 references, const SharedStringsRead* read);

// Worksheets.
bool readSheet(XmlIn& in, SheetData* sheet);  // through the general reader only
// A worksheet part: its cell table through the fast reader where it can, the
// rest through the general one; the same result as readSheet() either way.
enum class SheetPath { Auto, General };
std::optional<Error> readSheetPart(const QString& part, QByteArrayView bytes, qint64* budget, SheetData* sheet,
                                   SheetPath path = SheetPath::Auto, bool* tookFastPath = nullptr);
QByteArray writeSheet(const SheetData& sheet);
bool sameSheetContent(const SheetData& a, const SheetData& b);

// <color>-like elements, shared by fonts and fills.
Color readColor(const XmlIn& in);
void writeColor(XmlOut& out, const QString& element, const Color& color);

}  // namespace sheet::xlsx
