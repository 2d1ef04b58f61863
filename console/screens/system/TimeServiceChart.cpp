// The time service table and its week chart.
#include "console/screens/system/TimeServiceChart.h"

#include <string>
#include <string_view>

#include "console/shell/Time12.h"

namespace {

// Appends the events of a pair of points of one day in time order (the first on a tie).
void AppendPair(std::vector<SWeekEvent>& out, const SSwitchTime& a, int typeA, const SSwitchTime& b, int typeB, int day) {
  // Minutes since midnight, so 13:05 is 785.
  const int ma = a.hour * 60 + a.minute;
  const int mb = b.hour * 60 + b.minute;
  if (a.set && b.set) {
    // On a tie the point passed as a comes first, so the caller's argument order decides.
    if (ma <= mb) {
      out.push_back({typeA, day, ma});
      out.push_back({typeB, day, mb});
    } else {
      out.push_back({typeB, day, mb});
      out.push_back({typeA, day, ma});
    }
  } else if (a.set) {
    out.push_back({typeA, day, ma});
  } else if (b.set) {
    out.push_back({typeB, day, mb});
  }
}

}  // namespace

SSwitchTime ParseTimeText(const BYTE* f) {
  SSwitchTime t;
  STime12 time;
  // The field has no terminating zero, so its length is given explicitly. Any text that does not
  // parse returns the default, not set at 0:00.
  if (f[0] == 0 || !ParseTime12(std::string_view(reinterpret_cast<const char*>(f), kSwitchFieldSize), time)) return t;
  t.set = 1;
  t.hour = Hour24(time);
  t.minute = time.minute;
  return t;
}

void FormatTimeText(const SSwitchTime& t, BYTE* f) {
  // Cleared before the test, so a point that is not set leaves five zero bytes and none of its
  // former text.
  for (int i = 0; i < kSwitchFieldSize; ++i) f[i] = 0;
  if (!t.set) return;
  const std::string text = FormatTime12(Time12Of(t.hour, t.minute));
  for (int i = 0; i < kSwitchFieldSize; ++i) f[i] = static_cast<BYTE>(text[static_cast<std::size_t>(i)]);
}

STimeServiceTable DecodeSwitchTable(const BYTE* item) {
  STimeServiceTable table;
  for (int d = 0; d < kServiceDays; ++d) {
    for (int k = 0; k < 4; ++k) {
      // The item runs by day and then by point, the table the other way round. Point 3 of day 2
      // starts at byte 2 * 20 + 3 * 5 = 55.
      table.points[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)] =
          ParseTimeText(item + d * 4 * kSwitchFieldSize + k * kSwitchFieldSize);
    }
  }
  return table;
}

void EncodeSwitchTable(const STimeServiceTable& table, BYTE* item) {
  for (int d = 0; d < kServiceDays; ++d) {
    for (int k = 0; k < 4; ++k) {
      FormatTimeText(table.points[static_cast<std::size_t>(k)][static_cast<std::size_t>(d)],
                        item + d * 4 * kSwitchFieldSize + k * kSwitchFieldSize);
    }
  }
}

std::vector<SChartBand> ChartBands(const STimeServiceTable& table, const RECT& chart) {
  // Two separate lists, so that a lunch event does not end a day or night period. Days are
  // appended in ascending order, which keeps both in time order over the week.
  std::vector<SWeekEvent> dayNight;
  std::vector<SWeekEvent> lunch;
  const auto& p = table.points;
  for (int d = 0; d < kServiceDays; ++d) {
    const auto day = static_cast<std::size_t>(d);
    AppendPair(dayNight, p[kDayStart][day], kChartDay, p[kNightStart][day], kChartNight, d);
    // The end of lunch has type 0, which is none of the painted kinds.
    AppendPair(lunch, p[kLunchStart][day], kChartLunch, p[kLunchEnd][day], 0, d);
  }
  std::vector<SChartBand> out = WeekPeriodBands(dayNight, chart);
  const std::vector<SChartBand> over = WeekPeriodBands(lunch, chart);
  // The lunch bands must come last to be painted over the others.
  out.insert(out.end(), over.begin(), over.end());
  return out;
}
