// Date or time cell; the shown text follows the stored time.
#include "platform/grid/GridCellDateTime.h"

#include <cstdio>

// Keeps a date and time and derives the shown text from it: the constructor, SetTime, SetStyle and
// CopyAttributes all end in UpdateText, so text, style and time stay in step.
CGridCellDateTime::CGridCellDateTime() : m_time{}, m_dwStyle(DTS_TIMEFORMAT) {
  m_time.wYear = 2000;
  m_time.wMonth = 1;
  m_time.wDay = 1;
  UpdateText();
}

void CGridCellDateTime::CopyAttributes(const CGridCell& other) {
  CGridCell::CopyAttributes(other);
  if (const auto* dt = dynamic_cast<const CGridCellDateTime*>(&other)) {
    m_time = dt->m_time;
    m_dwStyle = dt->m_dwStyle;
  }
  // The base class has just copied the other cell's text; this puts the text of this cell's own
  // time back.
  UpdateText();
}

void CGridCellDateTime::SetTime(const SYSTEMTIME& st) {
  m_time = st;
  UpdateText();
}

void CGridCellDateTime::SetStyle(DWORD dwStyle) {
  m_dwStyle = dwStyle;
  UpdateText();
}

std::string CGridCellDateTime::GetValueText() const {
  char buf[16];
  // The remainders hold each field to two digits, so the text is 8 characters at most and fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", m_time.wHour % 100u, m_time.wMinute % 100u,
                m_time.wSecond % 100u);
  return buf;
}

void CGridCellDateTime::UpdateText() {
  char buf[32];
  // All bits of DTS_TIMEFORMAT must be set; sharing some of them is not enough.
  if ((m_dwStyle & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
    // "%I:%M": 12-hour clock, hour 0 shown as 12.
    unsigned hour = m_time.wHour % 12u;
    // 13:05 is shown as 01:05, and 00:30 as 12:30.
    if (hour == 0) hour = 12;
    std::snprintf(buf, sizeof buf, "%02u:%02u", hour, m_time.wMinute % 100u);
  } else {
    std::snprintf(buf, sizeof buf, "%04u/%02u/%02u", m_time.wYear % 10000u, m_time.wMonth % 100u,
                  m_time.wDay % 100u);
  }
  // Goes to the base class directly, because this class's own SetText ignores its argument.
  CGridCell::SetText(buf);
}
