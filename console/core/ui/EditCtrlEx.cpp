// Masked edit control.
#include "console/core/ui/EditCtrlEx.h"

#include "console/core/ClsAppServices.h"
#include "console/core/CsvString.h"

namespace {
// The keystroke filter's lead-byte flag is one for the whole program (all controls share it).
bool g_leadBytePending = false;

unsigned int CurrentModel() {
  CClsAppServices* app = CClsAppServices::Get();
  return app ? static_cast<unsigned int>(app->GetModel()) : 0u;
}
}  // namespace

IMPLEMENT_DYNAMIC(CEditCtrlEx, CEdit)

BEGIN_MESSAGE_MAP(CEditCtrlEx, CEdit)
  ON_MESSAGE(WM_CHAR, &CEditCtrlEx::OnCharMessage)
  ON_CONTROL_REFLECT(EN_UPDATE, &CEditCtrlEx::OnUpdate)
END_MESSAGE_MAP()

UINT CEditCtrlEx::SetMask(UINT mask) {
  m_mask = mask;
  return m_mask;
}

LRESULT CEditCtrlEx::OnCharMessage(WPARAM wParam, LPARAM lParam) {
  return OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
}

LRESULT CEditCtrlEx::OnChar(UINT character, UINT, UINT) {
  const unsigned char c = static_cast<unsigned char>(character & 0xFF);
  if (IsLeadByte(c)) {
    g_leadBytePending = true;
    return 0;
  }
  if (g_leadBytePending) {  // the trail byte of a refused double-byte character
    g_leadBytePending = false;
    return 0;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  if (CEditMask::KeyPasses(m_mask, c, ctrl, GetUserDecimalSeparator())) return Default();
  return 0;  // swallowed, without a beep
}

std::string CEditCtrlEx::FilterText(const std::string& text) const {
  return CEditMask::FilterText(m_mask, text, CurrentModel(), GetUserDecimalSeparator());
}

void CEditCtrlEx::OnUpdate() {
  const std::string oldText = GetWindowTextString();
  const std::string newText = FilterText(oldText);
  if (newText != oldText) SetFilteredText(oldText, newText);
}

void CEditCtrlEx::SetFilteredText(const std::string& oldText, const std::string& newText) {
  const int caret = CEditMask::CaretAfterFilter(oldText, newText);
  SetWindowText(newText);  // raises EN_UPDATE again; the filter then finds nothing to change
  SetSel(0, caret);
  SendMessage(EM_SCROLLCARET);
  SetSel(caret, caret);
  SendMessage(EM_SCROLLCARET);
}
