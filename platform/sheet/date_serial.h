#pragma once
// Day numbers of the 1900 date system: 1 is 01.01.1900, and 60 is the
// 29.02.1900 the spreadsheet keeps for compatibility, so later dates count
// from 30.12.1899.
#include <cstdint>

namespace sheet {

constexpr double kMaxDateSerial = 2958465;  // 31.12.9999

struct CivilDate {
  int year = 1900, month = 1, day = 0;
};

// Serial of year/month/day with months and days past their ends carried over
// (ДАТА(2008;14;2) is 02.02.2009). Returns false below 0 or above 9999.
bool serialFromDate(int64_t year, int64_t month, int64_t day, double* serial);
// REQUIRES 0 <= serial <= kMaxDateSerial; the fraction is ignored.
CivilDate dateFromSerial(double serial);
// 0 = Sunday ... 6 = Saturday.
int weekday(double serial);

}  // namespace sheet
