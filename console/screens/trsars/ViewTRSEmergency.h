// TRS > Emergency Dial and Options: the five emergency numbers, always let through, and the
// toll restriction options: the classes of system speed dialling and of a locked extension, the
// check of "*" and "#", and the check after answering with its time (offered only while that
// check is on).
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewTRSEmergency : public CViewFormBase {
 public:
  static constexpr int kScreenId = 504;
  static constexpr UINT kTemplateId = 175;
  // Five numbers of up to 24 digits, 24 bytes each (zeros after a shorter one).
  static constexpr DWORD kItemNumbers = 0x10000135;
  static constexpr DWORD kItemSpeedDialClass = 0x1000012D;
  static constexpr DWORD kItemLockClass = 0x10000138;
  static constexpr DWORD kItemStarHashCheck = 0x1000007D;
  static constexpr DWORD kItemAnswerCheck = 0x100003C6;
  static constexpr DWORD kItemCheckTime = 0x100003C7;
  static constexpr int kGrid = 100;
  static constexpr int kSpeedDialClass = 1087;
  static constexpr int kLockClass = 1088;
  static constexpr int kStarHashCheck = 1089;
  static constexpr int kAnswerCheck = 1125;
  static constexpr int kCheckTime = 1091;

  CViewTRSEmergency() : CViewFormBase(kTemplateId) {}
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  void OnFilled() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The check time asked for while its check is off: the check takes the focus.
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  void EnableCheckTime();

  DECLARE_DYNCREATE(CViewTRSEmergency)
};
