#pragma once
// The embedded-object layout of the course's workbooks: a compound file whose
// root storage carries the class of the spreadsheet's 2007 workbook and holds
//
//   "\1Ole"      the OLE stream: an embedded (not linked) object
//   "\1CompObj"  the object's class, user type and programmatic name
//   "Package"    the .xlsx package itself
//
// Objects of other classes are read as trees and kept byte for byte.
#include "platform/storage/compound_file.h"

#include <QByteArray>
#include <QString>

namespace content {

// {00020830-0000-0000-C000-000000000046}
inline constexpr storage::Clsid kWorkbookClsid = {0x30, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                  0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
inline const QString kOleStreamName = QStringLiteral("\u0001Ole");
inline const QString kCompObjStreamName = QStringLiteral("\u0001CompObj");
inline const QString kPackageStreamName = QStringLiteral("Package");
inline constexpr char kWorkbookUserType[] = "Microsoft Office Excel Worksheet";
inline constexpr char kWorkbookProgId[] = "Excel.Sheet.12";

// What the root storage of an embedded object says about it.
struct EmbeddedObjectInfo {
  storage::Clsid clsid{};
  bool isWorkbook = false;      // the workbook class with a "Package" stream
  bool hasPackage = false;
  QByteArray package;           // the "Package" stream when present
  QString userType;             // from "\1CompObj" when it can be read
  QString progId;
};
EmbeddedObjectInfo describeEmbeddedObject(const storage::Entry& root);

// The 20-byte OLE stream of an embedded object.
QByteArray makeOleStream();
// The CompObj stream naming the workbook class.
QByteArray makeCompObjStream();

// A new embedded workbook around the .xlsx bytes: the root storage tree, its
// compound file, and a whole workbook stream file with aspect 1.
storage::Entry makeEmbeddedWorkbook(const QByteArray& xlsxBytes);
QByteArray makeEmbeddedWorkbookFile(const QByteArray& xlsxBytes);
QByteArray makeWorkbookStreamFile(const QByteArray& xlsxBytes);

}  // namespace content
