// larventa-tool cfb list FILE, bdoc info FILE, bdoc make FILE.xlsx OUT:
// what the compound-file and workbook-stream readers make of a file, and the
// wrapping of an .xlsx package into a new workbook stream file.
#include "content/embedded_workbook.h"
#include "content/ole_object.h"
#include "content/workbook_stream.h"
#include "platform/storage/cfb_reader.h"
#include "platform/vcl/errors.h"
#include "platform/vcl/file_access.h"
#include "tools/larventa-tool/command.h"
#include "tools/larventa-tool/tool_storage.h"

namespace {

using larventa_tool::err;
using larventa_tool::out;

// Prints the listing of a compound file; 1 when it cannot be read.
int listCompound(const QByteArray& bytes) {
  auto file = storage::read(bytes);
  if (!file) {
    err(content::storageErrorMessage(file.error()));
    err(QStringLiteral("(") + file.error().message() + QLatin1Char(')'));
    return 1;
  }
  for (const QString& line : larventa_tool::compoundListing(file->root)) out(line);
  return 0;
}

int cfbList(const QStringList& args) {
  if (args.size() != 1) {
    err(QStringLiteral("usage: larventa-tool cfb list FILE"));
    return 2;
  }
  try {
    const QByteArray bytes = vcl::readFile(args[0]);
    // A workbook stream file carries its compound file after the header.
    if (bytes.startsWith(QByteArrayView(content::kWorkbookStreamSignature, 4)))
      return listCompound(content::parseWorkbookStream(bytes).data);
    return listCompound(bytes);
  } catch (const vcl::EError& e) {
    err(e.message());
    return 1;
  }
}

int bdocInfo(const QStringList& args) {
  if (args.size() != 1) {
    err(QStringLiteral("usage: larventa-tool bdoc info FILE"));
    return 2;
  }
  try {
    content::WorkbookStreamFile file = content::WorkbookStreamFile::open(args[0]);
    const content::WorkbookStream stream = content::readWorkbookStream(file);
    out(QStringLiteral("signature BDOC"));
    out(QStringLiteral("aspect %1").arg(stream.aspect));
    out(QStringLiteral("length %1").arg(stream.data.size()));
    return listCompound(stream.data);
  } catch (const vcl::EError& e) {
    err(e.message());
    return 1;
  }
}

int bdocMake(const QStringList& args) {
  if (args.size() != 2) {
    err(QStringLiteral("usage: larventa-tool bdoc make FILE.xlsx OUT"));
    return 2;
  }
  try {
    const QByteArray xlsx = vcl::readFile(args[0]);
    if (!xlsx.startsWith("PK\x03\x04")) {
      err(QStringLiteral("%1: not an .xlsx package (no zip header)").arg(args[0]));
      return 1;
    }
    content::writeWorkbookStreamFile(args[1], content::kAspectContent, content::makeEmbeddedWorkbookFile(xlsx));
    return 0;
  } catch (const vcl::EError& e) {
    err(e.message());
    return 1;
  }
}

const larventa_tool::Registrar listReg{{"cfb list", "cfb list FILE", &cfbList}};
const larventa_tool::Registrar infoReg{{"bdoc info", "bdoc info FILE", &bdocInfo}};
const larventa_tool::Registrar makeReg{{"bdoc make", "bdoc make FILE.xlsx OUT", &bdocMake}};

}  // namespace
