// TRS > Class of Service: the toll restriction class (1 to 5) of jacks 1 to 8 in each of three
// class columns, the rows labelled by the jacks' extensions.
#pragma once

#include "console/shell/JackTable.h"
#include "console/shell/ViewFormBase.h"

class CViewTRSClass : public CViewFormBase {
 public:
  static constexpr int kScreenId = 501;
  // One 32-bit class (1 to 5) per jack, 24 entries, the screen editing the first eight.
  static constexpr DWORD kItemClasses[] = {0x10000259, 0x1000025A, 0x1000025B};

  CViewTRSClass();
  const SScreenSpec* GetScreenSpec() const override { return &m_spec; }

 private:
  CJackTable m_table;
  SScreenSpec m_spec;

  DECLARE_DYNCREATE(CViewTRSClass)
};
