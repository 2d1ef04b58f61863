// The program list dialog.
#include "console/shell/DlgProgramList.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/ui/UiPlatform.h"

namespace {

// Shows the program list in an upper grid, copies the rows that match a keyword into a lower one,
// and opens the selected program's screen through a hook. FillList exports the items and filters
// them into the upper grid; OnSearch reads that grid's texts, and OnJump finds the item again by
// its texts. Both grids share one selection, m_selectedGrid and m_selectedRow, which SelectRow
// sets and FillList clears. Row 0 of each grid is the header, so items start at row 1 and a
// selected row of 0 means none. The window is created once, then shown and hidden.
constexpr std::pair<int, UINT> kControlTexts[] = {
    {0, TextNo(11962)},
    {CDlgProgramList::kAllLabel, TextNo(11963)},
    {CDlgProgramList::kSearchGroup, TextNo(11967)},
    {CDlgProgramList::kKeywordLabel, TextNo(11964)},
    {CDlgProgramList::kSearch, TextNo(11970)},
    {CDlgProgramList::kHitLabel, TextNo(11965)},
    {CDlgProgramList::kJump, TextNo(11968)},
    {CDlgProgramList::kClose, TextNo(11969)},
    {CDlgProgramList::kHelp, TextNo(11971)},
};

int Scale(int length) {
  const CClsAppServices* app = CClsAppServices::Get();
  return app ? app->Scale(length) : UiScale(length);
}

// A height in dialog units, in pixels of the dialog's font.
int DialogHeight(const CDialog& dialog, int units) {
  RECT r{0, 0, 0, units};
  dialog.MapDialogRect(&r);
  return r.bottom;
}

// Works byte by byte; the cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// The grid entries cover an id range, so each handler serves both grids and tells them apart by
// the id it receives.
BEGIN_MESSAGE_MAP(CDlgProgramList, CDialog)
  ON_BN_CLICKED(CDlgProgramList::kSearch, &CDlgProgramList::OnSearch)
  ON_BN_CLICKED(CDlgProgramList::kJump, &CDlgProgramList::OnJump)
  ON_BN_CLICKED(CDlgProgramList::kClose, &CDlgProgramList::OnCloseButton)
  ON_BN_CLICKED(CDlgProgramList::kHelp, &CDlgProgramList::OnHelpButton)
  ON_EN_CHANGE(CDlgProgramList::kKeyword, &CDlgProgramList::OnKeywordChange)
  ON_NOTIFY_RANGE(GVN_SELCHANGED, CDlgProgramList::kAllGrid, CDlgProgramList::kHitGrid,
                  &CDlgProgramList::OnGridSelChanged)
  ON_NOTIFY_RANGE(NM_DBLCLK, CDlgProgramList::kAllGrid, CDlgProgramList::kHitGrid, &CDlgProgramList::OnGridDblClk)
  ON_NOTIFY_RANGE(GVN_TABNEXT, CDlgProgramList::kAllGrid, CDlgProgramList::kHitGrid,
                  &CDlgProgramList::OnGridTabNext)
  ON_NOTIFY_RANGE(GVN_TABPREV, CDlgProgramList::kAllGrid, CDlgProgramList::kHitGrid,
                  &CDlgProgramList::OnGridTabPrev)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CDlgProgramList::OnReloadTexts)
  ON_MESSAGE(WM_ACTIVATE, &CDlgProgramList::OnActivateMessage)
END_MESSAGE_MAP()

CDlgProgramList::CDlgProgramList(CClsProgramList& list, const CClsScreenCustomize* customize,
                                 SProgramListHooks hooks, CWnd* parent)
    : CDialog(kTemplateId, parent), m_list(list), m_customize(customize), m_hooks(std::move(hooks)) {}

// Destroys the window while the grids, the keyword field and the font still exist; the base
// destructor runs only after these members are gone.
CDlgProgramList::~CDlgProgramList() {
  if (m_hWnd != 0) DestroyWindow();
}

