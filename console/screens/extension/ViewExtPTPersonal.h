// Extension > PT Personal: the personal settings of the proprietary telephones on jacks 1 to 8
// in two grids, one per tab: preferred lines and outside line ringing on the first, password,
// intercom alert, call waiting tone and live call screening on the second. Settings a jack does
// not have (above the setting's jack limit) are read-only cells, copied without a value, and their
// stored entries are written back as loaded. Passwords are masked and never copied.
#pragma once

#include <array>
#include <vector>

#include "console/screens/extension/DlgExtPTPersonal.h"
#include "console/shell/ViewFormBase.h"

constexpr DWORD kItemPtPassword = 0x10040006;
constexpr DWORD kItemPtLineOut = 0x10040001;
constexpr DWORD kItemPtLineIn = 0x10040002;
constexpr DWORD kItemPtRinging = 0x10040003;
constexpr DWORD kItemPtIntercomAlert = 0x10040004;
constexpr DWORD kItemPtWaitingTone = 0x10040005;
constexpr DWORD kItemPtScreening = 0x10040000;
constexpr DWORD kItemPtRemoteLock = 0x10030011;
constexpr DWORD kItemPtExtNumbers = 0x10000009;
constexpr DWORD kItemPtExtNames = 0x1000025C;

// The choice lists of the screen's columns (choice number, text number).
extern const std::array<SChoice, 5> kPtLineChoices;
extern const std::array<SChoice, 2> kPtIntercomChoices;
extern const std::array<SChoice, 3> kPtWaitingToneChoices;
extern const std::array<SChoice, 3> kPtScreeningChoices;

class CViewExtPTPersonal : public CViewFormBase {
 public:
  static constexpr int kScreenId = 203;
  static constexpr int kTemplate = 222;
  static constexpr int kTabControl = 1062;
  static constexpr int kFirstJackRow = 2;
  static constexpr int kJacks = 8;
  static constexpr int kPasswordColumn = 2;
  static constexpr int kPasswordTarget = 1110;  // + jack: the focus target of its password cell

  CViewExtPTPersonal();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // The jacks (from jack 1) that have the settings limited on PBX kind 2.
  int JackLimit() const { return m_limit; }
  // A jack's row as the cells hold it (the passwords of jacks 1 to 8 with it) / back into the
  // cells (only the settings the jack has).
  SExtPTPersonalRecord RecordOf(int jack);
  void PutRecord(const SExtPTPersonalRecord& record);
  // The one-jack dialog (run modally; its record back into the row on OK); false for no jack.
  bool EditJack(int jack);

 protected:
  // The tab of a field id, the cell of jack 1 in its column (0 means 101, 104 to 110 the
  // ringing columns' 103).
  int FocusRequestedControl(int fieldId, bool atLoad) override;
  bool EditRowOfLabel(CGridCtrlEx& grid, int row) override;
  void OnFilled() override;
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  bool ConfirmSave() override;

 private:
  void BuildTables();
  void LabelRows();
  void FocusPassword(int jack);

  int m_model = 0;
  int m_pbx = 0;
  int m_limit = kJacks;
  int m_failedJack = 0;
  std::array<std::vector<SGridColumn>, 2> m_columns;
  std::array<std::vector<SCellMerge>, 2> m_merges;
  std::vector<SGridSpec> m_gridSpecs;
  std::vector<SScreenField> m_fields;
  std::vector<SFocusTarget> m_targets;
  SScreenSpec m_spec;
  bool m_limitsShown = false;

  DECLARE_DYNCREATE(CViewExtPTPersonal)
};
