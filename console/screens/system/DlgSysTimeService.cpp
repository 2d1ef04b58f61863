/*
 * Shows a weekly table of switch points in a grid, seven day rows by four points of three cells
 * (check box, half of the day, time), and writes it back on OK. SetTable has to come before the
 * dialog opens, since OnInitDialog fills the rows from m_table. While the dialog is open the edits
 * live in the grid cells alone; OnOK reads them back into the caller's table, which must therefore
 * outlive the dialog. A point's check box governs its two other cells: filling, editing and
 * pasting all end in ApplyPointState, which brings them into line with it.
 */
#include "console/screens/system/DlgSysTimeService.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridCellDateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"

BEGIN_MESSAGE_MAP(CDlgSysTimeService, CDialog)
  ON_NOTIFY(GVN_ENDLABELEDIT, CDlgSysTimeService::kGridId, &CDlgSysTimeService::OnGridEndEdit)
  ON_NOTIFY(GVN_TABNEXT, CDlgSysTimeService::kGridId, &CDlgSysTimeService::OnGridTabNext)
  ON_NOTIFY(GVN_TABPREV, CDlgSysTimeService::kGridId, &CDlgSysTimeService::OnGridTabPrev)
  ON_NOTIFY(GVN_ROWPASTED, CDlgSysTimeService::kGridId, &CDlgSysTimeService::OnGridRowPasted)
  ON_NOTIFY(GVN_INVALIDINPUT, CDlgSysTimeService::kGridId, &CDlgSysTimeService::OnGridInvalidInput)
  ON_MESSAGE(WM_ACTIVATE, &CDlgSysTimeService::OnActivate)
  ON_BN_CLICKED(9, &CDlgSysTimeService::OnHelpButton)
END_MESSAGE_MAP()

namespace {

// True for columns 1, 4, 7 and 10, the first of a point's three cells. Column 8 gives (8 - 1) % 3
// = 1 and is a half-day cell.
bool IsCheckColumn(int col) { return col >= 1 && col <= 12 && (col - 1) % 3 == 0; }

constexpr COLORREF kGrey = 0xC0C0C0;
constexpr int kHelpId = 2001;

// Without a screen host the design size is used unscaled.
int Scaled(int n) {
  CClsScreenHost* host = CClsScreenHost::Get();
  return host ? host->GetWindowManager().Scale(n) : n;
}

// The date is just a fixed filler that makes the SYSTEMTIME complete; OnOK reads back the hour and
// minute alone.
SYSTEMTIME TimeOfDay(int hour, int minute) {
  SYSTEMTIME t{};
  t.wYear = 2004;
  t.wMonth = 1;
  t.wDay = 1;
  t.wDayOfWeek = 4;  // 1 January 2004 was a Thursday
  t.wHour = static_cast<WORD>(hour);
  t.wMinute = static_cast<WORD>(minute);
  return t;
}

// The table's grid. A pasted switch point is the clipboard's text, outside input: each of its
// three values must have the form this dialog itself copies (the check "ON" or "OFF", the half of
// the day one of its two texts, the time "hh:mm:ss"), whatever kind the target's half-day cell
// has at the moment (a list while the point is set, plain text while it is not).
class CTimeServiceGrid : public CGridCtrlEx {
 protected:
  // The code's tens must match the group code of the target column and its last digit names the
  // kind of cell copied. The size test stands before the index into codes, so a grid with a
  // shorter code list refuses the paste instead of reading past its end.
  BOOL PasteValueFits(int row, int col, int code, const std::string& value) const override {
    const std::vector<int>& codes = GetColumnCodes();
    if (col < 1 || col > 12 || static_cast<std::size_t>(col) >= codes.size() || code / 10 != codes[static_cast<std::size_t>(col)])
      return FALSE;
    const int digit = code % 10;
    switch ((col - 1) % 3) {
      case 0:
        return digit == 2 && (value == "ON" || value == "OFF") ? TRUE : FALSE;
      case 1:
        // Two kinds are accepted here because ApplyPointState changes the half-day cell's type
        // with the check box, so the source may have been copied in either state.
        return (digit == 1 || digit == 3) && (value == AppText(10345) || value == AppText(10346)) ? TRUE : FALSE;
      default:
        return digit == 4 ? CGridCtrlEx::PasteValueFits(row, col, code, value) : FALSE;
    }
  }
};

}  // namespace

