// The in-place editor of combo cells.
#include "platform/grid/GridInPlaceList.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridPrivate.h"

// Edits a combo cell in a combo box laid over it. Start fills the list, selects the cell's text
// and lets the opening key choose an entry or a click drop the list. WindowProc hands messages to
// the shared picker handler together with a step that restores the initial choice. EndEdit reports
// to the grid once, and a changed choice leads there from OnCloseUp by way of a delayed check.
CGridInPlaceList::CGridInPlaceList(CGridCtrl* pGrid, int nRow, int nCol, DWORD dwStyle,
                                   const std::vector<std::string>& options, const std::string& text)
    : m_pGrid(pGrid), m_nRow(nRow), m_nCol(nCol), m_dwStyle(dwStyle), m_options(options), m_strInitText(text) {}

CGridInPlaceList::~CGridInPlaceList() {
  m_bEnding = true;
  DestroyWindow();
}

BOOL CGridInPlaceList::Start(const RECT& rect, UINT nFirstChar) {
  if (!m_pGrid || !m_pGrid->IsWindow()) return FALSE;
  // The kind sits in the low two bits, and CBS_DROPDOWNLIST (3) includes the bit of CBS_DROPDOWN
  // (2), so the masked value is compared whole. Kinds other than CBS_DROPDOWN become
  // CBS_DROPDOWNLIST.
  const DWORD kind = (m_dwStyle & 0x3) == CBS_DROPDOWN ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | kind | (m_dwStyle & CBS_SORT) | CBS_AUTOHSCROLL;
  RECT dropped = rect;
  dropped.bottom = rect.top + (rect.bottom - rect.top) + 200;  // the height includes the list
  if (!Create(style, dropped, m_pGrid, IDC_INPLACE_CONTROL)) return FALSE;
  if (QWidget* w = GetWidget()) {
    if (m_pGrid->GetWidget()) w->setFont(m_pGrid->GetWidget()->font());
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, std::max(w->sizeHint().height(), int(rect.bottom - rect.top)));
  }
  for (const std::string& option : m_options) AddString(option.c_str());
  // Looked up after filling, as CBS_SORT can reorder the entries. A text not in the list gives -1,
  // which selects nothing; without an edit field, GetText then still returns the initial text.
  const int index = FindStringExact(-1, m_strInitText.c_str());
  SetCurSel(index);
  if (kind == CBS_DROPDOWN) SetWindowText(m_strInitText.c_str());
  SetFocus();
  if (nFirstChar >= 32 && nFirstChar <= 255 && nFirstChar != VK_SPACE) {
    const char prefix[2] = {static_cast<char>(nFirstChar), 0};
    const int found = FindString(-1, prefix);
    if (found >= 0) SetCurSel(found);
  } else if (nFirstChar == VK_LBUTTON) {
    ShowDropDown(TRUE);
  }
  return TRUE;
}

std::string CGridInPlaceList::GetText() const {
  if ((m_dwStyle & 0x3) == CBS_DROPDOWN) return GetWindowTextString();
  const int sel = GetCurSel();
  if (sel < 0) return m_strInitText;
  std::string text;
  GetLBText(sel, text);
  return text;
}

void CGridInPlaceList::EndEdit() {
  if (m_bEnding) return;
  m_bEnding = true;
  // m_bEnding is already set, so an OnCloseUp caused by this returns at once.
  if (GetDroppedState()) ShowDropDown(FALSE);
  const std::string text = GetText();
  if (m_pGrid) m_pGrid->InPlaceEditClosed(this, m_nRow, m_nCol, text, m_nLastKey);
}

// The list tells that it closed before a clicked entry becomes its selection: the choice is
// judged once the click is handled, back in the event loop.
void CGridInPlaceList::OnCloseUp() {
  if (m_bEnding) return;
  QWidget* w = GetWidget();
  if (!w) return;
  // The editor may be gone when the timer fires, so the lambda tests alive first, before it
  // touches a member.
  std::weak_ptr<bool> alive = m_alive;
  QTimer::singleShot(0, w, [this, alive] {
    if (alive.expired() || m_bEnding || GetDroppedState()) return;
    // Picking the same entry again leaves the editor open.
    if (GetText() != m_strInitText) EndEdit();
  });
}

UINT CGridInPlaceList::OnGetDlgCode() { return grid_detail::kInPlaceDlgCode; }

LRESULT CGridInPlaceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return grid_detail::PickerWindowProc<CComboBox>(this, m_nLastKey, m_alive, message, wParam, lParam, [this] {
    SetCurSel(FindStringExact(-1, m_strInitText.c_str()));  // Esc: the choice restored
    if ((m_dwStyle & 0x3) == CBS_DROPDOWN) SetWindowText(m_strInitText.c_str());
  });
}
