// The PBX's 12-hour times.
#include "console/shell/Time12.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Controls.h"

namespace {

// Converts between the PBX's 12-hour times, 24-hour hours, the digit text "hhmmp" and a date-time
// picker. The half of the day travels separately as 0 or 1, since the picker only holds hours 1 to
// 12. Parsing rejects bad input, whereas formatting and showing clamp it into range.
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The picker's fixed day: its hours 1 to 12 are the only ones in its range.
SYSTEMTIME PickerTime(int hour, int minute, int second) {
  SYSTEMTIME t{};
  t.wYear = 2000;
  t.wMonth = 1;
  t.wDay = 1;
  // 1 January 2000 was a Saturday, which SYSTEMTIME counts as 6.
  t.wDayOfWeek = 6;
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  t.wSecond = static_cast<WORD>(second);
  return t;
}

}  // namespace

int Hour24(const STime12& t) {
  // Hour 12 starts its half day, so it becomes 0 first: 12 gives 0 in the first half and 12 in the
  // second.
  const int hour = t.hour % 12;
  return t.halfDay == 1 ? hour + 12 : hour;
}

STime12 Time12Of(int hour24, int minute) {
  STime12 t;
  // The second modulo brings negative hours into range: -1 becomes 23.
  const int h = ((hour24 % 24) + 24) % 24;
  t.hour = h % 12 == 0 ? 12 : h % 12;
  t.minute = std::clamp(minute, 0, 59);
  t.halfDay = h >= 12 ? 1 : 0;
  return t;
}

bool ParseTime12(std::string_view text, STime12& t) {
  if (text.size() < 4 || !Digit(text[0]) || !Digit(text[1]) || !Digit(text[2]) || !Digit(text[3])) return false;
  const int hour = (text[0] - '0') * 10 + (text[1] - '0');
  const int minute = (text[2] - '0') * 10 + (text[3] - '0');
  // Text of only four digits counts as the first half of the day.
  int half = 0;
  if (text.size() >= 5) {
    if (text[4] != '0' && text[4] != '1') return false;
    half = text[4] - '0';
  }
  if (hour < 1 || hour > 12 || minute > 59) return false;
  // Assigned only after all checks, so t keeps its old value on failure.
  t = {hour, minute, half};
  return true;
}

std::string FormatTime12(const STime12& t) {
  char text[8];
  // Clamping keeps the result at five characters: 12:05 in the second half gives "12051".
  std::snprintf(text, sizeof text, "%02d%02d%d", std::clamp(t.hour, 1, 12), std::clamp(t.minute, 0, 59), t.halfDay == 1 ? 1 : 0);
  return text;
}

void ShowTime12(CDateTimeCtrl& picker, int hour, int minute) {
  // 24-hour tokens over a range of 1:00 to 12:59: the hour a user types or steps stays 1 to 12.
  picker.SetFormat("HH:mm");
  const SYSTEMTIME first = PickerTime(1, 0, 0);
  const SYSTEMTIME last = PickerTime(12, 59, 59);
  picker.SetRange(&first, &last);
  const SYSTEMTIME t = PickerTime(std::clamp(hour, 1, 12), std::clamp(minute, 0, 59), 0);
  picker.SetTime(&t);
}

STime12 ReadTime12(const CDateTimeCtrl& picker, int halfDay) {
  SYSTEMTIME t{};
  picker.GetTime(&t);
  STime12 out;
  // An hour outside the range is folded back: 0 becomes 12 and 13 becomes 1.
  out.hour = t.wHour >= 1 && t.wHour <= 12 ? t.wHour : (t.wHour % 12 == 0 ? 12 : t.wHour % 12);
  out.minute = std::min<int>(t.wMinute, 59);
  out.halfDay = halfDay == 1 ? 1 : 0;
  return out;
}
