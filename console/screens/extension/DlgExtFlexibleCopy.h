// The two-step copy dialog of the flexible buttons screen: which buttons of the shown jack to copy,
// then to which other jacks. The copying itself is the screen's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/core/ClsNameNumberMap.h"
#include "console/core/ui/IconButton.h"
#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexibleCopy : public CDialog {
 public:
  static constexpr UINT kTemplateId = 164;
  static constexpr int kInstruction = 1147;
  static constexpr int kList = 1143;
  static constexpr int kBack = 1083;
  static constexpr int kNext = 1084;
  // The list of step 1: CO buttons 1 to 12, PF buttons F1 to F12, the message button.
  static constexpr int kButtonEntries = 25;

  explicit CDlgExtFlexibleCopy(CWnd* parent = nullptr);
  ~CDlgExtFlexibleCopy() override;

  // Copies the request in and names the jacks from its copies of the extension numbers and names.
  void SetRequest(const FlexCopyRequest& request);
  // After OK: the request with the selection flags set, and the target jack indexes (0 for jack 1)
  // in the order of the target list.
  const FlexCopyRequest& GetRequest() const { return m_request; }
  const std::vector<int>& GetTargets() const { return m_targets; }

  int GetStep() const { return m_step; }
  // The step-1 text of one list entry (0 to 24), as the list shows it.
  std::string ButtonEntryText(int entry) const;

  BOOL OnInitDialog() override;
  // Step 2: asks, and on Yes ends with the chosen targets.
  void OnOK() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnBack();
  void OnNext();
  void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowStep1();
  int SelectedCount() const;
  std::string KindDetail(const FlexCopyEntry& entry, bool messageButton) const;
  static std::string JackText(const CClsNameNumberMap& map, int jack);

  FlexCopyRequest m_request;
  std::vector<int> m_targets;
  int m_step = 1;
  CIconButton m_ok;
  CIconButton m_cancel;
  CIconButton m_back;
  CIconButton m_next;
  CListBox m_list;
  std::unique_ptr<CFont> m_font;
  CClsNameNumberMap m_firstNumbers;   // kind 1
  CClsNameNumberMap m_secondNumbers;  // kind 0
  CClsNameNumberMap m_firstJacks;     // kinds 2 and 16, message kind 2; by jack number
  CClsNameNumberMap m_secondJacks;    // kinds 11, 12 and 15
  CClsNameNumberMap m_targetMap;      // step-2 entry text -> jack index
};
