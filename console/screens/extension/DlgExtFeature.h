// The one-jack dialog of the extension feature screen: every feature of one extension jack. It
// gets the jack's row as a record and hands back the edited record on OK, after the checks it
// shares with the screen. The screening password and the lock code are masked; settings the
// jack does not have are shown empty and disabled and come back as they were.
#pragma once

#include <string>

#include "console/core/ClsNameNumberMap.h"
#include "console/screens/extension/ViewExtFeature.h"
#include "console/shell/DlgRecordBase.h"

class CDlgExtFeature : public TRecordDialog<SExtFeatureRecord> {
 public:
  static constexpr UINT kTemplate = 160;
  static constexpr int kHelpId = 2003;
  static constexpr BYTE kModuleCode = 0x2A;
  // Controls.
  static constexpr int kForwardAll = 1085, kForwardBusy = 1086, kForwardCo = 1087, kDoNotDisturb = 1088,
                       kForwardCancel = 1089;
  static constexpr int kDestinationAll = 1119, kDestinationBusy = 1121, kCoNumber = 1100;
  static constexpr int kOneTime = 1090, kDaily = 1091, kReminderCancel = 1092, kAmPm = 1135, kTime = 1125;
  static constexpr int kWaitOutside = 1084, kWaitIntercom = 1093;
  static constexpr int kPassword = 1101, kLogin = 1130, kVoiceMail = 1132;
  static constexpr int kLock = 1097, kLockCode = 1103, kHotLine = 1098, kHotNumber = 1102;
  static constexpr int kPickupDeny = 1099, kDataSecurity = 1104, kRemoteLock = 1105, kBusyOverride = 1106,
                       kPagingDeny = 1107, kRoomMonitor = 1108;
  static constexpr int kHelpButton = 1012;

  explicit CDlgExtFeature(CWnd* parent = nullptr);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Whether the jack has the password, the hot line, paging deny and room monitor.
  bool PasswordApplies() const;
  bool HotLineApplies() const { return IsEnabledForJack(kHotLine); }
  bool PagingApplies() const { return IsEnabledForJack(kPagingDeny); }

 protected:
  void OnFilled() override;
  void OnCollected() override;
  int ValidateRecord(UINT& text, BYTE& message, int& focus) override;

 private:
  SExtFeatureRecord& R() { return *reinterpret_cast<SExtFeatureRecord*>(RecordBytes().data()); }
  void ShowMode(int mode);
  void ShowReminder(int reminder);
  void ShowLock();
  void ShowHotLine();
  int CheckedMode() const;
  int CheckedReminder() const;
  // The reminder time text hhmmP of the picker and the AM/PM list.
  std::string ShownReminderTime() const;
  // The number text of a destination list's choice (empty when nothing is chosen).
  std::string ChosenDestination(int list) const;
  void FillDestinations(int list, const std::string& destination);

  int m_shownMode = -1;     // the forwarding mode whose controls are shown
  int m_shownReminder = 0;  // the reminder mode whose time the picker shows
  CClsNameNumberMap m_destNames;    // display name -> jack (725: the voice message)
  CClsNameNumberMap m_destNumbers;  // number text -> jack
};
