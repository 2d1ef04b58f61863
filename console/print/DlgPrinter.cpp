// The printer dialog.
#include "console/print/DlgPrinter.h"

#include <utility>

#include "console/core/AppTexts.h"

namespace {
// Shows the printer names the caller has added in a drop-down list and carries the chosen position
// back. Names and preset index must be set before the dialog opens, since they are read once while
// it initialises. OnInitDialog also takes a registration serial, which OK, Cancel and destruction
// give back through Unregister.
constexpr std::pair<int, UINT> kControlTexts[] = {{0, TextNo(11974)}, {IDOK, TextNo(12036)}, {IDCANCEL, TextNo(12037)}};
}  // namespace

BEGIN_MESSAGE_MAP(CDlgPrinter, CDialog)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgPrinter::CDlgPrinter(CWnd* parent) : CDialog(kTemplateId, parent) {}

CDlgPrinter::~CDlgPrinter() { Unregister(); }

BOOL CDlgPrinter::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr) m_serial = app->RegisterDialog(0, m_hWnd);
  if (CClsTextTable* texts = AppTexts()) {
    m_font = std::make_unique<CFont>();
    const LOGFONT main = texts->GetMainFont();
    m_font->CreateFontIndirect(&main);
    for (const auto& [id, number] : kControlTexts) {
      CWnd* target = id == 0 ? this : GetDlgItem(id);
      if (target == nullptr) continue;
      target->SetWindowText(texts->GetText(number));
      if (id != 0) target->SetFont(m_font.get());
    }
    // The list in the message font, where the installation names one.
    if (texts->HasMessageFont()) {
      m_fontList = std::make_unique<CFont>();
      const LOGFONT message = texts->GetMessageFont();
      m_fontList->CreateFontIndirect(&message);
    }
    if (CWnd* list = GetDlgItem(kPrinters)) list->SetFont(m_fontList ? m_fontList.get() : m_font.get());
  }
  if (auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPrinters))) {
    list->ResetContent();
    for (const std::string& name : m_lstPrinterNames) list->AddString(name.c_str());
    // An index outside the list selects nothing: with three names, 2 selects the last and 3
    // becomes -1.
    list->SetCurSel(m_nPrinterIndex >= 0 && m_nPrinterIndex < list->GetCount() ? m_nPrinterIndex : -1);
  }
  return TRUE;
}

void CDlgPrinter::OnOK() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kPrinters));
  // Read while the window still exists; OnCancel skips this, so the preset index survives a
  // cancel.
  m_nPrinterIndex = list != nullptr ? list->GetCurSel() : -1;
  Unregister();
  EndDialog(IDOK);
}

void CDlgPrinter::OnCancel() {
  Unregister();
  EndDialog(IDCANCEL);
}

void CDlgPrinter::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

void CDlgPrinter::Unregister() {
  // OnOK, OnDestroy and the destructor can all come here for one dialog; the zeroed serial makes
  // the later calls do nothing.
  if (m_serial == 0) return;
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(0, m_serial);
  m_serial = 0;
}