CDlgSysTimeService::CDlgSysTimeService(CWnd* parent)
    : CDialog(kTemplateId, parent), m_grid(std::make_unique<CTimeServiceGrid>()) {}

CDlgSysTimeService::~CDlgSysTimeService() = default;

BOOL CDlgSysTimeService::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT rect{10, 10, 656, 188};
  if (CClsScreenHost* host = CClsScreenHost::Get()) {
    const RECT scaled = host->GetWindowManager().ScaleRect(rect);
    const bool differs = scaled.left != rect.left || scaled.top != rect.top || scaled.right != rect.right ||
                         scaled.bottom != rect.bottom;
    rect = scaled;
    // When scaling changed the rectangle, the grid is made 4 pixels narrower than the scaled
    // width.
    if (differs) rect.right -= 4;
  }
  // Nine rows are two heading rows and seven days; thirteen columns are the day name and four
  // points of three cells.
  m_grid->SetRowCount(9);
  m_grid->SetColumnCount(13);
  m_grid->SetFixedRowCount(2);
  m_grid->SetFixedColumnCount(1);
  m_grid->Create(rect, this, kGridId);
  m_grid->SetEditable(TRUE);
  m_grid->SetColumnResize(FALSE);
  m_grid->m_bCopyMode = TRUE;
  m_grid->m_nTableId = kTableId;
  // The groups start at the check columns and are three wide, so that a point's cells are copied
  // as a unit.
  m_grid->SetColumnGroups({1, 4, 7, 10}, 3);
  m_grid->SetColumnWidth(0, Scaled(100));
  for (int k = 0; k < 4; ++k) {
    m_grid->SetColumnWidth(1 + 3 * k, Scaled(30));
    m_grid->SetColumnWidth(2 + 3 * k, Scaled(45));
    m_grid->SetColumnWidth(3 + 3 * k, Scaled(60));
  }
  // A heading row gets two extra pixels when the scaled height is not the design height of 19.
  const int header = Scaled(19) + (Scaled(19) != 19 ? 2 : 0);
  m_grid->SetRowHeight(0, header);
  m_grid->SetRowHeight(1, header);
  for (int r = 2; r < 9; ++r) m_grid->SetRowHeight(r, Scaled(19));
  struct Merge {
    int r1, c1, r2, c2;
    UINT text;
  };
  // Corner cells (row, column, row, column) and the text number of each heading. The first three
  // span both heading rows; columns 7 to 12 have a common heading in row 0 over two separate ones
  // in row 1.
  constexpr Merge kHeaders[] = {{0, 0, 1, 0, 10358},  {0, 1, 1, 3, 10359},  {0, 4, 1, 6, 10360},
                                {0, 7, 0, 12, 10361}, {1, 7, 1, 9, 10362}, {1, 10, 1, 12, 10363}};
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  for (const Merge& m : kHeaders) {
    m_grid->MergeCells(m.r1, m.c1, m.r2, m.c2);
    m_grid->SetItemText(m.r1, m.c1, AppText(m.text));
    m_grid->SetItemFormat(m.r1, m.c1, kCentred);
  }
  for (int d = 0; d < kServiceDays; ++d) {
    m_grid->SetItemText(2 + d, 0, AppText(10364 + d));
    m_grid->SetItemFormat(2 + d, 0, kCentred);
  }
  // Without a table the day rows keep their names but get no check or time cells.
  for (int d = 0; d < kServiceDays && m_table; ++d) {
    for (int k = 0; k < 4; ++k) {
      const SSwitchTime& t = m_table->points[k][d];
      const int row = 2 + d;
      m_grid->SetCellType(row, 1 + 3 * k, &CGridCellCheck::CreateObject);
      if (auto* check = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, 1 + 3 * k))) check->SetCheck(t.set ? 1 : 0);
      // Hour 12 already belongs to the second half of the day and hour 0 to the first, the same
      // split that OnOK uses.
      m_grid->SetItemText(row, 2 + 3 * k, AppText(t.hour >= 12 ? 10346 : 10345));
      m_grid->SetCellType(row, 3 + 3 * k, &CGridCellDateTime::CreateObject);
      if (auto* time = dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, 3 + 3 * k))) {
        time->SetStyle(DTS_TIMEFORMAT);
        time->SetTime(TimeOfDay(t.hour, t.minute));
      }
      // Has to come last for the point: it reads the check and the half-day text set above and
      // greys the time cell, which must have its final type by then.
      ApplyPointState(d, k);
    }
  }
  SetWindowText(AppText(10354));
  if (CWnd* w = GetDlgItem(IDOK)) w->SetWindowText(AppText(10355));
  if (CWnd* w = GetDlgItem(IDCANCEL)) w->SetWindowText(AppText(10356));
  if (CWnd* w = GetDlgItem(9)) w->SetWindowText(AppText(10357));
  if (CClsAppServices* app = CClsAppServices::Get()) {
    LOGFONT lf = app->GetTextTable().GetMainFont();
    // Kept in a member because a window uses the font it is given without owning it; the font must
    // live as long as the controls show it.
    m_font = std::make_unique<CFont>();
    if (m_font->CreateFontIndirect(&lf)) {
      SetFont(m_font.get(), TRUE);
      for (int id : {IDOK, IDCANCEL, 9})
        if (CWnd* w = GetDlgItem(id)) w->SetFont(m_font.get(), TRUE);
      m_grid->SetFont(m_font.get());
    }
  }
  m_grid->SetFocus();
  m_grid->Invalidate();
  // FALSE tells the dialog manager that the focus has been set here, so it does not move it to the
  // first control.
  return FALSE;
}

