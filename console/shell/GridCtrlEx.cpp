// The console's grid: filters, Tab out, end-of-edit notices, masked cells, copy mode.
#include "console/shell/GridCtrlEx.h"

#include <algorithm>
#include <cstdio>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"
#include "console/shell/AppModel.h"
#include "console/shell/GridInputFilter.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/Time12.h"
#include "platform/base/Clock.h"
#include "platform/grid/GridInPlaceDateTime.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"

namespace {

// A record longer than this is no row of any screen's grid: refused before it is parsed.
constexpr std::size_t kMaxRecordBytes = 16384;


bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == '\t') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// A decimal number of at most nine digits with an optional sign; false for anything else.
bool ParseNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 10) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = static_cast<int>(text[0] == '-' ? -v : v);
  return true;
}

// The in-place editor with the cell's filter.
class CGridInPlaceEditEx : public CGridInPlaceEdit {
 public:
  using CGridInPlaceEdit::CGridInPlaceEdit;

 protected:
  BOOL AcceptChar(UINT nChar, BOOL bCtrl) override {
    if (nChar == VK_BACK || bCtrl || GetInputFilter() == 0) return TRUE;
    if (nChar > 255) return FALSE;
    const std::string text = GetText();
    return FilterCellChar(static_cast<char>(nChar), GetInputFilter(), text, text.size(), UserDecimalSeparator()) != 0;
  }
  std::string FilterText(const std::string& text) override {
    return FilterCellText(text, GetInputFilter(), AppModel(), UserDecimalSeparator());
  }
  UINT TranslateFirstChar(UINT nChar) override {
    return FilterFirstChar(nChar, GetInputFilter(), AppModel(), UserDecimalSeparator());
  }
};

}  // namespace

CGridCtrlEx::CGridCtrlEx(int nRows, int nCols, int nFixedRows, int nFixedCols)
    : CGridCtrl(nRows, nCols, nFixedRows, nFixedCols) {}

CGridCtrlEx::~CGridCtrlEx() = default;

void CGridCtrlEx::SetColumnGroups(const std::vector<int>& firstColumns, int type) {
  if (type == 2) m_pairs = firstColumns;
  if (type == 3) m_triples = firstColumns;
}

void CGridCtrlEx::SetColumnCodes(const std::vector<int>& codes) {
  m_columnCodes.assign(static_cast<std::size_t>(std::max(0, GetColumnCount())), 0);
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
    if (static_cast<std::size_t>(c) < codes.size()) m_columnCodes[static_cast<std::size_t>(c)] = codes[static_cast<std::size_t>(c)];
  }
}

void CGridCtrlEx::SetCellCodeByKey(int key, int code) { m_keyCodes[key] = code; }

void CGridCtrlEx::SetKeyRange(int key, int row1, int col1, int row2, int col2) {
  m_keyRanges[key] = CCellRange(row1, col1, row2, col2);
}

int CGridCtrlEx::GetCellCode(int row, int col) const {
  for (int key = 0; key < static_cast<int>(m_keyRanges.size()); ++key) {
    auto it = m_keyRanges.find(key);
    if (it == m_keyRanges.end()) break;  // keys run 0, 1, 2 ... without gaps
    if (it->second.InRange(row, col)) {
      auto code = m_keyCodes.find(key);
      return code == m_keyCodes.end() ? 0 : code->second;
    }
  }
  return 0;
}

void CGridCtrlEx::SetNoValueCells(int row1, int col1, int row2, int col2, BOOL keep) {
  if (!keep) m_noValue.clear();
  for (int r = row1; r <= row2; ++r) {
    for (int c = col1; c <= col2; ++c) m_noValue.insert(Key(r, c));
  }
}

BOOL CGridCtrlEx::IsNoValueCell(int row, int col) const { return m_noValue.count(Key(row, col)) ? TRUE : FALSE; }

BOOL CGridCtrlEx::GetMarkedBounds(int& row1, int& col1, int& row2, int& col2) const {
  row1 = col1 = row2 = col2 = 0;
  if (m_marked.empty()) return FALSE;
  row1 = col1 = 0x7FFFFFFF;
  row2 = col2 = -1;
  for (int key : m_marked) {
    const int r = key % 65536, c = key / 65536;
    row1 = std::min(row1, r);
    row2 = std::max(row2, r);
    col1 = std::min(col1, c);
    col2 = std::max(col2, c);
  }
  return TRUE;
}

