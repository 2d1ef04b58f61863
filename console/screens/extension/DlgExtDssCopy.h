// The DSS key copy dialog: the user picks, from the entries the screen offers, the keys of the
// other console that take the assignments of the console shown. The copying is the screen's.
#pragma once

#include <string>
#include <vector>

#include "console/shell/DlgCopyTo.h"

class CDlgExtDssCopy : public CDlgCopyTo {
 public:
  static constexpr UINT kTemplateId = 151;
  static constexpr int kPrompt = 1152;
  static constexpr int kList = 1153;

  explicit CDlgExtDssCopy(CWnd* parent = nullptr);
  // The entries in list order, and the range first..last (inclusive) selected at start; a range
  // outside the entries selects what of it lies inside.
  void SetEntries(const std::vector<std::string>& entries, int firstSelected, int lastSelected);
  // After IDOK: the indexes of the chosen entries, ascending.
  const std::vector<int>& GetSelected() const { return ChosenTargets(); }
};
