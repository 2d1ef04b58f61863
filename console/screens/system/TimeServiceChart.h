// The time service's weekly switch table: its item form (7 day records of four 5-byte switch
// fields "hhmma", the 12-hour clock of Time12.h; 5 zero bytes when not set) and the periods of
// the week chart (BandChart.h) it gives, as a pure function from the table to filled rectangles.
#pragma once

#include <array>
#include <vector>

#include "console/shell/BandChart.h"
#include "platform/base/Types.h"

enum ESwitchPoint : int { kDayStart = 0, kNightStart = 1, kLunchStart = 2, kLunchEnd = 3 };
constexpr int kServiceDays = 7;
constexpr int kSwitchFieldSize = 5;
constexpr int kSwitchTableSize = kServiceDays * 4 * kSwitchFieldSize;  // 140

struct SSwitchTime {
  int set = 0;
  int hour = 0;    // 0 to 23
  int minute = 0;  // 0 to 59
  bool operator==(const SSwitchTime&) const = default;
};

// points[k][d]: switch point k on day d.
struct STimeServiceTable {
  std::array<std::array<SSwitchTime, kServiceDays>, 4> points{};
};

// A field whose first byte is 0 is not set. A set field that is not five digits with an hour
// of 1 to 12, a minute below 60 and a last digit 0 or 1 reads as not set (its time 0:00).
SSwitchTime ParseTimeText(const BYTE* field);
// A set time as "hhmma"; a point that is not set as five zero bytes.
void FormatTimeText(const SSwitchTime& time, BYTE* field);

STimeServiceTable DecodeSwitchTable(const BYTE* item);       // 140 bytes
void EncodeSwitchTable(const STimeServiceTable& table, BYTE* item);

// Kinds of a painted period.
enum EChartPeriod : int { kChartDay = 1, kChartNight = 2, kChartLunch = 3 };

// The bands of the week chart in the chart rectangle, in painting order (the day and night
// periods first, the lunch periods over them).
std::vector<SChartBand> ChartBands(const STimeServiceTable& table, const RECT& chart);