BOOL CGridCtrlEx::GetMarkedCells(std::vector<int>& rows, std::vector<int>& cols) const {
  rows.clear();
  cols.clear();
  for (int key : m_marked) {
    rows.push_back(key % 65536);
    cols.push_back(key / 65536);
  }
  return m_marked.empty() ? FALSE : TRUE;
}

void CGridCtrlEx::PaintMarks(const CCellRange& range, COLORREF colour) {
  if (!range.IsValid()) return;
  for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r) {
    for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) SetItemBkColour(r, c, colour);
  }
  Refresh();
}

void CGridCtrlEx::ClearCopyMark() {
  if (m_nCopyState == 1) return;
  if (m_markedRange.IsValid()) {
    PaintMarks(m_markedRange, CLR_DEFAULT);
    const CCellID focus = GetFocusCell();
    if (focus.IsValid()) SetSelectedRange(focus.row, focus.col, focus.row, focus.col);
  }
  m_markedRange = CCellRange();
  m_nCopyState = 1;
  SendMessageToParent(-1, -1, GVN_COPYMARKCLEARED);
}

void CGridCtrlEx::MakeCodesIfEmpty() {
  if (!m_columnCodes.empty()) return;
  std::vector<int> codes;
  for (int c = 0; c < GetColumnCount(); ++c) codes.push_back(m_bUniformCode ? 9 : c);
  SetColumnCodes(codes);
}

CCellRange CGridCtrlEx::WidenToGroups(const CCellRange& range) const {
  if (!range.IsValid()) return range;
  int first = range.GetMinCol();
  int last = range.GetMaxCol();
  for (int f : m_pairs) {
    if (first == f + 1) first = f;
    if (last == f) last = f + 1;
  }
  for (int f : m_triples) {
    if (first == f + 1 || first == f + 2) first = f;
    if (last == f || last == f + 1) last = f + 2;
  }
  last = std::min(last, GetColumnCount() - 1);
  return CCellRange(range.GetMinRow(), first, range.GetMaxRow(), last);
}

int CGridCtrlEx::ClassifySelection() const {
  const CCellRange sel = WidenToGroups(GetSelectedRange());
  if (!sel.IsValid()) return 1;
  if (m_nCopyState == 2 && m_markedRange.IsValid()) {
    if (sel == m_markedRange || (m_markedRange.GetColSpan() == 1 && m_markedRange.InRange(sel.GetTopLeft()) && sel.Count() == 1))
      return 2;
    if (sel.Intersects(m_markedRange)) return 3;
    return 1;
  }
  // Nothing copyable when every selected cell of the focus row is a no-value cell.
  const int row = sel.GetMinRow();
  for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
    if (!IsNoValueCell(row, c)) return 1;
  }
  return 2;
}

int CGridCtrlEx::KindDigit(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  if (!cell) return 1;
  switch (cell->GetKind()) {
    case CGridCell::kCheck:
      return 2;
    case CGridCell::kCombo:
      return 3;
    case CGridCell::kDateTime:
      return 4;
    default:
      return 1;
  }
}

std::string CGridCtrlEx::ValueText(int row, int col) const {
  const CGridCell* cell = GetCell(row, col);
  if (!cell) return {};
  if (cell->GetKind() == CGridCell::kText && IsMaskedColumn(col)) return GetCellValue(row, col);
  return cell->GetValueText();
}

std::string CGridCtrlEx::BuildRowRecord(int row, int firstCol, int lastCol) {
  MakeCodesIfEmpty();
  std::string record = std::to_string(m_nTableId) + "\t" + std::to_string(firstCol);
  for (int c = firstCol; c <= lastCol; ++c) {
    const int code = static_cast<std::size_t>(c) < m_columnCodes.size() ? m_columnCodes[static_cast<std::size_t>(c)] : 0;
    // Password columns are always copied without a value, whatever the screen declared.
    if (IsNoValueCell(row, c) || IsMaskedColumn(c)) {
      record += "\t" + std::to_string(code * 10) + "\t";
    } else {
      record += "\t" + std::to_string(code * 10 + KindDigit(row, c)) + "\t" + ValueText(row, c);
    }
  }
  return record;
}

