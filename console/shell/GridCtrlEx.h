// The console's grid: the grid control with per-cell input filters in its in-place editor, Tab
// that leaves the grid, the end of an edit reported to the screen, masked password cells, and
// copy mode: one row copied to the clipboard as a row record and pasted onto rows of the same
// kind, in this grid or another one that takes the same table id.
//
// The row record (CF_TEXT, fields separated by TAB, ended by NUL): table id, first column,
// then per column its code (column code x 10 + cell kind digit; x 10 alone for a cell copied
// without a value) and its value text ("ON"/"OFF" for checks, "hh:mm:ss" for times).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/grid/Grid.h"

class CGridCtrlEx : public CGridCtrl {
 public:
  CGridCtrlEx(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrlEx() override;

  // Copy settings; screens set them after creating the grid.
  BOOL m_bCopyMode = FALSE;
  int m_nCopyState = 1;        // 1 nothing marked; 2 a row is copied and marked
  int m_nTableId = 0;          // compared on paste
  BOOL m_bUniformCode = FALSE; // codes made when none are set: 9 for all, else the column index
  BOOL m_bSameCodePaste = FALSE;

  // Type 2 pairs, type 3 triples (first columns); other types are ignored.
  void SetColumnGroups(const std::vector<int>& firstColumns, int type);
  // 0 for fixed columns, the list's entry for the others (0 beyond its end).
  void SetColumnCodes(const std::vector<int>& codes);
  const std::vector<int>& GetColumnCodes() const { return m_columnCodes; }
  void SetCellCodeByKey(int key, int code);
  void SetKeyRange(int key, int row1, int col1, int row2, int col2);
  // The kind code of a cell from the key ranges (0 when none holds it).
  int GetCellCode(int row, int col) const;
  void SetNoValueCells(int row1, int col1, int row2, int col2, BOOL keep);
  BOOL IsNoValueCell(int row, int col) const;
  BOOL GetMarkedBounds(int& row1, int& col1, int& row2, int& col2) const;
  BOOL GetMarkedCells(std::vector<int>& rows, std::vector<int>& cols) const;
  void ClearCopyMark();

  // Copy of the selected row (FALSE when nothing was copied) and paste onto the selected rows
  // (FALSE when nothing was written).
  BOOL CopyRow();
  BOOL PasteRow();
  // The record of the given row and columns (as CopyRow puts it on the clipboard, without NUL).
  std::string BuildRowRecord(int row, int firstCol, int lastCol);
  // Writes a record onto the target range (checks as PasteRow); TRUE when values were written.
  BOOL PasteRowRecord(const std::string& record, const CCellRange& target);
  // The selected range widened to whole column pairs and triples.
  CCellRange WidenToGroups(const CCellRange& range) const;
  // 1 plain, 2 the marked row itself or nothing copyable, 3 partly over the marked row.
  int ClassifySelection() const;

  // Columns whose cells change their kind with other cells of their row (a choice in one row, a
  // number or nothing in another): a paste takes a value of any kind there, writes it as the
  // cell's text (a check's or a time's value where the cell is one) and leaves it to the screen
  // to shape the cell from its row (GVN_ROWPASTED).
  void SetDependentColumn(int col, BOOL dependent);
  BOOL IsDependentColumn(int col) const { return m_dependentColumns.count(col) ? TRUE : FALSE; }

  // Password cells: shown as '*' per character while not edited; the value lives beside the cell.
  void SetMaskedColumn(int col, BOOL masked);
  BOOL IsMaskedColumn(int col) const;
  // The value of a cell (a masked cell's real text; a check's "1"/"0" is not meant here: text).
  std::string GetCellValue(int row, int col) const;
  void SetCellValue(int row, int col, const std::string& text);

  // Menu commands of the context menu.
  static constexpr UINT kCommandCopy = 32925;
  static constexpr UINT kCommandPaste = 32927;

  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnRButtonUp(UINT nFlags, POINT point) override;
  // A time cell is edited on the 12-hour clock the PBX keeps (Time12.h): the hour runs 1 to 12,
  // the half of the day is the choice beside the cell.
  void OnEditCell(int nRow, int nCol, POINT point, UINT nChar) override;
  CGridInPlaceEdit* CreateInPlaceEdit(int nRow, int nCol, const RECT& rect, DWORD dwStyle, const std::string& text,
                                      UINT nFirstChar) override;
  void OnEndEditCell(int nRow, int nCol, const std::string& text) override;
  void OnEditEnded(int nRow, int nCol, UINT nLastKey) override;
  void OnToggleCheck(int nRow, int nCol) override;
  void OnEditCopy() override;
  void OnEditPaste() override;
  void OnEditClear() override;
  std::string GetDragText() const override;
  BOOL OnDragOverCell(const CCellID& cell, const std::string& text) override;
  BOOL OnDropCell(const CCellID& cell, const std::string& text) override;
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  static constexpr COLORREF kMarkColour = RGB(192, 255, 255);

 protected:
  // Whether one pasted value (its record code and text) suits the target cell. The default: the
  // cell's kind matches the code's last digit, a text passes the cell's filter, a combo's text is
  // one of its choices, a time reads as "hh:mm:ss". A grid whose cells change kind with their
  // state, or that takes a narrower form of a value, says so here. Called for every target cell
  // before anything is written.
  virtual BOOL PasteValueFits(int row, int col, int code, const std::string& value) const;
  // Reads "hh:mm:ss" (two digits each, a time of day); false for anything else.
  static bool ParseRecordTime(const std::string& value, int& hour, int& minute, int& second);

 private:
  static int Key(int row, int col) { return col * 65536 + row; }
  void MakeCodesIfEmpty();
  int KindDigit(int row, int col) const;
  std::string ValueText(int row, int col) const;
  void PaintMarks(const CCellRange& range, COLORREF colour);

  std::vector<int> m_pairs;
  std::vector<int> m_triples;
  std::vector<int> m_columnCodes;
  std::map<int, CCellRange> m_keyRanges;
  std::map<int, int> m_keyCodes;
  std::set<int> m_noValue;
  std::set<int> m_marked;
  CCellRange m_markedRange;
  std::set<int> m_maskedColumns;
  std::set<int> m_dependentColumns;
  std::map<int, std::string> m_secrets;
};
