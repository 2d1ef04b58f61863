// CO Line > DRD: for each of CO lines 1 to 3, whether distinctive ring detection is on, and for
// each of the two distinctive ring patterns (a tab each) the ringing selection and three flags
// per extension. One line is shown at a time; the line shown is copied to the others with the
// CO copy dialog.
#pragma once

#include "console/screens/coline/CoLineItems.h"
#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

class CViewCODRD : public CViewFormBase {
 public:
  static constexpr int kScreenId = 304;
  static constexpr UINT kTemplateId = 198;
  static constexpr int kGrid2 = 100;  // pattern 2 (first tab)
  static constexpr int kGrid3 = 102;  // pattern 3 (second tab)
  static constexpr int kLineList = 1083;
  static constexpr int kCopy = 1153;
  static constexpr int kDrdCheck = 1084;
  static constexpr int kTabs = 1167;
  static constexpr int kRinging2 = 1093;
  static constexpr int kRinging3 = 1094;
  static constexpr int kFirstRow = 2;  // extension 1

  CViewCODRD();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

 protected:
  int FocusRequestedControl(int id, bool atLoad) override;
  bool GridsShareRows() const override { return true; }

 private:
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewCODRD)
};
