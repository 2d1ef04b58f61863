// Extension > Feature Setting: the per-extension features of jacks 1 to 8 in three grids, one
// per tab: forwarding, pickup deny and call waiting on the first; data line security, remote
// lock, busy override, log-in, message waiting lock, paging deny, room monitor and the screening
// password on the second; hot line, timed reminder and voice mail integration on the third.
// Lock codes and passwords are masked and never copied with a row.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "console/shell/ViewFormBase.h"

constexpr DWORD kItemFeForward = 0x10030001;
constexpr DWORD kItemFePickupDeny = 0x10030004;
constexpr DWORD kItemFeWaitIntercom = 0x10030007;
constexpr DWORD kItemFeWaitOutside = 0x10030006;
constexpr DWORD kItemFeDataSecurity = 0x10030005;
constexpr DWORD kItemFeRemoteLock = 0x10030011;
constexpr DWORD kItemFeBusyOverride = 0x10030008;
constexpr DWORD kItemFeScreenPassword = 0x10030012;
constexpr DWORD kItemFeLogin = 0x1003000B;
constexpr DWORD kItemFeMessageLock = 0x10030000;
constexpr DWORD kItemFePagingDeny = 0x10030009;
constexpr DWORD kItemFeHotLine = 0x1003000F;
constexpr DWORD kItemFeRoomMonitor = 0x1003000A;
constexpr DWORD kItemFeReminder = 0x10030010;
constexpr DWORD kItemFeVoiceMail = 0x10030003;
constexpr DWORD kItemFeExtPassword = 0x10040006;
constexpr DWORD kItemFeGroups = 0x10000258;
constexpr DWORD kItemFeExtNumbers = 0x10000009;
constexpr DWORD kItemFeExtNames = 0x1000025C;
constexpr DWORD kItemFeAccessNine = 0x10000079;

class CViewExtFeature : public CViewFormBase {
 public:
  static constexpr int kScreenId = 202;
  static constexpr int kTemplate = 150;
  static constexpr int kTabControl = 1062;
  static constexpr int kFirstJackRow = 3;
  static constexpr int kJacks = 8;

  CViewExtFeature();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  void OnInitialUpdate() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SelectTab(int tab);
  int CurrentTab() const;
  void ShowField(int fieldId);
  // Jacks (from jack 1) that have paging deny, room monitor and the password / the hot line.
  int KindLimit() const { return m_kindLimit; }
  int HotLineLimit() const { return m_hotLimit; }
  bool HasPassword() const { return m_model != 14; }

 protected:
  void OnFilled() override;
  void OnCollected() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  void OnItemChange(const SItemChange& change) override;
  void OnGridNotify(CGridCtrlEx& grid, UINT code, int row, int col) override;

 private:
  void BuildTables();
  void LabelRows();
  void ShowDependent(int jack);
  int ExtNumber(int jack) const;
  int JackOfNumber(const std::string& text) const;

  struct SFailure {
    int tab = 0, jack = 0, column = 0;
    UINT text = 0;
    BYTE code = 0;
    bool openPersonal = false;
  };
  int m_model = 0;
  int m_pbx = 0;
  int m_kindLimit = kJacks;
  int m_hotLimit = kJacks;
  SFailure m_failure;
  std::array<std::vector<SGridColumn>, 3> m_columns;
  std::array<std::vector<SCellMerge>, 3> m_merges;
  std::vector<SGridSpec> m_gridSpecs;
  std::vector<SScreenField> m_fields;
  std::vector<SFocusTarget> m_targets;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtFeature)
};
