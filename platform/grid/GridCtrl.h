// The grid control: rows and columns with fixed header rows and columns, merged cells, cells of
// several kinds (text, check, combo, date/time), in-place editing, selection and a focus cell,
// keyboard and mouse handling, drag and drop; it reports to its parent as WM_NOTIFY.
//
// Porting notes:
// - A CWnd of the window layer whose widget is a scrolling Qt canvas drawn by the grid itself.
//   Input reaches the grid as the layer's messages (WM_KEYDOWN, WM_CHAR, mouse messages) and goes
//   to the virtual On... handlers below, so a derived grid changes keys and mouse the usual way.
// - Notifications go to the parent with SendMessage(WM_NOTIFY, id, NM_GRIDVIEW*) (see GridDefs.h).
//   GVN_SELCHANGING/-CHANGED come for moves made by the user (keys, mouse), not for calls such
//   as SetFocusCell or SelectCellAndFocus. A parent that answers GVN_BEGINLABELEDIT with a
//   negative value keeps the editor closed; one that answers GVN_ENDLABELEDIT with a negative
//   value keeps the old text.
// - Merged cells: the top-left cell of the range carries text and look; the range draws, hit-tests,
//   selects and edits as that one cell. Merged ranges may lie in fixed or data cells, but not
//   across the edge between the frozen (fixed) part and the scrolled part (refused, FALSE).
// - Keys: arrows, PgUp/PgDn, Home/End (Ctrl: first/last cell), Tab/Shift+Tab move the focus
//   cell; Enter moves one row down (Shift: up), or is a double click (NM_DBLCLK) with
//   SetEnterAsDoubleClick; F2 edits; Delete empties the selected editable cells; blank toggles
//   a check cell; a typed character opens the editor with it. Mouse: a click in a check box
//   toggles it (not when inactive), a click on the focus cell or a double click edits; NM_CLICK,
//   NM_DBLCLK and NM_RCLICK go to the parent. A check toggle is reported as GVN_ENDLABELEDIT.
// - Drag and drop uses Qt's drag (text); a drag starts on the focus cell when EnableDragAndDrop
//   is on. Clipboard text is TAB-separated with CR LF between rows.
// - Column widths are never below GRID_MIN_COLUMN_WIDTH (24 px), whether set by code or by the user.
// - Texts are 8-bit in the process code page, as everywhere in the window layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/grid/CellRange.h"
#include "platform/grid/GridCell.h"
#include "platform/grid/GridDefs.h"
#include "platform/grid/GridInPlaceEdit.h"
#include "platform/grid/GridInPlaceDateTime.h"
#include "platform/grid/GridInPlaceList.h"

class CImageList;
class GridWidget;

class CGridCtrl : public CWnd {
 public:
  explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID,
              DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
  using CWnd::Create;

  // --- rows and columns
  int GetRowCount() const;
  int GetColumnCount() const;
  int GetFixedRowCount() const;
  int GetFixedColumnCount() const;
  BOOL SetRowCount(int nRows);
  BOOL SetColumnCount(int nCols);
  BOOL SetFixedRowCount(int nFixedRows);
  BOOL SetFixedColumnCount(int nFixedCols);
  // Inserts a row before nRow (-1: at the end) with the heading in its first column; returns
  // the new row's index, -1 on failure.
  int InsertRow(const char* szHeading, int nRow = -1);
  BOOL DeleteRow(int nRow);
  BOOL DeleteAllItems();

