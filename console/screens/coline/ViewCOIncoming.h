// CO Line > Incoming/Outgoing: for each of CO lines 1 to 3 and extensions 1 to 8, whether the
// extension rings on an incoming call in each of the three time modes and after which delay, and
// whether it may make outgoing calls on the line in each mode. One line is shown at a time; the
// line shown is copied to the others with the CO copy dialog.
#pragma once

#include "console/screens/coline/CoLineItems.h"
#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

class CViewCOIncoming : public CViewFormBase {
 public:
  static constexpr int kScreenId = 302;
  static constexpr UINT kTemplateId = 197;
  static constexpr int kGrid = 100;
  static constexpr int kLineList = 1083;
  static constexpr int kCopy = 1153;
  static constexpr int kFirstRow = 3;  // extension 1
  // Grid columns: ringing and delay per time mode, then outgoing per time mode.
  static constexpr int kColRing1 = 2, kColDelay1 = 3, kColRing2 = 4, kColDelay2 = 5, kColRing3 = 6, kColDelay3 = 7;
  static constexpr int kColOutgoing1 = 8, kColOutgoing2 = 9, kColOutgoing3 = 10;

  CViewCOIncoming();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

 protected:
  int FocusRequestedControl(int id, bool atLoad) override;

 private:
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewCOIncoming)
};