BOOL CDlgProgramList::CreateHidden(CWnd* parent) { return Create(kTemplateId, parent); }

// Any other id, including the 0 that means no selection, gives nullptr, and SelectRow and OnJump
// then do nothing.
CGridCtrlEx* CDlgProgramList::GetGrid(int gridId) {
  return gridId == kAllGrid ? &m_allGrid : gridId == kHitGrid ? &m_hitGrid : nullptr;
}

BOOL CDlgProgramList::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CClsTextTable* texts = AppTexts()) {
    m_font = std::make_unique<CFont>();
    const LOGFONT lf = texts->GetMainFont();
    m_font->CreateFontIndirect(&lf);
  }
  m_keyword.SubclassDlgItem(kKeyword, this);
  m_keyword.SetMask(0);
  m_keyword.LimitText(256);
  // The grids are created before the font loop so that they get the font as children, and before
  // LoadTexts and FillList, which write the header and the rows.
  SetUpGrid(m_allGrid, kAllFrame, kAllGrid);
  SetUpGrid(m_hitGrid, kHitFrame, kHitGrid);
  if (m_font) {
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get());
  }
  LoadTexts();
  FillList();
  ResetSearch();
  return TRUE;
}

void CDlgProgramList::SetUpGrid(CGridCtrlEx& grid, int frameId, int gridId) {
  // Used only when the template has no such frame control.
  RECT rect{7, 18, 293, 138};
  if (CWnd* frame = GetDlgItem(frameId)) {
    frame->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  // The frame is laid out to hold the header, twelve item rows and the border at the design
  // scale; the grid takes its place, so that it stays inside the dialog at every display scale.
  grid.Create(rect, this, static_cast<UINT>(gridId));
  grid.SetEditable(FALSE);
  grid.SetListMode(TRUE);
  grid.SetSingleRowSelection(TRUE);
  grid.SetEnterAsDoubleClick(TRUE);
  grid.SetColumnCount(2);
  grid.SetFixedRowCount(1);
  grid.SetRowCount(1);
  // Rows of the design height, never lower than the text of the display's font.
  m_headerHeight = std::max(Scale(17), DialogHeight(*this, 9));
  // With a font whose vertical dialog base unit is 16 pixels, 10 units are 20 pixels, which wins
  // over a design height of 19 at scale 1.
  m_rowHeight = std::max(Scale(19), DialogHeight(*this, 10));
  grid.SetRowHeight(0, m_headerHeight);
  grid.SetDefCellHeight(m_rowHeight);
  const int width = rect.right - rect.left;
  // The title column fills what the number column, the vertical scroll bar and the border leave,
  // so that no horizontal scroll bar appears at any display scale.
  const int numberWidth = Scale(90);
  grid.SetColumnWidth(0, numberWidth);
  // At scale 1, a grid 400 wide with a scroll bar of 17 leaves 400 - 90 - 17 - 5 = 288. The lower
  // bound of 1 keeps the width positive in a very narrow grid.
  grid.SetColumnWidth(1, std::max(1, width - numberWidth - GetSystemMetrics(SM_CXVSCROLL) - Scale(5)));
  grid.SetItemFormat(0, 0, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  grid.SetItemFormat(0, 1, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  grid.SetSelectedBkColor(kSelectedColour);
}

void CDlgProgramList::LoadTexts() {
  CClsTextTable* texts = AppTexts();
  if (texts == nullptr) return;
  for (const auto& [id, number] : kControlTexts) {
    CWnd* target = id == 0 ? this : GetDlgItem(id);
    if (target != nullptr) target->SetWindowText(texts->GetText(number));
  }
  for (CGridCtrlEx* grid : {&m_allGrid, &m_hitGrid}) {
    // A grid without a window has no header row to label yet.
    if (grid->m_hWnd == 0) continue;
    grid->SetItemText(0, 0, texts->GetText(TextNo(11972)));
    grid->SetItemText(0, 1, texts->GetText(TextNo(11973)));
  }
}

// Keeps row 0, so the column titles survive and the row count minus one is the number of entries.
void CDlgProgramList::ResetGrid(CGridCtrlEx& grid) {
  if (grid.m_hWnd != 0) grid.SetRowCount(1);
}

// The old row count is the index of the new row, because the header is counted too. The row gets
// an explicit background colour, which MarkRow later changes to show the selection.
void CDlgProgramList::AppendRow(CGridCtrlEx& grid, const std::string& number, const std::string& title) {
  const int row = grid.GetRowCount();
  grid.SetRowCount(row + 1);
  grid.SetRowHeight(row, m_rowHeight);
  grid.SetItemText(row, 0, number);
  grid.SetItemText(row, 1, title);
  grid.SetItemFormat(row, 0, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  grid.SetItemFormat(row, 1, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  grid.SetItemBkColour(row, 0, kRowColour);
  grid.SetItemBkColour(row, 1, kRowColour);
}

// Rebuilds the upper grid and empties the lower one, whose rows were copies of the old list.
// m_items keeps the filtered entries as well, so a grid row is not an index into it; that is why
// OnJump compares texts.
void CDlgProgramList::FillList() {
  ResetGrid(m_allGrid);
  ResetGrid(m_hitGrid);
  m_items.clear();
  m_list.Export(m_items);
  const CClsAppServices* app = CClsAppServices::Get();
  // Without application services the mode counts as 2, which filters nothing below.
  const int mode = app ? app->GetMode() : 2;
  for (const SProgramListItem& item : m_items) {
    if (item.screenId == 101 && (mode == 3 || mode == 4)) continue;
    // The customization is asked under the screen number plus 1000, so screen 101 is looked up as
    // 1101. Without a customization object no entry is dropped here.
    if (m_customize != nullptr && m_customize->IsShown(0, item.screenId + 1000, 0) == 0) continue;
    AppendRow(m_allGrid, item.numberText, item.titleText);
  }
  // The remembered row numbers belong to the old contents and could point at other programs now.
  m_selectedGrid = m_selectedRow = m_allRow = m_hitRow = 0;
  m_allGrid.Invalidate();
  m_hitGrid.Invalidate();
}

// The list is rebuilt even while the dialog has no window; the grids are filled in OnInitDialog or
// by the next Show.
void CDlgProgramList::RebuildList() {
  m_list.Build();
  if (m_hWnd != 0) FillList();
}

void CDlgProgramList::ShowHitCount(int hits) {
  if (CWnd* count = GetDlgItem(kHitCount)) {
    CClsTextTable* texts = AppTexts();
    count->SetWindowText(texts ? texts->FormatText(TextNo(11966), hits) : std::to_string(hits));
  }
}

// Expects FillList to have run before: with the selection cleared Jump must be off, and the count
// is read from the emptied lower grid.
void CDlgProgramList::ResetSearch() {
  m_keyword.SetWindowText("");
  if (CWnd* w = GetDlgItem(kSearch)) w->EnableWindow(FALSE);
  if (CWnd* w = GetDlgItem(kJump)) w->EnableWindow(FALSE);
  ShowHitCount(m_hitGrid.m_hWnd != 0 ? m_hitGrid.GetRowCount() - 1 : 0);
}

void CDlgProgramList::Show(BOOL show) {
  if (m_hWnd == 0) return;
  if (!show) {
    ShowWindow(SW_HIDE);
    return;
  }
  // Each opening starts from a fresh list, so an earlier search and selection are dropped.
  FillList();
  ResetSearch();
  ShowWindow(SW_SHOW);
  Focus(kKeyword);
}

void CDlgProgramList::Focus(int id) {
  if (CWnd* w = GetDlgItem(id)) GotoDlgCtrl(w);
}

// Typing makes Search the default button; an emptied field disables it but leaves the default as
// it is.
void CDlgProgramList::OnKeywordChange() {
  const bool any = !m_keyword.GetWindowTextString().empty();
  if (CWnd* search = GetDlgItem(kSearch)) search->EnableWindow(any ? TRUE : FALSE);
  if (any) SetDefID(static_cast<UINT>(kSearch));
}

void CDlgProgramList::OnSearch() {
  const std::string keyword = Lower(m_keyword.GetWindowTextString());
  // Enter in the keyword field comes here through OnOK even while the Search button is disabled.
  if (keyword.empty()) return;
  BeginWaitCursor();
  ResetGrid(m_hitGrid);
  m_hitRow = 0;
  ShowHitCount(0);
  for (int row = 1; row < m_allGrid.GetRowCount(); ++row) {
    const std::string number = m_allGrid.GetItemText(row, 0);
    const std::string title = m_allGrid.GetItemText(row, 1);
    // A match anywhere in the number or the title counts, whatever the case: "12" finds number 112
    // as well as a title containing "12".
    if (Lower(number).find(keyword) != std::string::npos || Lower(title).find(keyword) != std::string::npos)
      AppendRow(m_hitGrid, number, title);
  }
  const int hits = m_hitGrid.GetRowCount() - 1;
  ShowHitCount(hits);
  if (hits > 0) {
    // The first hit becomes the selection, but m_allRow keeps the upper row. If row 5 was selected
    // above, a later search without hits returns to row 5.
    SelectRow(kHitGrid, 1);
  } else {
    // Jump stays only for an upper row that still carries the selection.
    const bool upper = m_allRow > 0 && m_allRow < m_allGrid.GetRowCount();
    if (CWnd* jump = GetDlgItem(kJump)) jump->EnableWindow(upper ? TRUE : FALSE);
    if (upper) {
      SelectRow(kAllGrid, m_allRow);
    } else {
      m_selectedGrid = m_selectedRow = 0;
    }
  }
  m_hitGrid.Invalidate();
  EndWaitCursor();
}

// Repaints the rows of both grids, not just the given one, so that selecting in one grid removes
// the mark from the other.
void CDlgProgramList::MarkRow(int gridId, int row) {
  for (CGridCtrlEx* grid : {&m_allGrid, &m_hitGrid}) {
    for (int r = 1; r < grid->GetRowCount(); ++r) {
      const COLORREF colour = (grid == GetGrid(gridId) && r == row) ? kSelectedColour : kRowColour;
      grid->SetItemBkColour(r, 0, colour);
      grid->SetItemBkColour(r, 1, colour);
    }
    grid->Invalidate();
  }
}

void CDlgProgramList::SelectRow(int gridId, int row) {
  CGridCtrlEx* grid = GetGrid(gridId);
  if (grid == nullptr || row < 1 || row >= grid->GetRowCount()) return;
  // Stored before the grid calls below: if they report a selection change, OnGridSelChanged finds
  // this row already selected and returns instead of coming back here.
  m_selectedGrid = gridId;
  m_selectedRow = row;
  (gridId == kAllGrid ? m_allRow : m_hitRow) = row;
  grid->SetFocusCell(row, 0);
  grid->SetSelectedRange(row, 0, row, 1);
  MarkRow(gridId, row);
  if (CWnd* jump = GetDlgItem(kJump)) jump->EnableWindow(TRUE);
}

void CDlgProgramList::OnGridSelChanged(UINT id, NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  auto* view = reinterpret_cast<NM_GRIDVIEW*>(header);
  if (view == nullptr || view->iRow < 1) return;
  if (static_cast<int>(id) == m_selectedGrid && view->iRow == m_selectedRow) return;
  SelectRow(static_cast<int>(id), view->iRow);
}

// Also reached with Enter on a row, since SetUpGrid has the grid treat Enter as a double click.
// Header clicks are ignored.
void CDlgProgramList::OnGridDblClk(UINT id, NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  auto* view = reinterpret_cast<NM_GRIDVIEW*>(header);
  if (view == nullptr || view->iRow < 1) return;
  if (static_cast<int>(id) == kHitGrid && m_hitGrid.GetRowCount() <= 1) return;
  SelectRow(static_cast<int>(id), view->iRow);
  OnJump();
}

// Refuses to open a screen while another dialog is open or a transfer is running; the selection
// stays, so the user can try again.
void CDlgProgramList::OnJump() {
  const CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr && app->GetOpenDialogCount() > 0) return;
  if (m_hooks.transferBusy && m_hooks.transferBusy()) return;
  CGridCtrlEx* grid = GetGrid(m_selectedGrid);
  if (grid == nullptr || m_selectedRow < 1 || m_selectedRow >= grid->GetRowCount()) return;
  const std::string number = grid->GetItemText(m_selectedRow, 0);
  const std::string title = grid->GetItemText(m_selectedRow, 1);
  // Copied because the hook may lead to a refill of the list, which clears the members.
  const int gridId = m_selectedGrid;
  const int row = m_selectedRow;
  // The first item with the same number and title is opened.
  for (const SProgramListItem& item : m_items) {
    if (item.numberText != number || item.titleText != title) continue;
    if (m_hooks.openScreen) m_hooks.openScreen(item.screenId, item.controlId);
    break;
  }
  // The window may be gone after the hook; SelectRow itself checks that the row still exists.
  if (m_hWnd != 0) SelectRow(gridId, row);
}

void CDlgProgramList::OnGridTabNext(UINT id, NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (static_cast<int>(id) == kAllGrid) {
    Focus(kKeyword);
  } else {
    CWnd* jump = GetDlgItem(kJump);
    // A disabled button cannot take the focus, so without a selection to jump to the focus goes on
    // to Close.
    Focus(jump != nullptr && jump->IsWindowEnabled() ? kJump : kClose);
  }
}

void CDlgProgramList::OnGridTabPrev(UINT id, NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (static_cast<int>(id) == kAllGrid) {
    Focus(kHelp);
  } else {
    CWnd* search = GetDlgItem(kSearch);
    // Search is disabled while the keyword is empty; the keyword field takes the focus instead.
    Focus(search != nullptr && search->IsWindowEnabled() ? kSearch : kKeyword);
  }
}

// Starts over as Show does, so a search made in the old language and its hits are dropped.
LRESULT CDlgProgramList::OnReloadTexts(WPARAM, LPARAM) {
  LoadTexts();
  FillList();
  ResetSearch();
  ShowHitCount(0);
  if (m_font) {
    for (CWnd* child : GetChildren()) child->SetFont(m_font.get());
  }
  Invalidate();
  return 0;
}

LRESULT CDlgProgramList::OnActivateMessage(WPARAM wParam, LPARAM) {
  // Only the low word holds the activation state; the high word tells whether the window is
  // minimized.
  if (LOWORD(wParam) != WA_INACTIVE) {
    if (CClsAppServices* app = CClsAppServices::Get()) app->SetHelpId(kHelpId);
    if (m_selectedGrid != 0) MarkRow(m_selectedGrid, m_selectedRow);
  }
  return 0;
}

// Replaces the base handling, which would end the dialog. Focus anywhere but on Help, Jump or
// Close leads to a search.
void CDlgProgramList::OnOK() {
  // Enter runs the control that has the focus.
  CWnd* focus = CWnd::GetFocus();
  // The null test matters: with no focus window and a missing control, two null pointers would
  // compare equal.
  auto is = [&](int id) { CWnd* w = GetDlgItem(id); return w != nullptr && focus == w; };
  if (is(kHelp)) {
    OnHelpButton();
  } else if (is(kJump)) {
    OnJump();
  } else if (is(kClose)) {
    OnCloseButton();
  } else {
    OnSearch();
  }
}

// Escape only hides the window, which stays alive for the next Show.
void CDlgProgramList::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgProgramList::OnCloseButton() { ShowWindow(SW_HIDE); }

void CDlgProgramList::OnHelpButton() {
  if (m_hooks.showHelp) m_hooks.showHelp(kHelpId);
}

BOOL CDlgProgramList::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