// Turns the half-day cell into a two-entry list when the point is set and into plain text when it
// is not, and makes it and the time cell editable or grey and read-only to match. The values stay
// in place, so checking a point again brings back its former time.
void CDlgSysTimeService::ApplyPointState(int day, int point) {
  const int row = 2 + day;
  const int half = 2 + 3 * point;
  const int time = 3 + 3 * point;
  auto* check = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, 1 + 3 * point));
  const bool set = check && check->GetCheck() != 0;
  // Read before the cell type changes and put back afterwards, so that the choice does not depend
  // on what the new cell starts with.
  const std::string halfText = m_grid->GetItemText(row, half);
  if (set) {
    m_grid->SetCellType(row, half, &CGridCellCombo::CreateObject);
    if (auto* combo = dynamic_cast<CGridCellCombo*>(m_grid->GetCell(row, half))) {
      combo->SetOptions({AppText(10345), AppText(10346)});
      combo->SetStyle(CBS_DROPDOWNLIST);
    }
  } else {
    m_grid->SetCellType(row, half, &CGridCell::CreateObject);
  }
  m_grid->SetItemText(row, half, halfText);
  for (int col : {half, time}) {
    const UINT state = m_grid->GetItemState(row, col);
    // Just the read-only bit is changed; the other state bits of the cell are kept.
    m_grid->SetItemState(row, col, set ? (state & ~GVIS_READONLY) : (state | GVIS_READONLY));
    m_grid->SetItemFgColour(row, col, set ? CLR_DEFAULT : kGrey);
  }
  m_grid->RedrawCell(row, half);
  m_grid->RedrawCell(row, time);
}

void CDlgSysTimeService::OnGridEndEdit(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // Edits in half-day and time cells need no follow-up. Column 7 gives point (7 - 1) / 3 = 2.
  if (nm->iRow >= 2 && nm->iRow < 2 + kServiceDays && nm->iColumn >= 1 && (nm->iColumn - 1) % 3 == 0)
    ApplyPointState(nm->iRow - 2, (nm->iColumn - 1) / 3);
  *result = 0;
}

// Tab out of the grid goes on to the OK button, and the backward step below goes to the help
// button.
void CDlgSysTimeService::OnGridTabNext(NMHDR*, LRESULT* result) {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetFocus();
  *result = 1;
}

void CDlgSysTimeService::OnGridTabPrev(NMHDR*, LRESULT* result) {
  if (CWnd* help = GetDlgItem(9)) help->SetFocus();
  *result = 1;
}

