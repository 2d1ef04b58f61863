// The time service table and its week chart.
#include "console/screens/system/TimeServiceChart.h"

namespace {

struct SEvent {
  int type;  // 1 day, 2 night, 3 lunch, 0 lunch end
  int day;
  int minutes;  // of the day
};

bool IsDigit(BYTE c) { return c >= '0' && c <= '9'; }

// Appends the events of a pair of points of one day in time order (the first on a tie).
void AppendPair(std::vector<SEvent>& out, const SSwitchTime& a, int typeA, const SSwitchTime& b, int typeB, int day) {
  const int ma = a.hour * 60 + a.minute;
  const int mb = b.hour * 60 + b.minute;
  if (a.set && b.set) {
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

class Painter {
 public:
  Painter(const RECT& chart, std::vector<SChartBand>& out)
      : m_chart(chart), m_row((chart.bottom - chart.top) / 7), m_col((chart.right - chart.left) / 24), m_out(out) {}

  void FillPeriod(int type, int firstDay, int firstMinutes, int lastDay, int lastMinutes) {
    if (type == 0 || firstDay > lastDay) return;
    constexpr int kEndOfDay = 23 * 60 + 59;
    if (firstDay == lastDay) {
      Band(type, firstDay, X(firstMinutes), X(lastMinutes));
      return;
    }
    for (int d = firstDay; d <= lastDay; ++d) {
      const int from = d == firstDay ? X(firstMinutes) : m_chart.left;
      const int to = d == lastDay ? X(lastMinutes) : X(kEndOfDay);
      Band(type, d, from, to);
    }
  }

  void PaintList(const std::vector<SEvent>& events) {
    constexpr int kEndOfDay = 23 * 60 + 59;
    if (events.empty()) return;
    if (events.size() == 1) {
      FillPeriod(events[0].type, 0, 0, 6, kEndOfDay);
      return;
    }
    const SEvent& last = events.back();
    FillPeriod(last.type, 0, 0, events.front().day, events.front().minutes);
    for (std::size_t k = 0; k + 1 < events.size(); ++k) {
      FillPeriod(events[k].type, events[k].day, events[k].minutes, events[k + 1].day, events[k + 1].minutes);
    }
    FillPeriod(last.type, last.day, last.minutes, 6, kEndOfDay);
  }

 private:
  int X(int minutes) const { return m_chart.left + (minutes / 60) * m_col + (minutes % 60) * m_col / 60; }
  void Band(int type, int day, int from, int to) {
    const int top = m_chart.top + day * m_row;
    m_out.push_back({type, RECT{from, top, to, top + m_row}});
  }

  RECT m_chart;
  int m_row;
  int m_col;
  std::vector<SChartBand>& m_out;
};

}  // namespace

SSwitchTime ParseTimeText(const BYTE* f) {
  SSwitchTime t;
  if (f[0] == 0) return t;
  for (int i = 0; i < kSwitchFieldSize; ++i) {
    if (!IsDigit(f[i])) return t;
  }
  const int hour12 = (f[0] - '0') * 10 + (f[1] - '0');
  const int minute = (f[2] - '0') * 10 + (f[3] - '0');
  const int half = f[4] - '0';
  if (hour12 < 1 || hour12 > 12 || minute > 59 || half > 1) return t;
  t.set = 1;
  t.hour = (hour12 % 12) + 12 * half;
  t.minute = minute;
  return t;
}

void FormatTimeText(const SSwitchTime& t, BYTE* f) {
  for (int i = 0; i < kSwitchFieldSize; ++i) f[i] = 0;
  if (!t.set) return;
  const int hour = ((t.hour % 24) + 24) % 24;
  const int minute = t.minute < 0 ? 0 : t.minute > 59 ? 59 : t.minute;
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  f[0] = static_cast<BYTE>('0' + hour12 / 10);
  f[1] = static_cast<BYTE>('0' + hour12 % 10);
  f[2] = static_cast<BYTE>('0' + minute / 10);
  f[3] = static_cast<BYTE>('0' + minute % 10);
  f[4] = static_cast<BYTE>(hour >= 12 ? '1' : '0');
}

STimeServiceTable DecodeSwitchTable(const BYTE* item) {
  STimeServiceTable table;
  for (int d = 0; d < kServiceDays; ++d) {
    for (int k = 0; k < 4; ++k) {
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
  std::vector<SEvent> dayNight;
  std::vector<SEvent> lunch;
  const auto& p = table.points;
  for (int d = 0; d < kServiceDays; ++d) {
    const auto day = static_cast<std::size_t>(d);
    AppendPair(dayNight, p[kDayStart][day], kChartDay, p[kNightStart][day], kChartNight, d);
    AppendPair(lunch, p[kLunchStart][day], kChartLunch, p[kLunchEnd][day], 0, d);
  }
  std::vector<SChartBand> out;
  Painter painter(chart, out);
  painter.PaintList(dayNight);
  painter.PaintList(lunch);
  return out;
}
