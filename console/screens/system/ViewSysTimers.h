// System > Timers: sixteen timer and count settings, one 32-bit item each: fourteen lists that
// store the index of their entry and two numbers of 1 to 32, corrected while they are typed.
#pragma once

#include <vector>

#include "console/shell/ViewFormBase.h"

class CViewSysTimers : public CViewFormBase {
 public:
  CViewSysTimers();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

  // The text a number field shows for what was typed: 1 to 32, anything else corrected.
  static std::string CorrectDurationText(const std::string& typed);

 protected:
  void OnScreenBuilt() override;
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  std::vector<SScreenField> m_fields;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewSysTimers)
};
