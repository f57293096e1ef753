#include "content/embedded_workbook.h"

#include "content/workbook_stream.h"
#include "platform/storage/cfb_writer.h"
#include "platform/vcl/errors.h"

#include <QtEndian>

namespace content {

namespace {

// Fixed values of the structures in "Object Linking and Embedding (OLE) Data
// Structures": the OLE stream's version, the CompObj header's byte-order and
// version words and the marker that starts the Unicode part.
constexpr quint32 kOleStreamVersion = 0x02000001;
constexpr quint32 kCompObjReserved = 0xFFFE0001;
constexpr quint32 kCompObjVersion = 0x00000A03;
constexpr qsizetype kCompObjHeaderSize = 28;
// Longest string we accept in a CompObj stream.
constexpr quint32 kMaxCompObjString = 1024;

void putU32(QByteArray& out, quint32 v) {
  for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i)));
}

void putAnsi(QByteArray& out, const char* text) {
  const QByteArray bytes(text);
  putU32(out, quint32(bytes.size() + 1));
  out.append(bytes);
  out.append('\0');
}

// Reads the CompObj stream's user type and programmatic name; leaves them
// empty when the stream is shorter or odder than expected.
void readCompObj(const QByteArray& bytes, EmbeddedObjectInfo& info) {
  qsizetype at = kCompObjHeaderSize;
  const auto u32 = [&](quint32& v) {
    if (bytes.size() - at < 4) return false;
    v = qFromLittleEndian<quint32>(bytes.constData() + at);
    at += 4;
    return true;
  };
  const auto ansi = [&](QString& text) {
    quint32 length = 0;
    if (!u32(length) || length > kMaxCompObjString || bytes.size() - at < qsizetype(length)) return false;
    QByteArray raw = bytes.mid(at, length);
    at += length;
    if (raw.endsWith('\0')) raw.chop(1);
    text = QString::fromLatin1(raw);
    return true;
  };
  QString userType, clipboard, progId;
  if (!ansi(userType)) return;
  quint32 marker = 0;
  if (!u32(marker)) return;
  if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
    quint32 format = 0;
    if (!u32(format)) return;
  } else if (marker != 0) {
    at -= 4;
    if (!ansi(clipboard)) return;
  }
  if (!ansi(progId)) return;
  info.userType = userType;
  info.progId = progId;
}

}  // namespace

EmbeddedObjectInfo describeEmbeddedObject(const storage::Entry& root) {
  EmbeddedObjectInfo info;
  info.clsid = root.clsid;
  if (const storage::Entry* package = root.child(kPackageStreamName); package && package->isStream()) {
    info.hasPackage = true;
    info.package = package->data;
  }
  info.isWorkbook = info.clsid == kWorkbookClsid && info.hasPackage;
  if (const storage::Entry* compObj = root.child(kCompObjStreamName); compObj && compObj->isStream())
    readCompObj(compObj->data, info);
  return info;
}

QByteArray makeOleStream() {
  QByteArray out;
  putU32(out, kOleStreamVersion);
  putU32(out, 0);  // flags: an embedded object
  putU32(out, 0);  // link update option
  putU32(out, 0);  // reserved
  putU32(out, 0);  // no moniker stream
  return out;
}

QByteArray makeCompObjStream() {
  QByteArray out;
  putU32(out, kCompObjReserved);
  putU32(out, kCompObjVersion);
  putU32(out, 0xFFFFFFFF);
  out.append(reinterpret_cast<const char*>(kWorkbookClsid.data()), kWorkbookClsid.size());
  putAnsi(out, kWorkbookUserType);
  putU32(out, 0);  // no clipboard format
  putAnsi(out, kWorkbookProgId);
  return out;
}

storage::Entry makeEmbeddedWorkbook(const QByteArray& xlsxBytes) {
  storage::Entry root = storage::Entry::storage(QStringLiteral("Root Entry"));
  root.clsid = kWorkbookClsid;
  root.children.push_back(storage::Entry::stream(kOleStreamName, makeOleStream()));
  root.children.push_back(storage::Entry::stream(kCompObjStreamName, makeCompObjStream()));
  root.children.push_back(storage::Entry::stream(kPackageStreamName, xlsxBytes));
  storage::sortChildren(root);
  return root;
}

QByteArray makeEmbeddedWorkbookFile(const QByteArray& xlsxBytes) {
  // The tree has three valid names, so only size can make the writer refuse it.
  auto written = storage::write(makeEmbeddedWorkbook(xlsxBytes));
  if (!written) throw vcl::EError(QString::fromLatin1(kOutOfMemory));
  return written.value();
}

QByteArray makeWorkbookStreamFile(const QByteArray& xlsxBytes) {
  return encodeWorkbookStream(kAspectContent, makeEmbeddedWorkbookFile(xlsxBytes));
}

}  // namespace content
