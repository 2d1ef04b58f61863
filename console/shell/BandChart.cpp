// The week chart of bands.
#include "console/shell/BandChart.h"

#include "platform/ui/Dc.h"

namespace {

class Painter {
 public:
  Painter(const RECT& chart, std::vector<SChartBand>& out)
      : m_chart(chart), m_row((chart.bottom - chart.top) / kChartDays), m_col((chart.right - chart.left) / kChartHours),
        m_out(out) {}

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

  void PaintList(const std::vector<SWeekEvent>& events) {
    constexpr int kEndOfDay = 23 * 60 + 59;
    if (events.empty()) return;
    if (events.size() == 1) {
      FillPeriod(events[0].type, 0, 0, kChartDays - 1, kEndOfDay);
      return;
    }
    const SWeekEvent& last = events.back();
    FillPeriod(last.type, 0, 0, events.front().day, events.front().minutes);
    for (std::size_t k = 0; k + 1 < events.size(); ++k) {
      FillPeriod(events[k].type, events[k].day, events[k].minutes, events[k + 1].day, events[k + 1].minutes);
    }
    FillPeriod(last.type, last.day, last.minutes, kChartDays - 1, kEndOfDay);
  }

  void Band(int type, int day, int from, int to) {
    const int top = m_chart.top + day * m_row;
    m_out.push_back({type, RECT{from, top, to, top + m_row}});
  }
  int X(int minutes) const { return m_chart.left + (minutes / 60) * m_col + (minutes % 60) * m_col / 60; }

 private:
  RECT m_chart;
  int m_row;
  int m_col;
  std::vector<SChartBand>& m_out;
};

}  // namespace

std::vector<SChartBand> WeekPeriodBands(const std::vector<SWeekEvent>& events, const RECT& chart) {
  std::vector<SChartBand> out;
  Painter(chart, out).PaintList(events);
  return out;
}

std::vector<SChartBand> HourBands(const std::array<std::array<int, kChartHours>, kChartDays>& codes, const RECT& chart) {
  std::vector<SChartBand> out;
  Painter painter(chart, out);
  for (int d = 0; d < kChartDays; ++d) {
    for (int h = 0; h < kChartHours; ++h) {
      const int code = codes[static_cast<std::size_t>(d)][static_cast<std::size_t>(h)];
      if (code >= 0) painter.Band(code + 1, d, painter.X(h * 60), painter.X((h + 1) * 60));
    }
  }
  return out;
}

BEGIN_MESSAGE_MAP(CBandChart, CStatic)
  ON_MESSAGE(WM_PAINT, &CBandChart::OnPaint)
END_MESSAGE_MAP()

void CBandChart::SetColors(std::vector<COLORREF> colors) {
  m_colors = std::move(colors);
  if (m_hWnd) Invalidate();
}

void CBandChart::SetBands(std::vector<SChartBand> bands) {
  m_bands = std::move(bands);
  if (m_hWnd) Invalidate();
}

RECT CBandChart::Area() const {
  RECT r{};
  if (m_hWnd) GetClientRect(&r);
  return r;
}

LRESULT CBandChart::OnPaint(WPARAM, LPARAM) {
  CPaintDC dc(this);
  const RECT area = Area();
  for (const SChartBand& band : m_bands) {
    if (band.type >= 1 && band.type <= static_cast<int>(m_colors.size()))
      dc.FillSolidRect(&band.rect, m_colors[static_cast<std::size_t>(band.type - 1)]);
  }
  const int rowHeight = area.bottom / kChartDays;
  const int colWidth = area.right / kChartHours;
  const int right = kChartHours * colWidth, bottom = kChartDays * rowHeight;
  dc.MoveTo(0, 0);
  dc.LineTo(0, bottom);
  dc.LineTo(right, bottom);
  dc.LineTo(right, 0);
  dc.LineTo(0, 0);
  CPen pen(PS_SOLID, 1, 0xCBC9C7);
  CPen* old = dc.SelectObject(&pen);
  for (int k = 0; k < kChartHours; ++k) {
    dc.MoveTo(k * colWidth, 0);
    dc.LineTo(k * colWidth, bottom);
  }
  for (int k = 0; k < kChartDays; ++k) {
    dc.MoveTo(0, k * rowHeight);
    dc.LineTo(right, k * rowHeight);
  }
  dc.SelectObject(old);
  return 0;
}
