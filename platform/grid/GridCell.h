// The grid's text cell and the base of every other cell kind: text, format flags (DT_
// alignment), state, item data, colours, image, font, tooltip and the in-place edit limits.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/grid/GridDefs.h"

class CGridCtrl;
class CGridCell;

// Makes a cell of one class; CGridCtrl::SetCellType takes it:
// SetCellType(1, 2, RUNTIME_CLASS(CGridCellCheck)) or SetCellType<CGridCellCheck>(1, 2).
using GridCellFactory = CGridCell* (*)();

class CGridCell {
 public:
  CGridCell();
  static CGridCell* CreateObject() { return new CGridCell; }
  // RUNTIME_CLASS(CGridCell) of the window layer gives this factory.
  static GridCellFactory GetThisClass() { return &CreateObject; }
  virtual ~CGridCell();
  CGridCell(const CGridCell&) = delete;
  CGridCell& operator=(const CGridCell&) = delete;

  // The kind of the cell, fixed per class; the grid draws and edits by it.
  enum Kind { kText = 1, kCheck = 2, kCombo = 3, kDateTime = 4 };
  virtual Kind GetKind() const { return kText; }

  // Takes over what every kind has (text, format, state, data, colours, image, font, tip,
  // edit limits); used when a cell changes its kind at run time.
  virtual void CopyAttributes(const CGridCell& other);

  virtual void SetText(LPCSTR szText);
  const std::string& GetText() const { return m_strText; }
  void SetText(const std::string& text) { SetText(text.c_str()); }
  void SetFormat(UINT nFormat) { m_nFormat = nFormat; }
  UINT GetFormat() const { return m_nFormat; }
  void SetState(UINT nState) { m_nState = nState; }
  UINT GetState() const { return m_nState; }
  void SetData(LPARAM lParam) { m_lParam = lParam; }
  LPARAM GetData() const { return m_lParam; }
  void SetImage(int nImage) { m_nImage = nImage; }
  int GetImage() const { return m_nImage; }
  void SetBackClr(COLORREF clr) { m_crBkClr = clr; }
  COLORREF GetBackClr() const { return m_crBkClr; }
  void SetTextClr(COLORREF clr) { m_crFgClr = clr; }
  COLORREF GetTextClr() const { return m_crFgClr; }
  // A font of its own (nullptr: the grid's font).
  void SetFont(const LOGFONT* plf);
  const LOGFONT* GetFont() const { return m_pFont.get(); }
  void SetTipText(LPCSTR szTip) { m_strTip = szTip ? szTip : ""; }
  const std::string& GetTipText() const { return m_strTip; }

  // Limits handed to the in-place editor: filter flags (0 none; the filtering itself is a
  // hook of CGridInPlaceEdit) and the maximum text length (0 no limit).
  void SetInputFilter(UINT nFlags) { m_nInputFilter = nFlags; }
  UINT GetInputFilter() const { return m_nInputFilter; }
  void SetMaxLength(int nLength) { m_nMaxLength = nLength < 0 ? 0 : nLength; }
  int GetMaxLength() const { return m_nMaxLength; }

  // The cell's value as text: the text for text and combo cells, "ON"/"OFF" for a check,
  // "hh:mm:ss" for a time.
  virtual std::string GetValueText() const { return GetText(); }

  // True when the grid may open an in-place editor for the cell (a check cell toggles
  // instead; a read-only cell never edits).
  virtual BOOL IsTextEditable() const { return TRUE; }
  BOOL IsEditing() const { return m_bEditing; }
  void SetEditing(BOOL bEditing) { m_bEditing = bEditing; }

  CGridCtrl* GetGrid() const { return m_pGrid; }
  void SetGrid(CGridCtrl* pGrid) { m_pGrid = pGrid; }

 private:
  std::string m_strText;
  std::string m_strTip;
  UINT m_nFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
  UINT m_nState = 0;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  COLORREF m_crBkClr = CLR_DEFAULT;
  COLORREF m_crFgClr = CLR_DEFAULT;
  std::unique_ptr<LOGFONT> m_pFont;
  UINT m_nInputFilter = 0;
  int m_nMaxLength = 0;
  BOOL m_bEditing = FALSE;
  CGridCtrl* m_pGrid = nullptr;
};