  // --- sizes (pixels)
  int GetRowHeight(int nRow) const;
  BOOL SetRowHeight(int nRow, int nHeight);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int nWidth);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetVirtualWidth() const;
  long GetVirtualHeight() const;
  void SetDefCellHeight(int nHeight);
  int GetDefCellHeight() const;
  void SetDefCellWidth(int nWidth);
  int GetDefCellWidth() const;
  // Sizing by the user with the mouse on the header lines.
  void SetRowResize(BOOL bResize = TRUE);
  BOOL GetRowResize() const;
  void SetColumnResize(BOOL bResize = TRUE);
  BOOL GetColumnResize() const;

  // --- cells
  CGridCell* GetCell(int nRow, int nCol) const;
  // Replaces the cell by one of another kind; text, format, state, data, colours, image, font,
  // tip and edit limits are kept.
  BOOL SetCellType(int nRow, int nCol, GridCellFactory factory);
  template <class Cell>
  BOOL SetCellType(int nRow, int nCol) {
    return SetCellType(nRow, nCol, &Cell::CreateObject);
  }
  // The kind that new cells get (CGridCell by default).
  void SetDefaultCellType(GridCellFactory factory);

  BOOL SetItemText(int nRow, int nCol, const char* szText);
  BOOL SetItemText(int nRow, int nCol, const std::string& text) { return SetItemText(nRow, nCol, text.c_str()); }
  std::string GetItemText(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemFormat(int nRow, int nCol) const;
  // GVIS_ bits. GVIS_FIXED, GVIS_FIXEDROW and GVIS_FIXEDCOL are reported, never stored.
  BOOL SetItemState(int nRow, int nCol, UINT nState);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int nImage);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF clr = CLR_DEFAULT);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF clr = CLR_DEFAULT);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const LOGFONT* plf);
  BOOL SetItemToolTip(int nRow, int nCol, const char* szTip);
  std::string GetItemToolTip(int nRow, int nCol) const;
  // Images drawn at the left of a cell (SetItemImage); the list stays the caller's.
  void SetImageList(CImageList* pList);
  CImageList* GetImageList() const;

  BOOL IsValid(int nRow, int nCol) const;
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CCellRange& range) const;
  BOOL IsCellFixed(int nRow, int nCol) const;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsCellVisible(int nRow, int nCol) const;
  BOOL GetModified(int nRow = -1, int nCol = -1) const;
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);

  // --- merged cells
  BOOL MergeCells(int nStartRow, int nStartCol, int nEndRow, int nEndCol);
  BOOL MergeCells(const CCellRange& range);
  void UnMergeCells(int nRow, int nCol);
  // The merged range that holds the cell, or the cell alone.
  CCellRange GetMergedRange(int nRow, int nCol) const;
  BOOL IsMergedCell(int nRow, int nCol) const;

  // --- whole-grid behaviour and look
  void SetEditable(BOOL bEditable = TRUE);
  BOOL IsEditable() const;
  void EnableSelection(BOOL bEnable = TRUE);
  BOOL IsSelectable() const;
  void SetListMode(BOOL bEnable = TRUE);  // whole rows are selected
  BOOL GetListMode() const;
  void SetSingleRowSelection(BOOL bSingle = TRUE);
  BOOL GetSingleRowSelection() const;
  void EnableDragAndDrop(BOOL bAllow = TRUE);
  BOOL GetDragAndDrop() const;
  // Enter on a cell acts as a double click (NM_DBLCLK with the focus cell).
  void SetEnterAsDoubleClick(BOOL bEnable = TRUE);
  BOOL GetEnterAsDoubleClick() const;
  // Arrow keys end an in-place edit without Ctrl.
  void SetExitOnArrows(BOOL bExit = TRUE);
  BOOL GetExitOnArrows() const;
  void EnableTitleTips(BOOL bEnable = TRUE);  // per-cell tips on hover
  void SetGridLines(int nWhichLines = GVL_BOTH);
  int GetGridLines() const;
  void SetTextColor(COLORREF clr);
  COLORREF GetTextColor() const;
  void SetTextBkColor(COLORREF clr);
  COLORREF GetTextBkColor() const;
  void SetBkColor(COLORREF clr);
  COLORREF GetBkColor() const;
  void SetFixedTextColor(COLORREF clr);
  COLORREF GetFixedTextColor() const;
  void SetFixedBkColor(COLORREF clr);
  COLORREF GetFixedBkColor() const;
  void SetGridLineColor(COLORREF clr);
  COLORREF GetGridLineColor() const;
  void SetSelectedBkColor(COLORREF clr);  // CLR_DEFAULT: the system's highlight
  COLORREF GetSelectedBkColor() const;

  // --- focus cell and selection
  CCellID GetFocusCell() const;
  CCellID SetFocusCell(int nRow, int nCol);
  CCellID SetFocusCell(const CCellID& cell) { return SetFocusCell(cell.row, cell.col); }
  CCellRange GetSelectedRange() const;
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE);
  void SetSelectedRange(const CCellRange& range, BOOL bForceRepaint = FALSE);
  void ResetSelectedRange();
  int GetSelectedCount() const;
  // Selects the cell alone, makes it the focus cell, scrolls it into view and gives the grid
  // the keyboard focus. FALSE for a cell that does not exist.
  BOOL SelectCellAndFocus(int nRow, int nCol);
  // The next cell from cell in the given direction (GVNI_ flags) that has the asked state.
  CCellID GetNextItem(const CCellID& cell, UINT nFlags) const;

  // --- geometry (client coordinates of the grid)
  BOOL GetCellRect(int nRow, int nCol, RECT* pRect) const;
  BOOL GetCellRect(const CCellID& cell, RECT* pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
  CCellID GetCellFromPt(POINT point, BOOL bAllowFixedCellCheck = TRUE) const;
  int HitTest(POINT point, CCellID* pCell = nullptr) const;  // GVHT_ code
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  CCellID GetTopleftNonFixedCell() const;

  // --- drawing
  void Refresh();
  BOOL RedrawCell(int nRow, int nCol);
  BOOL RedrawRow(int nRow);
  BOOL RedrawColumn(int nCol);

  // --- editing
  // Opens the in-place editor of the cell (as F2 does for nChar VK_SPACE).
  BOOL EditCell(int nRow, int nCol, UINT nChar = VK_SPACE);
  // Ends an open in-place editor, storing its text.
  void EndEditing();
  BOOL IsEditing() const;
  CGridInPlaceEdit* GetInPlaceEdit() const;
  // The open editor of any kind (CGridInPlaceEdit, CGridInPlaceList, CGridInPlaceDateTime).
  CWnd* GetInPlaceEditor() const;
  // Lets dialog templates name the grid as a control class ("MFCGridCtrl").
  static void RegisterControlClass();

  // Sends WM_NOTIFY with an NM_GRIDVIEW of (nRow, nCol) to the parent; returns its answer
  // (0 without a parent).
  LRESULT SendMessageToParent(int nRow, int nCol, UINT nMessage) const;

  // --- handlers (virtual so that a derived grid changes them; call the base for the default)
  // nFlags of the mouse handlers are MK_ bits; points are client coordinates.
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnLButtonDown(UINT nFlags, POINT point);
  virtual void OnLButtonUp(UINT nFlags, POINT point);
  virtual void OnLButtonDblClk(UINT nFlags, POINT point);
  virtual void OnRButtonDown(UINT nFlags, POINT point);
  virtual void OnRButtonUp(UINT nFlags, POINT point);
  virtual void OnMouseMove(UINT nFlags, POINT point);

  // Editing hooks. OnEditCell opens the editor that fits the cell's kind (a check cell toggles
  // instead); CreateInPlaceEdit makes the text editor, so a derived grid can hand out its own
  // (filters, limits); ValidateEdit may refuse an edited text before it is stored;
  // OnEndEditCell stores it and tells the parent (GVN_ENDLABELEDIT).
  virtual void OnEditCell(int nRow, int nCol, POINT point, UINT nChar);
  virtual CGridInPlaceEdit* CreateInPlaceEdit(int nRow, int nCol, const RECT& rect, DWORD dwStyle,
                                              const std::string& text, UINT nFirstChar);
  virtual BOOL ValidateEdit(int nRow, int nCol, const char* szText);
  virtual void OnEndEditCell(int nRow, int nCol, const std::string& text);
  // Called after an editor closed, with the key that ended it (0 when focus loss ended it).
  // The default handles Tab, Enter, Esc and the moving keys as if pressed on the grid.
  virtual void OnEditEnded(int nRow, int nCol, UINT nLastKey);
  // A check cell toggled by the user (blank or click): the default toggles it and sends
  // GVN_ENDLABELEDIT for the cell.
  virtual void OnToggleCheck(int nRow, int nCol);

  // Clipboard hooks: copy the selection as TAB/new-line text, paste text from the focus cell,
  // delete the text of the selected editable cells. Ctrl+C, Ctrl+V, Ctrl+X and Delete call them.
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditCut();
  virtual void OnEditClear();
  virtual std::string CopyTextFromGrid() const;
  virtual BOOL PasteTextToGrid(const CCellID& cell, const std::string& text);

  // Drag and drop. A drag of the focus cell sends GVN_BEGINDRAG and then carries GetDragText().
  // OnDragOverCell decides whether a drop of the text is accepted on the cell; OnDropCell takes
  // it (the default pastes the text into the cell).
  virtual std::string GetDragText() const;
  virtual BOOL OnDragOverCell(const CCellID& cell, const std::string& text);
  virtual BOOL OnDropCell(const CCellID& cell, const std::string& text);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT OnGetDlgCode() override;

  // Internal (the widget and the editors call these).
  struct Impl;
  Impl* GetImpl() const { return m_impl.get(); }
  // An in-place editor ended with its text (a time editor: "HH:MM:SS") and its last key; the
  // grid stores the value (OnEndEditCell), then handles the key (OnEditEnded).
  void InPlaceEditClosed(CWnd* pEditor, int nRow, int nCol, const std::string& text, UINT nLastKey);

 protected:
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;

  // Moves the focus cell as the user does (notifications -100/-101 around the change).
  // bExtend grows the selection from the anchor instead of selecting the new cell alone.
  void MoveFocusTo(int nRow, int nCol, BOOL bExtend = FALSE);

 private:
  BOOL CanToggleByMouse(const CCellID& cell) const;
  std::unique_ptr<Impl> m_impl;
};