BOOL CGridCtrlEx::CopyRow() {
  const CCellRange selected = GetSelectedRange();
  if (!selected.IsValid() || selected.GetMinRow() != selected.GetMaxRow()) return FALSE;
  const int cls = ClassifySelection();
  if (cls == 2 || cls == 3) return FALSE;
  const CCellRange range = WidenToGroups(selected);
  const std::string record = BuildRowRecord(range.GetMinRow(), range.GetMinCol(), range.GetMaxCol());
  if (!OpenClipboard(this)) return FALSE;
  EmptyClipboard();
  SetClipboardData(CF_TEXT, record + std::string(1, '\0'));
  CloseClipboard();

  const CCellID focus = GetFocusCell();
  if (focus.IsValid()) SetSelectedRange(focus.row, focus.col, focus.row, focus.col);
  if (m_nCopyState == 2) PaintMarks(m_markedRange, CLR_DEFAULT);
  SendMessageToParent(focus.row, focus.col, GVN_ROWCOPIED);
  m_markedRange = range;
  PaintMarks(range, kMarkColour);
  m_nCopyState = 2;
  if (focus.IsValid()) SetSelectedRange(focus.row, focus.col, focus.row, focus.col);
  return TRUE;
}

BOOL CGridCtrlEx::PasteRow() {
  std::string bytes;
  if (!OpenClipboard(this)) return FALSE;
  const BOOL got = GetClipboardData(CF_TEXT, bytes);
  CloseClipboard();
  if (!got) return FALSE;
  if (const auto zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return PasteRowRecord(bytes, WidenToGroups(GetSelectedRange()));
}

BOOL CGridCtrlEx::PasteRowRecord(const std::string& record, const CCellRange& target) {
  // The clipboard is outside input: every field is checked before anything is written.
  if (record.size() > kMaxRecordBytes || !target.IsValid()) return FALSE;
  MakeCodesIfEmpty();
  const std::vector<std::string> fields = SplitTabs(record);
  int tableId = 0;
  int firstCol = 0;
  if (fields.size() < 4 || fields.size() % 2 != 0 || !ParseNumber(fields[0], tableId) || !ParseNumber(fields[1], firstCol))
    return FALSE;
  if (tableId != m_nTableId) return FALSE;
  const int pairs = static_cast<int>(fields.size() - 2) / 2;
  std::vector<int> codes;
  for (int i = 0; i < pairs; ++i) {
    int code = 0;
    if (!ParseNumber(fields[2 + 2 * static_cast<std::size_t>(i)], code) || code < 0) return FALSE;
    codes.push_back(code);
  }
  const CCellID focus = GetFocusCell();
  const bool fits = firstCol == target.GetMinCol() && pairs == target.GetColSpan() &&
                    target.GetMaxCol() < GetColumnCount() && target.GetMaxRow() < GetRowCount() &&
                    target.GetMinRow() >= GetFixedRowCount() && target.GetMinCol() >= GetFixedColumnCount();
  bool partlyMarked = false;
  for (int r = target.GetMinRow(); fits && r <= target.GetMaxRow(); ++r) {
    int marked = 0;
    for (int c = target.GetMinCol(); c <= target.GetMaxCol(); ++c) marked += m_marked.count(Key(r, c)) ? 1 : 0;
    if (marked > 0 && marked < pairs) partlyMarked = true;
  }
  // Each value must suit its target cell on every row, so that a paste never writes part of a row.
  bool suits = fits && !partlyMarked;
  for (int r = target.GetMinRow(); suits && r <= target.GetMaxRow(); ++r) {
    for (int i = 0; suits && i < pairs; ++i) {
      const int c = firstCol + i;
      const int code = codes[static_cast<std::size_t>(i)];
      if (code % 10 == 0 || IsNoValueCell(r, c) || IsMaskedColumn(c) || !GetCell(r, c)) continue;
      if (IsDependentColumn(c)) continue;  // the screen shapes the cell and checks its value
      suits = PasteValueFits(r, c, code, fields[3 + 2 * static_cast<std::size_t>(i)]) != FALSE;
    }
  }
  if (!suits) {
    SendMessageToParent(focus.row, focus.col, GVN_INVALIDINPUT);
    return FALSE;
  }
  std::set<int> written;
  for (int r = target.GetMinRow(); r <= target.GetMaxRow(); ++r) {
    for (int i = 0; i < pairs; ++i) {
      const int c = firstCol + i;
      if (IsNoValueCell(r, c) || IsMaskedColumn(c)) continue;
      const std::string& value = fields[3 + 2 * static_cast<std::size_t>(i)];
      CGridCell* cell = GetCell(r, c);
      if (!cell) continue;
      const int digit = codes[static_cast<std::size_t>(i)] % 10;
      if (digit == 0) continue;
      const bool asText = IsDependentColumn(c) &&
                          ((digit == 2 && !dynamic_cast<CGridCellCheck*>(cell)) ||
                           (digit == 4 && !dynamic_cast<CGridCellDateTime*>(cell)));
      if (asText) {
        const int maxLength = cell->GetMaxLength();
        SetItemText(r, c, maxLength > 0 ? value.substr(0, static_cast<std::size_t>(maxLength)) : value);
      } else if (digit == 2) {
        if (auto* check = dynamic_cast<CGridCellCheck*>(cell)) check->SetCheck(value == "ON" ? 1 : 0);
      } else if (digit == 4) {
        auto* time = dynamic_cast<CGridCellDateTime*>(cell);
        int h = 0, m = 0, sec = 0;
        if (!time || !ParseRecordTime(value, h, m, sec)) continue;
        SYSTEMTIME st;
        GetLocalTime(&st);
        st.wHour = static_cast<WORD>(h);
        st.wMinute = static_cast<WORD>(m);
        st.wSecond = static_cast<WORD>(sec);
        st.wMilliseconds = 0;
        time->SetTime(st);
      } else {
        const int maxLength = cell->GetMaxLength();
        SetItemText(r, c, maxLength > 0 ? value.substr(0, static_cast<std::size_t>(maxLength)) : value);
      }
      written.insert(Key(r, c));
    }
  }
  if (focus.IsValid()) SetSelectedRange(focus.row, focus.col, focus.row, focus.col);
  m_marked = written;
  SendMessageToParent(focus.row, focus.col, GVN_ROWPASTED);
  Refresh();
  return written.empty() ? FALSE : TRUE;
}

bool CGridCtrlEx::ParseRecordTime(const std::string& value, int& hour, int& minute, int& second) {
  if (value.size() != 8 || value[2] != ':' || value[5] != ':') return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (value[i] < '0' || value[i] > '9') return false;
  auto two = [&](std::size_t at) { return (value[at] - '0') * 10 + (value[at + 1] - '0'); };
  hour = two(0);
  minute = two(3);
  second = two(6);
  return hour <= 23 && minute <= 59 && second <= 59;
}

BOOL CGridCtrlEx::PasteValueFits(int row, int col, int code, const std::string& value) const {
  const CGridCell* cell = GetCell(row, col);
  if (!cell) return TRUE;
  const int digit = code % 10;
  if (digit != KindDigit(row, col)) return FALSE;
  if (digit == 1 && cell->GetInputFilter() != 0) {
    const int maxLength = cell->GetMaxLength();
    const std::string cut = maxLength > 0 ? value.substr(0, static_cast<std::size_t>(maxLength)) : value;
    return FilterCellText(cut, cell->GetInputFilter(), AppModel(), UserDecimalSeparator()) == cut ? TRUE : FALSE;
  }
  if (digit == 3) {
    const auto* combo = dynamic_cast<const CGridCellCombo*>(cell);
    const bool listed = !combo || combo->GetOptions().empty() ||
                        std::find(combo->GetOptions().begin(), combo->GetOptions().end(), value) != combo->GetOptions().end();
    return listed ? TRUE : FALSE;
  }
  if (digit == 4) {
    int h = 0, m = 0, s = 0;
    return ParseRecordTime(value, h, m, s) ? TRUE : FALSE;
  }
  return TRUE;
}

void CGridCtrlEx::SetMaskedColumn(int col, BOOL masked) {
  if (masked)
    m_maskedColumns.insert(col);
  else
    m_maskedColumns.erase(col);
}

void CGridCtrlEx::SetDependentColumn(int col, BOOL dependent) {
  if (dependent)
    m_dependentColumns.insert(col);
  else
    m_dependentColumns.erase(col);
}

BOOL CGridCtrlEx::IsMaskedColumn(int col) const { return m_maskedColumns.count(col) ? TRUE : FALSE; }

std::string CGridCtrlEx::GetCellValue(int row, int col) const {
  if (IsMaskedColumn(col)) {
    auto it = m_secrets.find(Key(row, col));
    return it == m_secrets.end() ? std::string() : it->second;
  }
  return GetItemText(row, col);
}

void CGridCtrlEx::SetCellValue(int row, int col, const std::string& text) {
  if (IsMaskedColumn(col)) {
    m_secrets[Key(row, col)] = text;
    SetItemText(row, col, std::string(text.size(), '*'));
    return;
  }
  SetItemText(row, col, text);
}

CGridInPlaceEdit* CGridCtrlEx::CreateInPlaceEdit(int nRow, int nCol, const RECT& rect, DWORD dwStyle,
                                                 const std::string& text, UINT) {
  const CGridCell* cell = GetCell(nRow, nCol);
  // A password is edited in clear: the mask stands only for the value at rest.
  const std::string shown = IsMaskedColumn(nCol) ? GetCellValue(nRow, nCol) : text;
  return new CGridInPlaceEditEx(this, nRow, nCol, rect, dwStyle, shown, cell ? cell->GetMaxLength() : 0,
                                cell ? cell->GetInputFilter() : 0);
}

void CGridCtrlEx::OnEndEditCell(int nRow, int nCol, const std::string& text) {
  if (!IsMaskedColumn(nCol)) {
    CGridCtrl::OnEndEditCell(nRow, nCol, text);
    return;
  }
  const std::string old = GetCellValue(nRow, nCol);
  m_secrets[Key(nRow, nCol)] = text;
  CGridCtrl::OnEndEditCell(nRow, nCol, std::string(text.size(), '*'));
  // A refused edit put the old mask back: the value follows it.
  if (GetItemText(nRow, nCol) != std::string(text.size(), '*')) m_secrets[Key(nRow, nCol)] = old;
}

void CGridCtrlEx::OnEditEnded(int nRow, int nCol, UINT nLastKey) {
  const HWND self = m_hWnd;
  if (nLastKey == VK_ESCAPE) {
    ClearCopyMark();
    if (nRow >= 0 && nCol >= 0) {
      SendMessageToParent(nRow, nCol, GVN_SELCHANGING);
      SetSelectedRange(nRow, nCol, nRow, nCol);
      SendMessageToParent(nRow, nCol, GVN_SELCHANGED);
    }
  } else {
    CGridCtrl::OnEditEnded(nRow, nCol, nLastKey);
  }
  if (CWnd::FromHandle(self) == this) SendMessageToParent(nRow, nCol, GVN_EDITENDED);
}

void CGridCtrlEx::OnToggleCheck(int nRow, int nCol) {
  CGridCtrl::OnToggleCheck(nRow, nCol);
  ClearCopyMark();
}

void CGridCtrlEx::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  const CCellID focus = GetFocusCell();
  const bool ctrl = Held(VK_CONTROL);
  if (m_bCopyMode && ctrl && nChar == 'C') {
    if (CopyRow()) return;
    CGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    return;
  }
  if (m_bCopyMode && ctrl && nChar == 'V') {
    if (m_nCopyState == 2) PasteRow();
    return;
  }
  switch (nChar) {
    case VK_TAB:
      SendMessageToParent(focus.IsValid() ? focus.row : -1, focus.IsValid() ? focus.col : -1,
                          Held(VK_SHIFT) ? GVN_TABPREV : GVN_TABNEXT);
      return;
    case VK_ESCAPE:
      ClearCopyMark();
      return;
    case VK_DELETE:
      ClearCopyMark();
      CGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
    default:
      CGridCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
      return;
  }
}

