// The PBX clock item: twelve ASCII digits "YYMMDDwHHMMh" (year within the century, month, day,
// day of the week 0 = Sunday, hour on the 12-hour clock "01" to "12", minute, half of the day).
#pragma once

#include <array>

#include "platform/base/Types.h"

struct SClockValue {
  int year = 2000;    // 2000 to 2099
  int month = 1;      // 1 to 12
  int day = 1;        // 1 to the days of the month
  int hour = 12;      // as stored: 1 to 12 (a picker shows it as the hour of that value)
  int minute = 0;     // 0 to 59
  int halfDay = 0;    // the stored digit; -1 when the byte holds no digit
};

// Reads the stored digits. A month or day of 0 makes both 1; values that no calendar or clock
// has (a damaged file) are brought into range, so that the pickers always get a valid time.
SClockValue DecodeClock(const BYTE* bytes);

// The twelve digits of a date and a 24-hour time: hour modulo 12 with 0 written as 12, the day of
// the week computed from the date. halfDay -1 keeps the byte that `keep` holds there.
std::array<BYTE, 12> EncodeClock(int year, int month, int day, int hour24, int minute, int halfDay, BYTE keep);

// 0 for Sunday to 6 for Saturday (Gregorian calendar).
int DayOfWeek(int year, int month, int day);
int DaysInMonth(int year, int month);
