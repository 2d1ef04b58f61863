#include "console/screens/extension/DlgExtFlexibleCO.h"

CDlgExtFlexibleCO::CDlgExtFlexibleCO(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgExtFlexibleCO::~CDlgExtFlexibleCO() = default;

void CDlgExtFlexibleCO::SetRequest(const FlexAssignRequest& request) { m_request = request; }