void CGridCtrlEx::OnEditCopy() {
  if (!m_bCopyMode || !CopyRow()) CGridCtrl::OnEditCopy();
}

void CGridCtrlEx::OnEditPaste() {
  if (!m_bCopyMode) {
    CGridCtrl::OnEditPaste();
    return;
  }
  if (m_nCopyState == 2) PasteRow();
}

void CGridCtrlEx::OnEditClear() {
  // A masked cell emptied by Delete loses its value too.
  const CCellRange sel = GetSelectedRange();
  CGridCtrl::OnEditClear();
  if (!sel.IsValid()) return;
  for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r) {
    for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
      if (IsMaskedColumn(c) && GetItemText(r, c).empty()) m_secrets.erase(Key(r, c));
    }
  }
}

void CGridCtrlEx::OnRButtonUp(UINT nFlags, POINT point) {
  CGridCtrl::OnRButtonUp(nFlags, point);
  if (!m_bCopyMode || !IsWindow()) return;
  CClsAppServices* app = CClsAppServices::Get();
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  const std::string copy = app ? app->GetTextTable().GetText(10252) : "Copy";
  const std::string paste = app ? app->GetTextTable().GetText(10253) : "Paste";
  const int cls = ClassifySelection();
  const CCellRange sel = GetSelectedRange();
  const bool copyOff = cls == 2 || cls == 3 || (m_nCopyState == 2 && sel.IsValid() && sel.GetRowSpan() > 1);
  const bool pasteOff = m_nCopyState != 2 || cls == 2;
  menu.AppendMenu(MF_STRING | (copyOff ? MF_GRAYED : 0), kCommandCopy, copy.c_str());
  menu.AppendMenu(MF_STRING | (pasteOff ? MF_GRAYED : 0), kCommandPaste, paste.c_str());
  POINT screen = point;
  ClientToScreen(&screen);
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CGridCtrlEx::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (code == CN_COMMAND && id == kCommandCopy) {
    CopyRow();
    return TRUE;
  }
  if (code == CN_COMMAND && id == kCommandPaste) {
    if (m_nCopyState == 2) PasteRow();
    return TRUE;
  }
  return CGridCtrl::OnCmdMsg(id, code, extra, result);
}

