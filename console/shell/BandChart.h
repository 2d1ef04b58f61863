// The week chart of bands: seven days as rows, twenty-four hours as columns, each band a period of
// one day filled with the colour of its kind, the frame and the hour and day lines over them. The
// time service draws its day, night and lunch periods with it, the call charge time table its
// peak, off-peak and economy hours, each with its own colours.
//
//   m_chart = std::make_unique<CBandChart>();
//   m_chart->Create("", WS_CHILD | WS_VISIBLE, rect, this, IDC_STATIC);
//   m_chart->SetColors({day, night, lunch});                  // kinds 1, 2, 3
//   m_chart->SetBands(WeekPeriodBands(events, m_chart->Area()));  // or HourBands(codes, ...)
#pragma once

#include <array>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/Controls.h"

// A painted band: its kind (1, 2, ...) and rectangle (right and bottom edges excluded).
struct SChartBand {
  int type;
  RECT rect;
  bool operator==(const SChartBand& o) const {
    return type == o.type && rect.left == o.rect.left && rect.top == o.rect.top && rect.right == o.rect.right &&
           rect.bottom == o.rect.bottom;
  }
};

constexpr int kChartDays = 7;
constexpr int kChartHours = 24;

// A point where a kind of period begins (type 0: where a period ends and nothing begins).
struct SWeekEvent {
  int type;
  int day;      // 0 to 6
  int minutes;  // of the day
};

// The bands of periods that switch at the events, in time order around the week: each period
// runs from its event to the next one, the last one on into the first (over the week's end).
// Row height (bottom - top) / 7, column width (right - left) / 24; the x of h:m is
// left + h * width + m * width / 60.
std::vector<SChartBand> WeekPeriodBands(const std::vector<SWeekEvent>& events, const RECT& chart);
// The bands of a table of one kind per hour (code c: kind c + 1; a code below 0 paints nothing).
std::vector<SChartBand> HourBands(const std::array<std::array<int, kChartHours>, kChartDays>& codes, const RECT& chart);

// The chart's window: it paints the bands it is given with the colours of their kinds.
class CBandChart : public CStatic {
 public:
  // Colours of kinds 1, 2, ...
  void SetColors(std::vector<COLORREF> colors);
  void SetBands(std::vector<SChartBand> bands);
  // The chart's own rectangle (its client area), in which the bands are given.
  RECT Area() const;
  const std::vector<SChartBand>& Bands() const { return m_bands; }
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

 private:
  std::vector<COLORREF> m_colors;
  std::vector<SChartBand> m_bands;
  DECLARE_MESSAGE_MAP()
};
