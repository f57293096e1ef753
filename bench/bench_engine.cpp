// Formula engine: parsing, building and calculating the generated sheet,
// recalculation after one edit, General display.
#include "bench/engine_sheet.h"
#include "platform/sheet/number_display.h"
#include "platform/sheet/parser.h"
#include "platform/sheet/workbook.h"

#include <benchmark/benchmark.h>

namespace {

void fill(sheet::Workbook& book, int s, const std::vector<QStringList>& rows) {
  for (size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 10; ++c) book.setStored(s, int(r), c, rows[r][c]);
}

void BM_BuildAndCalculate(benchmark::State& state) {
  const auto rows = engine_bench::generateRows(int(state.range(0)));
  for (auto _ : state) {
    sheet::Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист1"));
    fill(book, s, rows);
    benchmark::DoNotOptimize(book.recalculate().evaluated);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}
BENCHMARK(BM_BuildAndCalculate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RecalculateAfterEditingA1(benchmark::State& state) {
  const auto rows = engine_bench::generateRows(int(state.range(0)));
  sheet::Workbook book;
  const int s = book.addSheet(QStringLiteral("Лист1"));
  fill(book, s, rows);
  book.recalculate();
  int k = 0;
  for (auto _ : state) {
    book.setStored(s, 0, 0, QString::number(42 + (k++ % 2)));
    benchmark::DoNotOptimize(book.recalculate().evaluated);
  }
}
BENCHMARK(BM_RecalculateAfterEditingA1)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ParsePupilFormula(benchmark::State& state) {
  const QString text = QStringLiteral("ЕСЛИ(СУММ($A$1:B5)>0,5;ОКРУГЛ(A1/3;2);ТЕКСТ(C3;\"0,00\")&\" шт\")");
  for (auto _ : state) benchmark::DoNotOptimize(sheet::parseFormula(text, sheet::Notation::Pupil, 9, 9, {}));
}
BENCHMARK(BM_ParsePupilFormula);

void BM_FormatGeneral(benchmark::State& state) {
  double x = 1.0 / 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sheet::formatGeneral(x));
    x += 1.25;
  }
}
BENCHMARK(BM_FormatGeneral);

}  // namespace
BENCHMARK_MAIN();
