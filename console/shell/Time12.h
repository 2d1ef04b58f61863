// The PBX's 12-hour times, one codec for every screen and dialog: a time stored as the hour on
// the 12-hour clock ("01" to "12"), the minute, and a half-day digit beside them (0 before noon,
// 1 from noon on): the clock, the busy-out time, the time service's switch times, the timed
// reminder. On screen the hour is shown and typed as 1 to 12 in its picker, the half of the day
// in its own list beside it.
//
//   STime12 t;
//   if (ParseTime12(text, t)) ShowTime12(picker, t);     // "0930" + '1': 09:30 in the picker
//   const STime12 typed = ReadTime12(picker, halfDayList.GetCurSel());
//   FormatTime12(typed, bytes);                          // "0930" and the half-day digit
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Types.h"

class CDateTimeCtrl;

struct STime12 {
  int hour = 12;     // 1 to 12
  int minute = 0;    // 0 to 59
  int halfDay = 0;   // 0 before noon, 1 from noon on
  bool operator==(const STime12&) const = default;
};

// 12 AM is 0:00, 12 PM is 12:00.
int Hour24(const STime12& t);
STime12 Time12Of(int hour24, int minute);

// "hhmm" and, when the text has it, the half-day digit ("hhmma"): false for a text that is not
// four digits with an hour of 1 to 12 and a minute below 60 (and a half-day digit 0 or 1).
bool ParseTime12(std::string_view text, STime12& t);
// The four digits "hhmm" and the half-day digit.
std::string FormatTime12(const STime12& t);

// A time picker of such a time: the hour runs 1 to 12 (shown and typed so), the minute 0 to 59;
// the half of the day is not the picker's.
void ShowTime12(CDateTimeCtrl& picker, int hour, int minute);
// The picker's hour (1 to 12) and minute with the half of the day chosen beside it.
STime12 ReadTime12(const CDateTimeCtrl& picker, int halfDay);
