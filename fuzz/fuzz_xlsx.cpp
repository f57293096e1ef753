// Reads a package from memory; what reads must write, and what is written must read again.
//
// Input: a whole archive, or, when the first byte is below the number of parts
// of the base package, that byte picks one part and the rest replaces it. Mutated
// compressed bytes rarely get past the checksum, so the second form is how the
// fuzzer reaches the XML of every part. A worksheet part is also read both
// ways, fast cell table and general reader only: the results must agree.
#include "platform/sheet/xlsx/xlsx_internal.h"
#include "platform/sheet/xlsx/xlsx_package.h"
#include "platform/sheet/xlsx/xlsx_zip.h"

#include <cstdlib>

using namespace sheet::xlsx;

static void compareSheetReaders(const Part& part) {
  SheetData fast, general;
  qint64 fastBudget = kMaxElements, generalBudget = kMaxElements;
  const auto a = readSheetPart(part.name, part.data, &fastBudget, &fast, SheetPath::Auto);
  const auto b = readSheetPart(part.name, part.data, &generalBudget, &general, SheetPath::General);
  if (a.has_value() != b.has_value()) std::abort();
  if (a && (a->code != b->code || a->line != b->line || a->column != b->column || a->message != b->message))
    std::abort();
  if (!a && (!(fast == general) || fastBudget != generalBudget)) std::abort();
}

static std::vector<Part> baseParts() {
  Package p = blankWorkbook();
  p.sharedStrings = {QStringLiteral("x")};
  p.sheets[0].cells.push_back({0, 0, CellRecord::Type::SharedString, QStringLiteral("0"), {}, {}, 0, {}});
  return std::get<std::vector<Part>>(readArchive(write(p)));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Part> base = baseParts();
  const QByteArrayView input(data, qsizetype(size));
  QByteArray zip;
  if (size > 0 && data[0] < base.size()) {
    std::vector<Part> parts = base;
    parts[data[0]].data = input.sliced(1).toByteArray();
    if (parts[data[0]].name.startsWith(QLatin1String("xl/worksheets/"))) compareSheetReaders(parts[data[0]]);
    zip = writeArchive(parts, Compression::Store);
  } else {
    zip = input.toByteArray();
  }
  auto result = read(zip);
  if (const Package* p = std::get_if<Package>(&result)) {
    if (std::holds_alternative<Error>(read(write(*p)))) std::abort();
  }
  return 0;
}
