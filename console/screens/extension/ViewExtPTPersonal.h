// Extension > PT Personal: the personal settings of the proprietary telephones on jacks 1 to 8
// in two grids, one per tab: preferred lines and outside line ringing on the first, password,
// intercom alert, call waiting tone and live call screening on the second. Settings a jack does
// not have (above the setting's jack limit) are read-only cells, copied without a value, and their
// stored entries are written back as loaded. Passwords are masked and never copied.
#pragma once

#include <array>
#include <vector>

#include "console/screens/extension/DlgExtPTPersonal.h"
#include "console/screens/extension/ExtItems.h"
#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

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

  // The jacks (from jack 1) that have the settings limited on PBX kind 2.
  int JackLimit() const { return ::JackLimit(EJackLimit::Kind2, m_table.Model(), m_table.PbxType()); }
  // A jack's row as the cells hold it (the passwords of jacks 1 to 8 with it) / back into the
  // cells (only the settings the jack has).
  SExtPTPersonalRecord RecordOf(int jack);
  void PutRecord(const SExtPTPersonalRecord& record);
  // The one-jack dialog (run modally; its record back into the row on OK); false for no jack.
  bool EditJack(int jack);

 protected:
  bool EditRowOfLabel(CGridCtrlEx& grid, int row) override { return EditJack(m_table.JackOfRow(row)); }
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override;
  bool ConfirmSave() override;

 private:
  std::vector<SFocusTarget> m_targets;
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewExtPTPersonal)
};
