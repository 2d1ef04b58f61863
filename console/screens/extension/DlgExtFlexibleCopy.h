// The two-step copy dialog of the flexible buttons screen: which buttons of the shown jack to copy,
// then to which other jacks. The copying itself is the screen's.
#pragma once

#include <vector>

#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexibleCopy : public CDialog {
 public:
  static constexpr UINT kTemplateId = 164;

  explicit CDlgExtFlexibleCopy(CWnd* parent = nullptr);
  ~CDlgExtFlexibleCopy() override;

  void SetRequest(const FlexCopyRequest& request);
  // After OK: the request with the selection flags set, and the target jack indexes (0 for jack 1)
  // in the order of the target list.
  const FlexCopyRequest& GetRequest() const { return m_request; }
  const std::vector<int>& GetTargets() const { return m_targets; }

 private:
  FlexCopyRequest m_request;
  std::vector<int> m_targets;
};