void CDlgSysTimeService::OnGridRowPasted(NMHDR*, LRESULT* result) {
  // The pasted points' half-day and time cells follow the check state that came with them.
  std::vector<int> rows, cols;
  // The two lists run in parallel, one entry per marked cell. Acting on the check cells alone
  // handles a point once, not three times.
  m_grid->GetMarkedCells(rows, cols);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] >= 2 && rows[i] < 2 + kServiceDays && IsCheckColumn(cols[i])) ApplyPointState(rows[i] - 2, (cols[i] - 1) / 3);
  }
  m_grid->Invalidate();
  *result = 0;
}

void CDlgSysTimeService::OnGridInvalidInput(NMHDR* header, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // Copied before the message box runs, because the notification's data belongs to the sender and
  // need not outlast the modal loop.
  const int row = nm->iRow;
  const int col = nm->iColumn;
  *result = 0;
  std::string text;
  if (CClsAppServices* app = CClsAppServices::Get()) {
    const CClsTextTable& texts = app->GetTextTable();
    text = texts.JoinTexts(10257, 10258, "\n") + "\n\n" + texts.JoinTexts(10259, 10260, "\n");
  }
  // The dialog may be destroyed while the box is open. The handle is kept in a local so that the
  // test after DoModal compares pointers without touching a member of a dead object.
  const HWND self = m_hWnd;
  CDlgMessageDialog box(this);
  box.SetStyle(CDlgMessageDialog::kIconExclamation, 0, 0);
  box.SetText(text);
  box.SetCodedText(kInvalidInputCode);
  box.DoModal();
  if (CWnd::FromHandle(self) != this) return;
  // Leads the user back to the cell whose input was refused; a negative row or column means there
  // is no cell to select.
  if (row >= 0 && col >= 0) m_grid->SelectCellAndFocus(row, col);
}

void CDlgSysTimeService::ClearCopyMark() {
  // The grid object exists from the constructor on but its window only from OnInitDialog, and an
  // activation message can arrive outside that time, hence the test of the handle.
  if (m_grid->m_hWnd && m_grid->m_nCopyState == 2) m_grid->ClearCopyMark();
}

// Runs on losing the activation as well as on gaining it, so a copy mark does not survive a switch
// to another window.
LRESULT CDlgSysTimeService::OnActivate(WPARAM, LPARAM) {
  const LRESULT result = Default();
  ClearCopyMark();
  return result;
}

// F1 is caught here because key messages for the child controls pass through the dialog first; it
// works wherever the focus is. TRUE keeps the key from being dispatched further.
BOOL CDlgSysTimeService::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

void CDlgSysTimeService::OnHelpButton() {
  ClearCopyMark();
  if (CClsScreenHost* host = CClsScreenHost::Get()) host->ShowHelp(kHelpId);
}

// Writes the cells straight into the caller's table, then closes. With no table it just closes.
void CDlgSysTimeService::OnOK() {
  if (m_table) {
    const std::string before = AppText(10345);
    for (int d = 0; d < kServiceDays; ++d) {
      const int row = 2 + d;
      for (int k = 0; k < 4; ++k) {
        auto* check = dynamic_cast<CGridCellCheck*>(m_grid->GetCell(row, 1 + 3 * k));
        auto* time = dynamic_cast<CGridCellDateTime*>(m_grid->GetCell(row, 3 + 3 * k));
        SSwitchTime& out = m_table->points[k][d];
        out.set = check && check->GetCheck() != 0 ? 1 : 0;
        // Without a time cell the stored hour and minute stay, though the check state has already
        // been taken over.
        if (!time) continue;
        int hour = time->GetTime().wHour;
        const bool beforeNoon = m_grid->GetItemText(row, 2 + 3 * k) == before;
        // The half-day text decides and the hour is shifted to fit it: 14:30 with the first half
        // chosen becomes 2:30, 2:30 with the second becomes 14:30, and 12:15 with the first
        // becomes 0:15. Hours that already agree are left alone.
        if (!beforeNoon && hour < 12) hour += 12;
        if (beforeNoon && hour >= 12) hour -= 12;
        // The time is kept whether or not the point is set.
        out.hour = hour;
        out.minute = time->GetTime().wMinute;
      }
    }
  }
  EndDialog(IDOK);
}
