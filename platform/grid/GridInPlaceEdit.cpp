// The grid's in-place text editor.
#include "platform/grid/GridInPlaceEdit.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridPrivate.h"

// Edits a cell's text in a child edit window. Start fills it and applies the opening character;
// WindowProc then passes typed characters through AcceptChar, and OnTextChanged passes the whole
// text through FilterText. An ending key or the loss of focus leads to EndEdit, which gives the
// text and the last key to the grid. Two flags prevent re-entry: m_bFiltering mutes OnTextChanged
// around some of the editor's own SetText calls, and m_bEnding is set once the end has begun.
CGridInPlaceEdit::CGridInPlaceEdit(CGridCtrl* pGrid, int nRow, int nCol, const RECT& rect, DWORD dwStyle,
                                   const std::string& text, int nMaxLength, UINT nInputFilter)
    : m_pGrid(pGrid),
      m_nRow(nRow),
      m_nCol(nCol),
      m_rect(rect),
      m_dwStyle(dwStyle),
      m_strInitText(text),
      m_nMaxLength(nMaxLength),
      m_nInputFilter(nInputFilter) {}

CGridInPlaceEdit::~CGridInPlaceEdit() {
  m_bEnding = true;  // destroying the window must not report again
  DestroyWindow();
}

BOOL CGridInPlaceEdit::Start(UINT nFirstChar) {
  if (!m_pGrid || !m_pGrid->IsWindow()) return FALSE;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | (m_dwStyle & (ES_CENTER | ES_RIGHT));
  if (!Create(style, m_rect, m_pGrid, IDC_INPLACE_CONTROL)) return FALSE;
  if (m_nMaxLength > 0) LimitText(m_nMaxLength);
  if (QWidget* w = GetWidget()) {
    const CGridCell* cell = m_pGrid->GetCell(m_nRow, m_nCol);
    if (cell && cell->GetFont())
      w->setFont(grid_detail::ToFont(*cell->GetFont()));
    else if (m_pGrid->GetWidget())
      w->setFont(m_pGrid->GetWidget()->font());
  }
  // The stored text goes in unfiltered: without the flag, a change notice during SetText could let
  // FilterText rewrite it before the user types.
  m_bFiltering = true;
  SetText(m_strInitText);
  m_bFiltering = false;
  SetFocus();
  nFirstChar = TranslateFirstChar(nFirstChar);
  const int len = static_cast<int>(GetText().size());
  switch (nFirstChar) {
    case 0:
    case VK_LBUTTON:
    case VK_TAB:
    case VK_SPACE:
      SetSel(0, -1);
      break;
    case VK_RETURN:
      SetSel(len, len);
      break;
    // A cell holding 120 opens as 12 with the caret at 2; an empty one stays empty, as pop_back
    // needs a character.
    case VK_BACK: {
      std::string text = GetText();
      if (!text.empty()) text.pop_back();
      SetText(text);
      const int n = static_cast<int>(text.size());
      SetSel(n, n);
      break;
    }
    default:
      if (nFirstChar >= 32 && nFirstChar <= 255 && AcceptChar(nFirstChar, FALSE)) {
        SetText(std::string(1, static_cast<char>(nFirstChar)));
        SetSel(1, 1);
      } else {
        // A refused character leaves the old text in place, selected.
        SetSel(0, -1);
      }
      break;
  }
  GrowToFit();
  return TRUE;
}

void CGridInPlaceEdit::EndEdit() {
  if (m_bEnding) return;
  // Set before the report, because closing the editor can take the focus away and WM_KILLFOCUS
  // would come back here.
  m_bEnding = true;
  const std::string text = GetText();
  if (m_pGrid) m_pGrid->InPlaceEditClosed(this, m_nRow, m_nCol, text, m_nLastKey);
}

std::string CGridInPlaceEdit::GetText() const { return GetWindowTextString(); }

void CGridInPlaceEdit::SetText(const std::string& text) { SetWindowText(text.c_str()); }

BOOL CGridInPlaceEdit::AcceptChar(UINT, BOOL) { return TRUE; }

std::string CGridInPlaceEdit::FilterText(const std::string& text) { return text; }

UINT CGridInPlaceEdit::TranslateFirstChar(UINT nChar) { return nChar; }

void CGridInPlaceEdit::OnTextChanged() {
  if (m_bFiltering || m_bEnding) return;
  const std::string text = GetText();
  const std::string filtered = FilterText(text);
  if (filtered != text) {
    // Turning 12a3 into 123 stops at pos 2, so the caret lands where the a was dropped.
    size_t pos = 0;
    while (pos < text.size() && pos < filtered.size() && text[pos] == filtered[pos]) ++pos;
    // A filter that only changed a letter's case leaves the caret behind that letter.
    if (filtered.size() == text.size() && pos < text.size()) ++pos;
    m_bFiltering = true;
    SetText(filtered);
    m_bFiltering = false;
    const int caret = static_cast<int>(std::min(pos, filtered.size()));
    SetSel(caret, caret);
  }
  GrowToFit();
}

void CGridInPlaceEdit::GrowToFit() {
  QWidget* w = GetWidget();
  if (!w || !m_pGrid || !m_pGrid->GetWidget()) return;
  const QFontMetrics fm(w->font());
  const int needed = fm.horizontalAdvance(grid_detail::ToQ(GetText() + "  ")) + 6;
  // The editor only widens; deleting text never shrinks it.
  if (needed <= w->width()) return;
  const int limit = m_pGrid->GetWidget()->width() - w->x();
  // With the grid 500 wide and the editor at x 420, 60 wide, a need of 120 is cut to 80. If less
  // than 60 were left, the inner max would keep the current width.
  w->resize(std::min(needed, std::max(w->width(), limit)), w->height());
}

UINT CGridInPlaceEdit::OnGetDlgCode() { return grid_detail::kInPlaceDlgCode; }

LRESULT CGridInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  switch (message) {
    case WM_KEYDOWN: {
      // Left and Right move the caret here; they never end the edit.
      const UINT key = static_cast<UINT>(wParam);
      if (grid_detail::EndsInPlaceEdit(key, ctrl || m_bExitOnArrows, false)) {
        if (key == VK_ESCAPE) {
          // EndEdit reads the window's text, so the initial text must be back, unfiltered, before
          // it runs.
          m_bFiltering = true;
          SetText(m_strInitText);
          m_bFiltering = false;
        }
        m_nLastKey = key;
        EndEdit();
        return 0;
      }
      break;
    }
    case WM_CHAR: {
      const UINT ch = static_cast<UINT>(wParam);
      if (grid_detail::IsEndingChar(wParam) || m_bEnding) return 0;
      // Backspace skips AcceptChar and goes straight to the base class.
      if (ch == 8) break;
      if (!AcceptChar(ch, ctrl ? TRUE : FALSE)) return 0;
      const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      GrowToFit();
      return result;
    }
    case WM_SYSCHAR:
      return 0;
    case WM_KILLFOCUS: {
      // The base class handles the focus loss first, while the window still exists; EndEdit comes
      // after it.
      const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
      EndEdit();
      return result;
    }
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
