#include "console/shell/DateTimeCodec.h"

#include <algorithm>
#include <cstdio>

#include "console/shell/Time12.h"

namespace {

int TwoDigits(const BYTE* p) {
  int value = 0;
  for (int i = 0; i < 2; ++i) value = value * 10 + ((p[i] >= '0' && p[i] <= '9') ? p[i] - '0' : 0);
  return value;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int DayOfWeek(int year, int month, int day) {
  // Sakamoto's method.
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 3) year -= 1;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[(month - 1) % 12] + day) % 7;
}

SClockValue DecodeClock(const BYTE* bytes) {
  SClockValue v;
  v.year = 2000 + TwoDigits(bytes);
  v.month = TwoDigits(bytes + 2);
  v.day = TwoDigits(bytes + 4);
  if (v.month == 0 || v.day == 0) v.month = v.day = 1;
  v.month = std::min(v.month, 12);
  v.day = std::min(v.day, DaysInMonth(v.year, v.month));
  v.hour = std::min(TwoDigits(bytes + 7), 23);
  v.minute = std::min(TwoDigits(bytes + 9), 59);
  v.halfDay = (bytes[11] >= '0' && bytes[11] <= '9') ? bytes[11] - '0' : -1;
  return v;
}

std::array<BYTE, 12> EncodeClock(int year, int month, int day, int hour24, int minute, int halfDay, BYTE keep) {
  char text[16];
  const int hour = Time12Of(hour24, minute).hour;
  std::snprintf(text, sizeof text, "%02d%02d%02d%d%02d%02d", ((year % 100) + 100) % 100, month % 100, day % 100,
                DayOfWeek(year, month, day), hour, minute % 100);
  std::array<BYTE, 12> out{};
  for (int i = 0; i < 11; ++i) out[static_cast<std::size_t>(i)] = static_cast<BYTE>(text[i]);
  out[11] = halfDay >= 0 && halfDay <= 9 ? static_cast<BYTE>('0' + halfDay) : keep;
  return out;
}
