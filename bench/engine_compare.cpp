// engine_compare N: builds the generated sheet in the engine, calculates it,
// edits A1 a few times and prints the times (ms) on one line, for
// bench/compare_hyperformula.sh to set beside hyperformula's.
#include "bench/engine_sheet.h"
#include "platform/sheet/workbook.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  const auto rows = engine_bench::generateRows(n);
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

  // Process CPU time beside wall time: on a shared machine the wall clock
  // also counts the time other programs held the processor.
  const auto cpu = [] {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
  };
  const double c0 = cpu();
  const auto t0 = Clock::now();
  sheet::Workbook book;
  const int s = book.addSheet(QStringLiteral("Sheet1"));
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < 10; ++c) book.setStored(s, r, c, rows[size_t(r)][c]);
  book.recalculate();
  const double build = ms(Clock::now() - t0);
  const double buildCpu = cpu() - c0;

  constexpr int kEdits = 5;
  double edit = 0;
  const double c1 = cpu();
  size_t evaluated = 0;
  for (int k = 0; k < kEdits; ++k) {
    const auto t1 = Clock::now();
    book.setStored(s, 0, 0, QString::number(42 + k));
    evaluated = book.recalculate().evaluated;
    edit += ms(Clock::now() - t1);
  }
  const double editCpu = (cpu() - c1) / kEdits;
  std::printf("engine\tN=%d\tbuild+calc_ms=%.1f\tbuild+calc_cpu_ms=%.1f\trecalc_after_edit_ms=%.2f"
              "\trecalc_after_edit_cpu_ms=%.2f\trecomputed=%zu\tE%d=%s\tI%d=%s\n",
              n, build, buildCpu, edit / kEdits, editCpu, evaluated, n, qPrintable(book.displayText(s, n - 1, 4)), n,
              qPrintable(book.displayText(s, n - 1, 8)));
  return 0;
}
