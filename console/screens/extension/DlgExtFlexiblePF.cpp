#include "console/screens/extension/DlgExtFlexiblePF.h"

CDlgExtFlexiblePF::CDlgExtFlexiblePF(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgExtFlexiblePF::~CDlgExtFlexiblePF() = default;

void CDlgExtFlexiblePF::SetRequest(const FlexPFAssignRequest& request) { m_request = request; }
