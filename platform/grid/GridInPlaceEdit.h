// The grid's in-place text editor: a child edit window over the cell being edited, with the
// cell's alignment, text and length limit; it ends on Esc (text restored), Tab, Enter, focus loss
// and (with Ctrl, or with the grid's exit-on-arrows) the moving keys, and reports to the grid.
//
// Porting notes:
// - A CEdit child of the grid (GetFocus()->GetParent() is the grid while editing), control id
//   IDC_INPLACE_CONTROL. It gets WM_KEYDOWN and WM_CHAR before the text changes.
// - Hooks for a derived editor: AcceptChar (each typed character, before it enters the text),
//   FilterText (the whole text after every change, typing and pasting alike) and
//   TranslateFirstChar (the character that opened the editor).
#pragma once

#include <memory>
#include <string>

#include "platform/grid/GridDefs.h"
#include "platform/ui/Controls.h"

class CGridCtrl;

class CGridInPlaceEdit : public CEdit {
 public:
  // dwStyle: ES_LEFT, ES_CENTER or ES_RIGHT. nMaxLength 0: no limit.
  CGridInPlaceEdit(CGridCtrl* pGrid, int nRow, int nCol, const RECT& rect, DWORD dwStyle,
                   const std::string& text, int nMaxLength, UINT nInputFilter);
  ~CGridInPlaceEdit() override;

  // Makes the window, takes the focus and treats the first character: 1 (mouse), Tab or blank
  // select the whole text; Enter puts the caret at the end; Backspace deletes the last
  // character; any other character replaces the text.
  BOOL Start(UINT nFirstChar);
  // Ends the edit once: reports the text and the last key to the grid and destroys the window.
  void EndEdit();

  int GetRow() const { return m_nRow; }
  int GetColumn() const { return m_nCol; }
  UINT GetLastKey() const { return m_nLastKey; }
  UINT GetInputFilter() const { return m_nInputFilter; }
  int GetMaxLength() const { return m_nMaxLength; }
  const std::string& GetInitialText() const { return m_strInitText; }
  CGridCtrl* GetGrid() const { return m_pGrid; }

  std::string GetText() const;
  void SetText(const std::string& text);
  void SetExitOnArrows(BOOL bExit) { m_bExitOnArrows = bExit != FALSE; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;
  // The text changed (EN_UPDATE, which the grid passes on): runs FilterText.
  void OnTextChanged();

 protected:
  // A typed character (8-bit code, or a control character); FALSE drops it. bCtrl: Ctrl held.
  virtual BOOL AcceptChar(UINT nChar, BOOL bCtrl);
  // The text after a change; returning another text replaces the editor's text (the caret goes
  // to the first place where the two differ).
  virtual std::string FilterText(const std::string& text);
  // The first character after filtering (0 drops it).
  virtual UINT TranslateFirstChar(UINT nChar);

 private:
  void GrowToFit();

  CGridCtrl* m_pGrid;
  int m_nRow;
  int m_nCol;
  RECT m_rect;
  DWORD m_dwStyle;
  std::string m_strInitText;
  int m_nMaxLength;
  UINT m_nInputFilter;
  UINT m_nLastKey = 0;
  bool m_bExitOnArrows = false;
  bool m_bEnding = false;
  bool m_bFiltering = false;
  std::unique_ptr<CFont> m_font;
};
