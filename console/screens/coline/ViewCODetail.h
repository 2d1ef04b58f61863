// CO Line > Detail: the detailed settings of CO lines 1 to 3 side by side, one row per line in
// each of two grids: connection, dialling, the host PBX's access codes (eight short codes, kept
// gathered at the left), pause and disconnect times in the first; flash time, reverse circuit
// and CPC detection, caller ID, DTMF time and the tones in the second. Which columns a PBX has
// depends on its model.
#pragma once

#include <string>
#include <vector>

#include "console/screens/coline/CoLineItems.h"
#include "console/shell/ViewFormBase.h"

class CViewCODetail : public CViewFormBase {
 public:
  static constexpr int kScreenId = 303;
  static constexpr int kGrid1 = 100;
  static constexpr int kGrid2 = 101;
  static constexpr int kFirstRow = 2;     // CO line 1
  static constexpr int kFirstCodeColumn = 4;
  static constexpr int kCodes = 8;        // slots of a line, columns 4 to 11
  static constexpr int kCodeSlot = 4;     // bytes of a slot
  static constexpr int kCodeLineBytes = kCodes * kCodeSlot;

  CViewCODetail();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

 protected:
  int FocusRequestedControl(int id, bool atLoad) override;
  void OnFilled() override;
  void OnCollecting() override;
  void OnCollected() override;

 private:
  // The codes of a line as the cells show them: the slots that hold one, in slot order.
  std::vector<std::string> GatheredCodes(const CItemBuffer& items, int line) const;
  void ShowCodes(int line, const std::vector<std::string>& codes);

  std::vector<SGridColumn> m_columns1;
  std::vector<SGridColumn> m_columns2;
  std::vector<SGridSpec> m_grids;
  std::vector<SScreenField> m_fields;
  std::vector<SCellMerge> m_merges1;
  std::vector<SCellMerge> m_merges2;
  std::vector<BYTE> m_codesBefore;  // the codes as they were before a collect
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewCODetail)
};
