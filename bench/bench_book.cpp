// A crafted workbook: 20,000 numbers and 20,000 formulas that each sum the
// whole column of them, stored without values, so opening it computes all of
// them (the package's element limit stays as it is).
#include "platform/sheet/book/sheet_document.h"
#include "platform/sheet/xlsx/xlsx_package.h"

#include <benchmark/benchmark.h>

namespace {

using sheet::xlsx::CellRecord;

QByteArray sharedRangeWorkbook(int rows) {
  sheet::xlsx::Package p = sheet::xlsx::blankWorkbook();
  auto& cells = p.sheets[0].cells;
  for (int r = 0; r < rows; ++r) {
    cells.push_back({r, 0, CellRecord::Type::Number, QString::number(r + 1), {}, {}, 0, {}});
    cells.push_back({r, 1, CellRecord::Type::Number, {}, QStringLiteral("SUM(A$1:A$%1)").arg(rows), {}, 0, {}});
  }
  return sheet::xlsx::write(p);
}

void BM_OpenSharedRangeWorkbook(benchmark::State& state) {
  const QByteArray bytes = sharedRangeWorkbook(int(state.range(0)));
  state.counters["file_bytes"] = double(bytes.size());
  for (auto _ : state) {
    auto doc = sheet::book::Document::read(bytes);
    benchmark::DoNotOptimize(doc);
  }
}
BENCHMARK(BM_OpenSharedRangeWorkbook)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
