// System > Detail: about twenty single-value system settings (ringing and tone patterns, flash
// and hold modes, conference, DSS, CO dialing, DTMF receiver checks) and, where the data version
// has it, the CO busy-out with its daily time.
#pragma once

#include <array>
#include <vector>

#include "console/shell/Time12.h"
#include "console/shell/ViewFormBase.h"

class CViewSysDetail : public CViewFormBase {
 public:
  static constexpr DWORD kItemBusyOut = 0x1000009A;
  static constexpr DWORD kItemBusyOutTime = 0x1000009B;

  CViewSysDetail();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnInitialUpdate() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool BusyOutAvailable() const { return m_busyOut; }

  // Bytes 0-4 of the busy-out time: hour on the 12-hour clock, minute, half of the day.
  static std::array<BYTE, 5> EncodeBusyOutTime(int hour24, int minute, int halfDay);

 protected:
  void OnFilled() override;
  void OnCollecting() override;
  LRESULT OnReloadTexts(WPARAM wParam, LPARAM lParam);

 private:
  void EnableBusyOutTime();
  void FillHalfDayList();
  std::vector<DWORD> m_itemIds;
  std::vector<SScreenField> m_fields;
  SScreenSpec m_spec;
  bool m_busyOut = false;
  STime12 m_shown;       // the busy-out time as shown when filled
  int m_shownHalf = 0;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewSysDetail)
};