std::string CGridCtrlEx::GetDragText() const {
  const CCellID focus = GetFocusCell();
  if (!focus.IsValid() || IsMaskedColumn(focus.col)) return {};
  const int code = GetCellCode(focus.row, focus.col);
  const std::string text = GetItemText(focus.row, focus.col);
  if (code == 0 || text.empty()) return {};
  char head[16];
  std::snprintf(head, sizeof(head), "%05d", code);
  return std::string(head) + "\t" + text;
}

BOOL CGridCtrlEx::OnDragOverCell(const CCellID& cell, const std::string& text) {
  if (!m_bCopyMode || !cell.IsValid()) return FALSE;
  const std::vector<std::string> fields = SplitTabs(text.substr(0, text.find('\0')));
  int code = 0;
  if (fields.size() != 2 || !ParseNumber(fields[0], code)) return FALSE;
  const int target = GetCellCode(cell.row, cell.col);
  if (target == 0) return FALSE;
  if (code == target) return m_bSameCodePaste;
  return code % 1000 == target % 1000 ? TRUE : FALSE;
}

BOOL CGridCtrlEx::OnDropCell(const CCellID& cell, const std::string& text) {
  if (!OnDragOverCell(cell, text)) return FALSE;
  // The screen takes the value (it knows what the code means).
  SendMessageToParent(cell.row, cell.col, GVN_CELLDROPPED);
  return TRUE;
}

void CGridCtrlEx::OnEditCell(int nRow, int nCol, POINT point, UINT nChar) {
  CGridCtrl::OnEditCell(nRow, nCol, point, nChar);
  auto* picker = dynamic_cast<CGridInPlaceDateTime*>(GetInPlaceEditor());
  const auto* cell = dynamic_cast<const CGridCellDateTime*>(GetCell(nRow, nCol));
  if (!picker || !cell || (cell->GetStyle() & DTS_TIMEFORMAT) != DTS_TIMEFORMAT) return;
  const STime12 t = Time12Of(cell->GetTime().wHour, cell->GetTime().wMinute);
  ShowTime12(*picker, t.hour, t.minute);
}
