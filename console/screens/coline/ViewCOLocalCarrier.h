// CO Line > Local Carrier Voice Mail: for each of CO lines 1 to 3 the signalling of the carrier's
// voice mail service, the dial string that reaches it and which of the 24 extension slots use
// it. One line is shown at a time; the line shown is copied to the others with the CO copy dialog.
#pragma once

#include "console/screens/coline/CoLineItems.h"
#include "console/shell/ViewFormBase.h"

class CViewCOLocalCarrier : public CViewFormBase {
 public:
  static constexpr int kScreenId = 305;
  static constexpr UINT kTemplateId = 191;
  static constexpr int kGrid = 101;
  static constexpr int kLineList = 1082;
  static constexpr int kCopy = 1153;
  static constexpr int kSignal = 1093;
  static constexpr int kAccessDial = 1100;
  static constexpr int kSlotsPerColumn = 12;

  CViewCOLocalCarrier();
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  int FocusRequestedControl(int id, bool atLoad) override;
  // The check cells are labelled with their extension slots.
  void OnFilled() override;

  DECLARE_DYNCREATE(CViewCOLocalCarrier)
};
