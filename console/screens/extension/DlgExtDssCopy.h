// The DSS key copy dialog: the user picks, from the entries the screen offers, the keys of the
// other console that take the assignments of the console shown. The copying is the screen's.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class CDlgExtDssCopy : public CDialog {
 public:
  static constexpr UINT kTemplateId = 151;
  static constexpr int kPrompt = 1152;
  static constexpr int kList = 1153;

  explicit CDlgExtDssCopy(CWnd* parent = nullptr);
  void SetCaption(const std::string& caption) { m_caption = caption; }
  // The entries in list order, and the range first..last (inclusive) selected at start; a range
  // outside the entries selects what of it lies inside.
  void SetEntries(std::vector<std::string> entries, int firstSelected, int lastSelected);
  // After IDOK: the indexes of the chosen entries, ascending.
  const std::vector<int>& GetSelected() const { return m_selected; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<int> ListSelection() const;
  void EnableOk();

  std::string m_caption;
  std::vector<std::string> m_entries;
  int m_first = 0;
  int m_last = -1;
  std::vector<int> m_selected;
};
