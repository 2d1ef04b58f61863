// Date or time cell. In time style (DTS_TIMEFORMAT) it shows its time on the 12-hour clock as
// "%I:%M" and edits it in a picker with the format "hh:mm"; otherwise it shows the date.
#pragma once

#include "platform/grid/GridCell.h"

class CGridCellDateTime : public CGridCell {
 public:
  CGridCellDateTime();
  static CGridCell* CreateObject() { return new CGridCellDateTime; }
  // RUNTIME_CLASS(CGridCellDateTime) of the window layer gives this factory.
  static GridCellFactory GetThisClass() { return &CreateObject; }
  Kind GetKind() const override { return kDateTime; }
  void CopyAttributes(const CGridCell& other) override;

  // Local time. Setting the time renews the text the cell shows.
  void SetTime(const SYSTEMTIME& st);
  const SYSTEMTIME& GetTime() const { return m_time; }
  void SetStyle(DWORD dwStyle);
  DWORD GetStyle() const { return m_dwStyle; }

  // "hh:mm:ss" of the time, 24-hour.
  std::string GetValueText() const override;
  // The shown text follows the time; setting a text is ignored.
  using CGridCell::SetText;
  void SetText(LPCSTR) override {}

 private:
  void UpdateText();
  SYSTEMTIME m_time;
  DWORD m_dwStyle;
};
