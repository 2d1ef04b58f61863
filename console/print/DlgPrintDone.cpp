// The print progress dialog.
#include "console/print/DlgPrintDone.h"

#include "console/core/AppTexts.h"
#include "console/print/ClsPrintJob.h"

BEGIN_MESSAGE_MAP(CDlgPrintDone, CDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgPrintDone::CDlgPrintDone(CClsPrintJob& job, CPrinterDC& dc, int screenId, const CDlgPrintSelect* select,
                             CWnd* parent)
    : CDialog(kTemplateId, parent), m_pJob(&job), m_pDC(&dc), m_nScreenId(screenId), m_pSelect(select) {}

CDlgPrintDone::~CDlgPrintDone() = default;

BOOL CDlgPrintDone::OnInitDialog() {
  CDialog::OnInitDialog();
  // The serial is kept because OnDestroy needs it to take the registration back.
  if (CClsAppServices* app = CClsAppServices::Get()) m_serial = app->RegisterDialog(0, m_hWnd);
  if (CClsTextTable* texts = AppTexts()) {
    m_font = std::make_unique<CFont>();
    const LOGFONT main = texts->GetMainFont();
    m_font->CreateFontIndirect(&main);
    SetFont(m_font.get());
    SetWindowText(texts->GetText(TextNo(11974)));
    if (CWnd* text = GetDlgItem(kText)) {
      text->SetFont(m_font.get());
      text->SetWindowText(texts->GetText(TextNo(12042)));
    }
  }
  // The print starts from a timer rather than here, so that OnInitDialog can return and the dialog
  // can appear first.
  SetTimer(kPrintTimer, kTimerMs);
  return TRUE;
}

void CDlgPrintDone::OnTimer(UINT_PTR id) {
  // A window timer repeats until it is killed. Left running, it could start the print again if
  // messages are handled while printing.
  KillTimer(id);
  if (id == kPrintTimer) {
    if (m_pSelect != nullptr) {
      m_pJob->PrintSelected(*m_pDC, *m_pSelect);
    } else {
      m_pJob->PrintOneScreen(*m_pDC, m_nScreenId);
    }
    // Set only after the print call has returned, so the dialog cannot close before that.
    SetTimer(kCloseTimer, kTimerMs);
  } else if (id == kCloseTimer) {
    EndDialog(IDOK);
  }
}

void CDlgPrintDone::OnDestroy() {
  KillTimer(kPrintTimer);
  KillTimer(kCloseTimer);
  if (m_serial != 0) {
    if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(0, m_serial);
    // Cleared so that the same registration is not taken back twice.
    m_serial = 0;
  }
  CDialog::OnDestroy();
}
