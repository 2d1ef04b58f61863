// System > Date & Time: the PBX's calendar date and clock (item 0x10000000), a date picker, a
// time picker and the half-day list. Online the item is always read from the PBX when the screen
// opens; OK and Apply send the new value.
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewSysDateTime : public CViewFormBase {
 public:
  static constexpr DWORD kItemClock = 0x10000000;
  CViewSysDateTime();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnInitialUpdate() override;

 protected:
  void OnFilled() override;
  void OnCollecting() override;
  int FocusRequestedControl(int id, bool atLoad) override;
  LRESULT OnReloadTexts(WPARAM wParam, LPARAM lParam);

 private:
  void FillHalfDayList();
  SScreenSpec m_spec;

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNCREATE(CViewSysDateTime)
};
