#include "platform/sheet/date_serial.h"

#include <cmath>

namespace sheet {
namespace {
// Days since 01.01.1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
CivilDate civilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilDate c;
  c.day = int(doy - (153 * mp + 2) / 5 + 1);
  c.month = int(mp < 10 ? mp + 3 : mp - 9);
  c.year = int(yoe + era * 400 + (c.month <= 2));
  return c;
}
const int64_t kEpoch = daysFromCivil(1899, 12, 30);
}  // namespace

bool serialFromDate(int64_t year, int64_t month, int64_t day, double* serial) {
  if (year >= 0 && year < 1900) year += 1900;
  if (year < 0 || year > 9999) return false;
  // Carry months into years.
  int64_t m0 = month - 1;
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  if (year < 1900 || year > 9999) return false;
  int64_t first = daysFromCivil(year, m0 + 1, 1) - kEpoch;
  if (first < 61) first -= 1;  // before 01.03.1900 the fictitious 29.02 is not yet counted
  const double s = double(first) + double(day - 1);
  if (s < 0 || s > kMaxDateSerial) return false;
  *serial = s;
  return true;
}

CivilDate dateFromSerial(double serial) {
  const int64_t s = int64_t(std::floor(serial));
  if (s == 0) return {1900, 1, 0};
  if (s == 60) return {1900, 2, 29};
  return civilFromDays(kEpoch + s + (s < 60 ? 1 : 0));
}

int weekday(double serial) {
  const int64_t s = int64_t(std::floor(serial));
  // Serial 1 (01.01.1900) is shown as a Sunday by the spreadsheet.
  return int(((s - 1) % 7 + 7) % 7);
}

}  // namespace sheet
