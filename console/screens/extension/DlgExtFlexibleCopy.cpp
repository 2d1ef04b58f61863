#include "console/screens/extension/DlgExtFlexibleCopy.h"

CDlgExtFlexibleCopy::CDlgExtFlexibleCopy(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgExtFlexibleCopy::~CDlgExtFlexibleCopy() = default;

void CDlgExtFlexibleCopy::SetRequest(const FlexCopyRequest& request) { m_request = request; }
