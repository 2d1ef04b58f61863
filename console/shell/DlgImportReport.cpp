// The import report.
#include "console/shell/DlgImportReport.h"

#include "console/core/AppTexts.h"
#include "console/shell/ButtonKeys.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"

namespace {

// Fills a modal report from m_problems and switches it between two heights. OnInitDialog labels
// the controls, fills the list once and measures the full window; ToggleDetails then works from
// that rectangle and m_expanded. Clicks arrive in OnCommand, while key messages pass
// PreTranslateMessage first. The problems must be set before the dialog runs, since nothing
// refills the list later.
constexpr UINT kCaption = 10229;
constexpr UINT kMessageText = 11289;
constexpr UINT kOkText = 11284;
constexpr UINT kShowText = 11282;
constexpr UINT kHideText = 11283;
constexpr UINT kIconResource = 135;

}  // namespace

CDlgImportReport::CDlgImportReport(CWnd* parent) : CDialog(kTemplate, parent) {}

CDlgImportReport::~CDlgImportReport() = default;

BOOL CDlgImportReport::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* icon = dynamic_cast<CStatic*>(GetDlgItem(kIcon))) icon->SetIcon(LoadIconResource(kIconResource));
  SetWindowText(AppText(kCaption).c_str());
  if (const CClsTextTable* texts = AppTexts()) {
    const LOGFONT lf = texts->GetMainFont();
    m_font = std::make_unique<CFont>();
    m_font->CreateFontIndirect(&lf);
    for (int id : {kMessage, kOk, kDetails, kList})
      if (CWnd* c = GetDlgItem(id)) c->SetFont(m_font.get());
  }
  SetDlgItemText(kMessage, AppText(kMessageText).c_str());
  SetDlgItemText(kOk, AppText(kOkText).c_str());
  SetDlgItemText(kDetails, AppText(kShowText).c_str());
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kList))) {
    for (const std::string& t : m_problems) list->AddString(t.c_str());
  }
  // Must be measured while the window still has its full height; ToggleDetails takes the width and
  // the expanded height from it.
  GetWindowRect(&m_full);
  // ToggleDetails flips this first, so starting from true makes the call below collapse the
  // window.
  m_expanded = true;
  ToggleDetails();  // it opens with the list hidden
  if (CWnd* ok = GetDlgItem(kOk)) ok->SetFocus();
  // FALSE keeps the focus set above; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CDlgImportReport::ToggleDetails() {
  m_expanded = !m_expanded;
  CWnd* list = GetDlgItem(kList);
  CWnd* details = GetDlgItem(kDetails);
  SetDlgItemText(kDetails, AppText(m_expanded ? kHideText : kShowText).c_str());
  if (list) list->ShowWindow(m_expanded ? SW_SHOW : SW_HIDE);
  const int width = m_full.right - m_full.left;
  int height = m_full.bottom - m_full.top;
  if (!m_expanded && list) {
    // Down to the list's top: the frame and caption above the client area, and the client area
    // down to the list.
    RECT window{}, client{}, at{};
    GetWindowRect(&window);
    GetClientRect(&client);
    list->GetWindowRect(&at);
    ScreenToClient(&at);
    // Caption and borders: a window 300 high with a client area of 270 gives 30, and a list
    // starting at 120 then makes the collapsed height 150.
    const int frame = (window.bottom - window.top) - (client.bottom - client.top);
    height = at.top + frame;
  }
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The button becomes the default one and keeps the focus.
  if (auto* ok = dynamic_cast<CButton*>(GetDlgItem(kOk))) ok->SetButtonStyle(BS_PUSHBUTTON);
  if (auto* button = dynamic_cast<CButton*>(details)) {
    button->SetButtonStyle(BS_DEFPUSHBUTTON);
    SetDefID(kDetails);
    if (m_font) button->SetFont(m_font.get());
    button->SetFocus();
  }
}

BOOL CDlgImportReport::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      // kOk is 1007, not IDOK, so the dialog has to be ended here.
      case kOk:
        EndDialog(IDOK);
        return TRUE;
      case kDetails:
        ToggleDetails();
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgImportReport::PreTranslateMessage(MSG* msg) {
  if (PressFocusedButton(*this, msg)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
