// Loads a package into a workbook document, reads every cell as the view
// would, makes an edit and checks that the saved package reads again.
//
// Input: when the first byte is below the number of parts of the base package,
// it picks a part and the rest replaces it (the sheet and the styles are where
// the document reads most); otherwise the input is a whole archive.
#include "platform/sheet/book/sheet_document.h"
#include "platform/sheet/xlsx/xlsx_zip.h"

#include <cstdlib>

using namespace sheet;

static std::vector<xlsx::Part> baseParts() {
  auto doc = book::Document::blank();
  doc->enter(0, 0, 0, QStringLiteral("1,5"));
  doc->enter(0, 1, 0, QStringLiteral("=A1*2"));
  doc->enter(0, 2, 1, QStringLiteral("текст"));
  return std::get<std::vector<xlsx::Part>>(xlsx::readArchive(doc->save()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<xlsx::Part> base = baseParts();
  const QByteArrayView input(data, qsizetype(size));
  QByteArray zip;
  if (size > 0 && data[0] < base.size()) {
    std::vector<xlsx::Part> parts = base;
    parts[data[0]].data = input.sliced(1).toByteArray();
    zip = xlsx::writeArchive(parts, xlsx::Compression::Store);
  } else {
    zip = input.toByteArray();
  }
  auto read = book::Document::read(zip);
  auto* loaded = std::get_if<std::unique_ptr<book::Document>>(&read);
  if (!loaded) return 0;
  book::Document& doc = **loaded;
  doc.forEachFilledCell([&](int s, int row, int col) {
    (void)doc.displayed(s, row, col);
    (void)doc.content(s, row, col);
    (void)doc.format(s, row, col);
    (void)doc.columnWidth(s, col);
    (void)doc.rowHeight(s, row);
  });
  doc.enter(0, 0, 0, QStringLiteral("=СУММ(A2:B9)"));
  doc.pasteCells(0, {0, 0, 2, 2}, 1, 1);
  doc.undo();
  const QByteArray saved = doc.save();
  if (!std::holds_alternative<std::unique_ptr<book::Document>>(book::Document::read(saved))) abort();
  return 0;
}
