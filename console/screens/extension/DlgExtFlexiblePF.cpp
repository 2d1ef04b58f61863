#include "console/screens/extension/DlgExtFlexiblePF.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/core/AppTexts.h"
#include "console/shell/ButtonKeys.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/screens/extension/DlgExtFlexibleCO.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"

BEGIN_MESSAGE_MAP(CDlgExtFlexiblePF, CDialog)
  ON_BN_CLICKED(CDlgExtFlexiblePF::kHelpButton, &CDlgExtFlexiblePF::OnHelpButton)
END_MESSAGE_MAP()

CDlgExtFlexiblePF::CDlgExtFlexiblePF(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgExtFlexiblePF::~CDlgExtFlexiblePF() = default;

void CDlgExtFlexiblePF::SetRequest(const FlexPFAssignRequest& request) { m_request = request; }

void CDlgExtFlexiblePF::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_ok);
  DDX_Control(dx, IDCANCEL, m_cancel);
  DDX_Control(dx, kHelpButton, m_help);
  DDX_Control(dx, kEdit, m_edit);
}

BOOL CDlgExtFlexiblePF::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app) {
    const CClsTextTable& texts = app->GetTextTable();
    SetWindowText(texts.FormatText(10922, m_request.button));
    const LOGFONT lf = texts.GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (int id : {kPrompt, kEdit, IDOK, IDCANCEL, kHelpButton})
      if (CWnd* c = GetDlgItem(id)) c->SetFont(m_font.get(), TRUE);
  }
  SetDlgItemText(IDOK, AppText(10924).c_str());
  SetDlgItemText(IDCANCEL, AppText(10925).c_str());
  SetDlgItemText(kHelpButton, AppText(10926).c_str());
  SetDlgItemText(kPrompt, AppText(10923).c_str());
  if (m_edit.m_hWnd) {
    m_edit.SetMask(CDlgExtFlexibleCO::kDialMask);
    m_edit.LimitText(kFlexDialMax);
    m_edit.SetWindowText(FlexDialText(m_request.dial, kFlexDialMax));
  }
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->GetWindowManager().SetHelpId(kHelpId);
  return TRUE;
}

void CDlgExtFlexiblePF::OnOK() {
  std::string text = m_edit.m_hWnd ? m_edit.GetWindowTextString() : std::string();
  if (!text.empty()) {
    const UINT refusal = CheckFlexDialString(text);
    if (m_edit.m_hWnd) m_edit.SetWindowText(text);
    if (refusal) {
      ShowFlexRefusal(this, refusal, refusal == 10250 ? "01202D01" : "01202D02");
      if (m_edit.m_hWnd) m_edit.SetFocus();
      return;
    }
  }
  // A text that is empty, or that the cleaning emptied, leaves the button not stored.
  std::memset(m_request.dial, 0, sizeof m_request.dial);
  m_request.kind = text.empty() ? -1 : 3;
  std::memcpy(m_request.dial, text.data(), std::min<std::size_t>(text.size(), kFlexDialMax));
  EndDialog(IDOK);
}

void CDlgExtFlexiblePF::OnHelpButton() {
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(kHelpId);
}

BOOL CDlgExtFlexiblePF::PreTranslateMessage(MSG* msg) {
  if (PressFocusedButton(*this, msg)) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    if (target && (target == this || IsChild(target))) OnHelpButton();
  }
  return CDialog::PreTranslateMessage(msg);
}
