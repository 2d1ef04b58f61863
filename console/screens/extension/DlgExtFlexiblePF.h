// The PF button dialog of the flexible buttons screen: the dial string of one PF button.
#pragma once

#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexiblePF : public CDialog {
 public:
  static constexpr UINT kTemplateId = 163;

  explicit CDlgExtFlexiblePF(CWnd* parent = nullptr);
  ~CDlgExtFlexiblePF() override;

  void SetRequest(const FlexPFAssignRequest& request);
  const FlexPFAssignRequest& GetRequest() const { return m_request; }

 private:
  FlexPFAssignRequest m_request;
};
