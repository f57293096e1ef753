// Read and write of a package of about 50 KB: numbers, text and formulas in
// a few thousand cells, as the largest example workbooks hold.
#include "platform/sheet/xlsx/xlsx_package.h"

#include <benchmark/benchmark.h>

using namespace sheet::xlsx;
using Type = CellRecord::Type;

static Package sample() {
  Package p = blankWorkbook();
  SheetData& s = p.sheets[0];
  for (int r = 0; r < 1500; ++r) {
    p.sharedStrings.push_back(QStringLiteral("Товар %1").arg(r));
    s.cells.push_back({r, 0, Type::SharedString, QString::number(r), {}, {}, 0, {}});
    s.cells.push_back({r, 1, Type::Number, QString::number(r * 1.25), {}, {}, 0, {}});
    s.cells.push_back({r, 2, Type::Number, QString::number(r % 7), {}, {}, 0, {}});
    s.cells.push_back({r, 3, Type::Number, QString::number(r * 1.25 * (r % 7)),
                       QStringLiteral("B%1*C%1").arg(r + 1), {}, 0, {}});
  }
  return p;
}

static void BM_XlsxRead(benchmark::State& state) {
  const QByteArray bytes = write(sample());
  state.counters["package_bytes"] = double(bytes.size());
  for (auto _ : state) benchmark::DoNotOptimize(read(bytes));
}
BENCHMARK(BM_XlsxRead)->Unit(benchmark::kMillisecond);

// An unedited package: every modelled part is written as it was read.
static void BM_XlsxWriteUnedited(benchmark::State& state) {
  const Package p = std::get<Package>(read(write(sample())));
  for (auto _ : state) benchmark::DoNotOptimize(write(p));
}
BENCHMARK(BM_XlsxWriteUnedited)->Unit(benchmark::kMillisecond);

// One cell edited: the sheet is made anew from the model.
static void BM_XlsxWriteEdited(benchmark::State& state) {
  Package p = std::get<Package>(read(write(sample())));
  p.sheets[0].cells[1].value = QStringLiteral("99");
  for (auto _ : state) benchmark::DoNotOptimize(write(p));
}
BENCHMARK(BM_XlsxWriteEdited)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
