#pragma once
// The generated sheet of the engine benchmarks, cell for cell the same as
// bench/hyperformula/compare.js builds: N rows by 10 columns, three inputs
// and seven formulas with a running chain (E), sliding ranges (I) and row
// ranges (H). Editing A1 reaches about 2N cells.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace engine_bench {

inline std::vector<QStringList> generateRows(int n) {
  std::vector<QStringList> rows;
  rows.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const QString r = QString::number(i);
    QStringList row;
    row << QString::number(i % 100 + 1) << QString::number(i * 7 % 50) << QString::number(i * 0.5, 'g', 17)
        << QStringLiteral("=A%1+B%1*2").arg(r)
        << (i == 1 ? QStringLiteral("=D1") : QStringLiteral("=D%1+E%2").arg(r).arg(i - 1))
        << QStringLiteral("=ROUND(E%1/3,2)").arg(r)
        << QStringLiteral("=IF(A%1>50,D%1,C%1)").arg(r)
        << QStringLiteral("=SUM(A%1:C%1)").arg(r)
        << QStringLiteral("=MAX(D%1:D%2)").arg(std::max(1, i - 9)).arg(r)
        << QStringLiteral("=MOD(D%1,7)+SIGN(B%1-25)").arg(r);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace engine_bench
