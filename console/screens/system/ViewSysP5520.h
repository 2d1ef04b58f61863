// System > VR-P5520: the nine dial strings the PBX keeps for the VR-P5520 telephone, one grid
// with a header row and two label columns. Before every save (and in the changed query) the
// strings are cleaned: foreign characters removed, upper case, brackets alternated; a string
// that starts with "-" or a bracket, or leaves a bracket open, is refused.
#pragma once

#include "console/shell/ViewFormBase.h"

class CViewSysP5520 : public CViewFormBase {
 public:
  static constexpr DWORD kItem = 0x1000000D;
  static constexpr int kEntries = 9;
  static constexpr int kEntrySize = 24;
  CViewSysP5520() : CViewFormBase(141) {}
  const SScreenSpec* GetScreenSpec() const override;

 protected:
  void OnFilled() override;

 private:
  DECLARE_DYNCREATE(CViewSysP5520)
};
