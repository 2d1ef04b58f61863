// The two-step copy dialog of the flexible buttons screen: which buttons of the shown jack to copy,
// then to which other jacks. The copying itself is the screen's.
#pragma once

#include <string>
#include <vector>

#include "console/screens/extension/ExtFlexibleRecords.h"
#include "console/shell/DlgCopyTo.h"

class CDlgExtFlexibleCopy : public CDlgCopyTo {
 public:
  static constexpr UINT kTemplateId = 164;
  static constexpr int kInstruction = 1147;
  static constexpr int kList = 1143;
  static constexpr int kBack = 1083;
  static constexpr int kNext = 1084;
  // The list of step 1: CO buttons 1 to 12, PF buttons F1 to F12, the message button.
  static constexpr int kButtonEntries = 25;

  explicit CDlgExtFlexibleCopy(CWnd* parent = nullptr);

  // Copies the request in and names the jacks from its copies of the extension numbers and names.
  void SetRequest(const FlexCopyRequest& request);
  // After OK: the request with the selection flags set, and the target jack indexes (0 for jack 1)
  // in the order of the target list.
  const FlexCopyRequest& GetRequest() const { return m_request; }
  const std::vector<int>& GetTargets() const { return ChosenTargets(); }
  int GetStep() const { return Step(); }
  // The step-1 text of one list entry (0 to 24), as the list shows it.
  std::string ButtonEntryText(int entry) const;

 protected:
  // The flags say exactly what step 1 shows selected at Next: a button deselected after Back is
  // not copied because an earlier Next had chosen it.
  void OnFirstChosen(const std::vector<int>& chosen) override;

 private:
  std::string KindDetail(const FlexCopyEntry& entry, bool messageButton) const;
  std::string JackText(UINT named, UINT unnamed, int jack) const;

  FlexCopyRequest m_request;
};
