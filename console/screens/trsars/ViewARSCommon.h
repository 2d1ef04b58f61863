// ARS > Common Settings: what automatic route selection shares across its plans: ARS on or off
// for each of CO lines 1 to 3, the first carrier selection code, the dial tone for ARS and the
// ARS interdigit time (1 to 20, corrected while it is typed; a time not set is refused).
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewARSCommon : public CViewFormBase {
 public:
  static constexpr int kScreenId = 601;
  static constexpr UINT kTemplateId = 167;
  // Eight 32-bit words: ARS on (1) or off (0) for CO lines 1 to 3, then five kept as read.
  static constexpr DWORD kItemModes = 0x1000015E;
  static constexpr DWORD kItemCarrierCode = 0x10000167;  // up to 4 digits, zero filled
  static constexpr DWORD kItemDialTone = 0x1000016A;
  static constexpr DWORD kItemInterdigit = 0x1000016B;   // 1 to 20; 0: not set
  static constexpr int kModeCo1 = 1059;
  static constexpr int kCarrierCode = 1036;
  static constexpr int kInterdigit = 1037;
  static constexpr int kDialTone = 1041;
  static constexpr int kSpin = 1068;

  CViewARSCommon() : CViewFormBase(kTemplateId) {}
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  void OnScreenBuilt() override;
  // 0 asks for the first CO box; ids other than the screen's controls focus nothing.
  int FocusRequestedControl(int id, bool atLoad) override;

  DECLARE_DYNCREATE(CViewARSCommon)
};
