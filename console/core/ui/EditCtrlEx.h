// The masked edit control: a single-line edit whose text stays within a set of character classes
// (CEditMask), refused at the keystroke and filtered when the text changes another way.
#pragma once

#include <string>

#include "console/core/EditMask.h"
#include "platform/ui/Controls.h"

class CEditCtrlEx : public CEdit {
 public:
  CEditCtrlEx() = default;

  // Stores the mask (CEditMask bits; 0 filters nothing) and returns it. The text already there
  // is filtered at its next change.
  UINT SetMask(UINT mask);
  UINT GetMask() const { return m_mask; }

  // Handler of WM_CHAR: lead and trail bytes of double-byte characters are swallowed, Backspace
  // and Ctrl combinations pass, other characters pass when the mask allows their class.
  LRESULT OnChar(UINT character, UINT repeatCount, UINT flags);
  // Handler of the reflected EN_UPDATE: filters the text when it holds characters the mask refuses.
  void OnUpdate();
  std::string FilterText(const std::string& text) const;
  // Sets the filtered text; the caret goes where the first character was dropped (or behind the
  // first re-cased one), with nothing selected.
  void SetFilteredText(const std::string& oldText, const std::string& newText);

 protected:
  LRESULT OnCharMessage(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
  DECLARE_DYNAMIC(CEditCtrlEx)

 private:
  UINT m_mask = 0;
};
