// The CO button dialog of the flexible buttons screen: the assignment kind of one flexible CO
// button or of the message button, with the number, extension or dial string the kind needs.
#pragma once

#include "console/screens/extension/ExtFlexibleRecords.h"
#include "platform/ui/Dialog.h"

class CDlgExtFlexibleCO : public CDialog {
 public:
  static constexpr UINT kTemplateId = 162;

  explicit CDlgExtFlexibleCO(CWnd* parent = nullptr);
  ~CDlgExtFlexibleCO() override;

  // Copies the request in (button 0: the message button) and builds the extension lists from it.
  void SetRequest(const FlexAssignRequest& request);
  // The request as OK left it.
  const FlexAssignRequest& GetRequest() const { return m_request; }

 private:
  FlexAssignRequest m_request;
};
