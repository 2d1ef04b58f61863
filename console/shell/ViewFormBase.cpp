// The settings view base: the placeholder's one job, and the common life of every screen run
// from its declaration.
#include "console/shell/ViewFormBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/TransparentStatic.h"
#include "console/core/CsvString.h"
#include "console/shell/AppModel.h"
#include "console/shell/ButtonKeys.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsModalStack.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/DlgCopyTo.h"
#include "console/shell/JackLabels.h"
#include "console/shell/JackTable.h"
#include "console/shell/ScreenLayout.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ScreenTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"

// Runs a settings screen from the declaration GetScreenSpec returns; without one the view only
// asks its frame to build the pending screen in its place. Create builds the controls, then
// OnInitialUpdate loads the items into m_items, keeps a copy in m_loaded and fills the controls.
// From then on edits travel from the controls to m_items through CollectControls and back through
// FillControls, and IsChanged compares the two buffers. OK, Apply and Cancel collect first, and a
// save passes the checks, a refresh and a confirmation before SaveItems writes. Closing goes
// through a timer to the document, and OnDestroy signs the screen off. Dialogs run their own
// message loops, so code after one first makes sure the view still exists.
IMPLEMENT_DYNCREATE(CViewFormBase, CFormView)

BEGIN_MESSAGE_MAP(CViewFormBase, CFormView)
  ON_COMMAND(IDC_SCREEN_OK, &CViewFormBase::OnButtonOk)
  ON_COMMAND(IDC_SCREEN_APPLY, &CViewFormBase::OnButtonApply)
  ON_COMMAND(IDC_SCREEN_CANCEL, &CViewFormBase::OnButtonCancel)
  ON_COMMAND(IDC_SCREEN_HELP, &CViewFormBase::OnButtonHelp)
  ON_MESSAGE(WM_SCREEN_COMMIT, &CViewFormBase::OnScreenCommit)
  ON_MESSAGE(WM_SCREEN_QUERYCHANGED, &CViewFormBase::OnScreenQueryChanged)
  ON_MESSAGE(WM_SCREEN_CLOSEREQUEST, &CViewFormBase::OnScreenCloseRequest)
  ON_MESSAGE(WM_SCREEN_ACTIVATE, &CViewFormBase::OnScreenActivate)
  ON_MESSAGE(WM_SCREEN_ITEMCHANGED, &CViewFormBase::OnScreenItemChanged)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CViewFormBase::OnScreenReloadTexts)
  ON_MESSAGE(WM_BUTTON_SETFOCUS, &CViewFormBase::OnButtonSetFocus)
  ON_MESSAGE(WM_TAB_SETFOCUS, &CViewFormBase::OnTabSetFocus)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

CClsScreenHost* Host() { return CClsScreenHost::Get(); }

// Without a host the length is returned unscaled, so a screen can still be laid out when no window
// manager is there.
int Scaled(int length) {
  CClsScreenHost* host = Host();
  return host ? host->GetWindowManager().Scale(length) : length;
}

// Bytes one value of the field takes in its item, which CheckBindings needs to find the end of the
// last value. Digits take four bytes each, so a Digits field of width 4 covers 16 bytes; the text
// codecs take their width as it is.
int FieldBytes(const SScreenField& f) {
  switch (f.codec) {
    case EFieldCodec::Text:
    case EFieldCodec::Padded:
    case EFieldCodec::DialString:
      return f.width;
    case EFieldCodec::Digits:
      return 4 * f.width;
    case EFieldCodec::PairChoice:
      return 8;
    default:
      return 4;
  }
}

// A grid is a child window too, so GetDlgItem finds it like a template control. CheckBindings uses
// this to catch a field that names a grid but gives no column.
bool IsGridControl(const SScreenSpec& spec, int control) {
  return std::any_of(spec.grids.begin(), spec.grids.end(), [&](const SGridSpec& g) { return g.control == control; });
}

}  // namespace

// The binder gets a function instead of a list of grids because m_grids is still empty here: each
// lookup goes to GetGrid at the time it is made, after CreateGrids has run.
CViewFormBase::CViewFormBase() : CFormView(141), m_binder(*this, [this](int id) { return GetGrid(id); }) {}

CViewFormBase::CViewFormBase(UINT templateId)
    : CFormView(templateId), m_binder(*this, [this](int id) { return GetGrid(id); }) {}

CViewFormBase::~CViewFormBase() = default;

// The view starts hidden, whatever the caller's style says. LoadItems shows it once its controls
// hold the loaded values, so half-filled controls are not seen.
BOOL CViewFormBase::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_VISIBLE | 0x8000u);
  return CFormView::PreCreateWindow(cs);
}

// BuildScreen attaches the same four members when they have no window yet, so its m_hWnd tests
// have to stay: a control must not be subclassed twice.
void CViewFormBase::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_SCREEN_APPLY, m_apply);
  DDX_Control(dx, IDC_SCREEN_OK, m_ok);
  DDX_Control(dx, IDC_SCREEN_CANCEL, m_cancel);
  DDX_Control(dx, IDC_SCREEN_HELP, m_help);
}

BOOL CViewFormBase::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                           UINT id, void* context) {
  if (!CFormView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  // Taken before BuildScreen moves and adds controls. OnSize uses it as the lower bound of the
  // scroll range.
  m_templateSize = GetTotalSize();
  BuildScreen();
  return TRUE;
}

// What the class library's views do in WM_CREATE: the buttons' icons, then (screens only) the
// pending control, the grids and the model variants. The template's controls exist only now.
void CViewFormBase::BuildScreen() {
  // Both tests are needed: a template may lack one of the buttons, and a button that already has
  // its window must not be attached again.
  if (GetDlgItem(IDC_SCREEN_OK) && !m_ok.m_hWnd) m_ok.SubclassDlgItem(IDC_SCREEN_OK, this);
  if (GetDlgItem(IDC_SCREEN_CANCEL) && !m_cancel.m_hWnd) m_cancel.SubclassDlgItem(IDC_SCREEN_CANCEL, this);
  if (GetDlgItem(IDC_SCREEN_APPLY) && !m_apply.m_hWnd) m_apply.SubclassDlgItem(IDC_SCREEN_APPLY, this);
  if (GetDlgItem(IDC_SCREEN_HELP) && !m_help.m_hWnd) m_help.SubclassDlgItem(IDC_SCREEN_HELP, this);
  if (m_ok.m_hWnd) m_ok.SetIcon(137, 0);
  if (m_cancel.m_hWnd) m_cancel.SetIcon(138, 0);
  if (m_apply.m_hWnd) m_apply.SetIcon(270, 0);
  if (m_help.m_hWnd) m_help.SetIcon(139, 0);

  // The placeholder stops here with its icons set: it has no grids, no fields in the binder and no
  // layout.
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  // Kept until LoadItems, which moves the focus to this control once the screen is filled.
  if (CClsScreenHost* host = Host()) m_pendingControlId = host->GetScreenManager().GetPendingControlId();
  m_binder.SetFields(spec->fields);
  // The order matters from here on. PlaceGridFrames reads the grids' windows and the layout rules
  // find their controls by id, so the grids must exist first; the tab strip comes last because it
  // is set on the place its grid ends up with.
  CreateGrids();
  PlacePicture(spec->picture);
  PlaceGridFrames();
  ApplyLayout(*this, spec->layout, spec->rowGroups, AppModel(), AppPbxType(), Scaled);
  if (spec->tabControl != 0 && GetDlgItem(spec->tabControl)) {
    // The strip tells the view when it takes the keyboard; it stands just above the grids,
    // whose places are layout lengths.
    auto tabs = std::make_unique<CTabCtrlEx>();
    // If the subclassing fails the object is dropped and m_tabs stays null. The strip itself still
    // works, since the other methods reach it through GetDlgItem; only OnTabSetFocus then has
    // nothing to react to.
    if (tabs->SubclassDlgItem(static_cast<UINT>(spec->tabControl), this)) m_tabs = std::move(tabs);
    // Only the first grid sets the strip's place, so the grids of the other tabs should share its
    // top edge.
    if (!spec->grids.empty()) PlaceTabStripOverGrid(spec->tabControl, spec->grids.front().control);
    ApplyTabTexts();
    // CreateGrids makes each grid visible. This call hides those of the other tabs, and it follows
    // ApplyTabTexts because the strip has to have its tabs before one can be selected.
    SelectTab(0);
  }
  for (const SScreenField& f : spec->fields) {
    // A negative column marks a field on a plain control. Fields in grid columns get their limits
    // and masks in CreateGrids.
    auto* edit = f.column < 0 ? dynamic_cast<CEdit*>(GetDlgItem(f.control)) : nullptr;
    if (!edit) continue;
    // When two fields name the same edit, the second finds the masked edit already in place and
    // does not subclass it again.
    if (f.editMask != 0 && !dynamic_cast<CEditCtrlEx*>(edit)) {
      // The mask goes on before the limit, as the masked edit wants it.
      auto masked = std::make_unique<CEditCtrlEx>();
      if (masked->SubclassDlgItem(static_cast<UINT>(f.control), this)) {
        masked->SetMask(f.editMask);
        edit = masked.get();
        m_maskedEdits.push_back(std::move(masked));
      }
    }
    // An explicit editLimit wins. Otherwise text and digit fields are limited to their width, so a
    // Digits field of width 4 takes 4 characters, and edits with other codecs keep their default
    // limit.
    if (f.editLimit > 0)
      edit->LimitText(f.editLimit);
    else if (IsTextCodec(f.codec) || f.codec == EFieldCodec::Digits)
      edit->LimitText(f.width);
    // A password field never shows its digits (a grid shows them only while one is edited).
    if (f.options & kFieldMasked) edit->SetPasswordChar('*');
  }
  OnScreenBuilt();
}

// The screen's picture, drawn behind the controls that stand on it. As a bitmap static it takes
// the size of its bitmap; then its client rectangle is scaled, and when the picture is lower than
// that it keeps its place with the scaled right edge + 5 as width and the scaled bottom as height.
// The picture paints its 96-dpi pixels at the display's scale, while dialog units grow with the
// template font (in rounded steps): the controls that stand on it are therefore placed by the
// picture's own scale from their 96-dpi places, so that they stay on what is drawn for them.
void CViewFormBase::PlacePicture(int id) {
  const DialogTemplate* tpl = AppResources().FindDialog(GetTemplateId());
  // own stays null for id 0, for a missing template and for a control the template lacks. The test
  // below thus also guarantees that tpl can be used in the rest of the method.
  const DialogControl* own = tpl && id != 0 ? tpl->FindControl(id) : nullptr;
  if (!own || !GetDlgItem(id)) return;
  auto bitmap = std::make_unique<CBitmap>();
  // The control's text in the template holds the resource number of the bitmap as decimal digits.
  // If no bitmap loads, the picture and the controls around it stay as the template made them.
  if (!bitmap->LoadBitmap(static_cast<UINT>(std::atoi(own->text.c_str())))) return;
  if (!m_picture) m_picture = std::make_unique<CTransparentStatic>();
  if (!m_picture->m_hWnd && !m_picture->SubclassDlgItem(static_cast<UINT>(id), this)) return;
  m_pictureBitmap = std::move(bitmap);
  // The control is given a plain pointer, so the view owns the bitmap in m_pictureBitmap for as
  // long as the picture shows it.
  m_picture->SetBitmap(m_pictureBitmap.get());
  const CSize size = m_pictureBitmap->GetSize();
  RECT at;
  m_picture->GetWindowRect(&at);
  ScreenToClient(&at);
  int w = size.cx;
  int h = size.cy;
  if (CClsScreenHost* host = Host()) {
    const RECT scaled = host->GetWindowManager().ScaleRect(0, 0, size.cx, size.cy);
    // For a bitmap of 400 x 300 that ScaleRect turns into 500 x 375, 300 is below 375 and the
    // window becomes 505 x 375. Without a host, or with no growth in height, it keeps the bitmap's
    // own size.
    if (h < scaled.bottom) {
      w = scaled.right + 5;
      h = scaled.bottom;
    }
  }
  m_picture->MoveWindow(at.left, at.top, w, h);

  const SIZE drawn = CTransparentStatic::ScaledSize(w, h);
  // Drawn at its own size the picture still matches the template, so the controls on it can stay
  // where they are.
  if (drawn.cx == w && drawn.cy == h) return;
  const double kx = static_cast<double>(drawn.cx) / w;
  const double ky = static_cast<double>(drawn.cy) / h;
  // The base units are computed for 96 dpi with the template's own font, so at96 gives the places
  // for which the picture was drawn, whatever display is in use now.
  const SIZE base = GetDialogBaseUnits(tpl->fontFace.c_str(), tpl->fontPoint, tpl->fontWeight, tpl->fontItalic, 96);
  auto at96 = [base](const DialogControl& c) { return DialogUnitsToPixels(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy}, base); };
  const RECT picture = at96(*own);
  for (const DialogControl& c : tpl->controls) {
    CWnd* control = c.id != id ? GetDlgItem(c.id) : nullptr;
    const RECT r = at96(c);
    // Only controls that lie wholly within the bitmap's unscaled area are moved. One that sticks
    // out by a single pixel is taken as standing beside the picture and keeps its place.
    if (!control || r.left < picture.left || r.top < picture.top || r.right > picture.left + size.cx ||
        r.bottom > picture.top + size.cy)
      continue;
    RECT now;
    control->GetWindowRect(&now);
    // Each edge is scaled and rounded on its own, not the width, so two controls that share an
    // edge at 96 dpi still meet afterwards. With kx at 1.25, an edge 40 pixels from the picture's
    // left lands 50 pixels from it.
    const int left = at.left + static_cast<int>(std::lround((r.left - picture.left) * kx));
    const int top = at.top + static_cast<int>(std::lround((r.top - picture.top) * ky));
    const int right = at.left + static_cast<int>(std::lround((r.right - picture.left) * kx));
    // A combo box keeps the height of its closed box.
    const bool combo = dynamic_cast<CComboBox*>(control) != nullptr;
    const int bottom = combo ? top + (now.bottom - now.top) : at.top + static_cast<int>(std::lround((r.bottom - picture.top) * ky));
    control->MoveWindow(left, top, right - left, bottom - top);
  }
}

// Sets each grid into its group box, fits the box around the grid and shifts the controls listed
// below by the change. Frames are handled in declaration order from current positions, so a box
// that an earlier frame pushes down must have its own frame later in the list for its grid to
// follow.
void CViewFormBase::PlaceGridFrames() {
  for (const SGridFrame& f : GetScreenSpec()->gridFrames) {
    CWnd* box = GetDlgItem(f.box);
    CGridCtrlEx* grid = GetGrid(f.grid);
    if (!box || !grid) continue;
    RECT b, g;
    box->GetWindowRect(&b);
    ScreenToClient(&b);
    grid->GetWindowRect(&g);
    ScreenToClient(&g);
    // The margins are dialog units. After the conversion margin.right holds the side margin and
    // margin.bottom the top margin, both in pixels.
    const RECT margin = DialogToPixels(RECT{0, 0, f.side, f.top});
    const int below = DialogToPixels(RECT{0, 0, 0, f.bottom}).bottom;
    const int width = g.right - g.left;
    const int height = g.bottom - g.top;
    grid->MoveWindow(b.left + margin.right, b.top + margin.bottom, width, height);
    const int bottom = b.top + margin.bottom + height + below;
    // (never narrower than the template made it: the boxes of a column stay aligned)
    box->MoveWindow(b.left, b.top, std::max<int>(width + 2 * margin.right, b.right - b.left), bottom - b.top);
    // For a box from 100 to 300, a top margin of 20, a grid 250 high and 10 below it, the new
    // bottom is 380 and the controls below move down by 80. With a smaller grid dy is negative and
    // they move up.
    const int dy = bottom - b.bottom;
    for (int id : f.below) {
      CWnd* c = GetDlgItem(id);
      if (!c) continue;
      RECT r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      c->MoveWindow(r.left, r.top + dy, r.right - r.left, r.bottom - r.top);
    }
  }
}

// Makes the declared grids in order. Cell types and limits come from the columns first, then from
// the fields bound to them; stored column widths come last, so that they replace the declared
// ones.
void CViewFormBase::CreateGrids() {
  const SScreenSpec& spec = *GetScreenSpec();
  CClsScreenHost* host = Host();
  for (const SGridSpec& g : spec.grids) {
    auto grid = std::make_unique<CGridCtrlEx>();
    const RECT rect = host ? host->GetWindowManager().ScaleRect(g.rect) : g.rect;
    // A grid whose window cannot be made is left out of m_grids. GetGrid then returns null for its
    // id, and CheckBindings reports it.
    if (!grid->Create(rect, this, static_cast<UINT>(g.control), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) continue;
    const int cols = static_cast<int>(g.columns.size());
    grid->SetRowCount(g.rows);
    grid->SetColumnCount(cols);
    grid->SetFixedRowCount(g.fixedRows);
    grid->SetFixedColumnCount(g.fixedColumns);
    // The header height applies to the fixed rows only, and only when one is declared; with 0 they
    // are as high as the other rows.
    for (int r = 0; r < g.rows; ++r)
      grid->SetRowHeight(r, Scaled(r < g.fixedRows && g.headerHeight != 0 ? g.headerHeight : g.rowHeight));
    std::vector<int> codes;
    bool anyCode = false;
    for (int c = 0; c < cols; ++c) {
      const SGridColumn& col = g.columns[static_cast<std::size_t>(c)];
      grid->SetColumnWidth(c, Scaled(col.width));
      codes.push_back(col.code);
      anyCode = anyCode || col.code != 0;
      // Fixed columns hold labels and keep the plain cell type, but their codes were added above,
      // so that codes has one entry for each column.
      if (c < g.fixedColumns) continue;
      for (int r = g.fixedRows; r < g.rows; ++r) {
        switch (col.kind) {
          case EGridCell::Check:
            grid->SetCellType<CGridCellCheck>(r, c);
            break;
          case EGridCell::Combo:
            grid->SetCellType<CGridCellCombo>(r, c);
            if (auto* combo = dynamic_cast<CGridCellCombo*>(grid->GetCell(r, c))) combo->SetStyle(CBS_DROPDOWNLIST);
            break;
          case EGridCell::Time:
            grid->SetCellType<CGridCellDateTime>(r, c);
            break;
          case EGridCell::Fixed:
            grid->SetItemState(r, c, GVIS_READONLY);
            break;
          case EGridCell::Text:
            break;
        }
        // The cell is fetched again after SetCellType, because a cell of another type is another
        // object; a filter set earlier would be lost with the old one.
        if (CGridCell* cell = grid->GetCell(r, c)) {
          cell->SetInputFilter(col.filter);
          cell->SetMaxLength(col.maxLength);
        }
      }
      if (col.noValue) grid->SetNoValueCells(g.fixedRows, c, g.rows - 1, c, TRUE);
    }
    if (g.headerFormat != 0) {
      for (int r = 0; r < g.fixedRows; ++r)
        for (int c = 0; c < cols; ++c) grid->SetItemFormat(r, c, g.headerFormat);
    }
    if (g.rowLabelBase != 0 && g.fixedColumns > 0) {
      for (int r = g.fixedRows; r < g.rows; ++r) {
        // With a base of 1, one fixed row and 2 digits, row 1 gives 1 + 1 - 1 = 1 and is shown as
        // "01", and row 10 as "10". A number longer than rowLabelDigits is not cut.
        std::string label = std::to_string(g.rowLabelBase + r - g.fixedRows);
        if (static_cast<int>(label.size()) < g.rowLabelDigits)
          label.insert(0, static_cast<std::size_t>(g.rowLabelDigits) - label.size(), '0');
        grid->SetItemText(r, 0, label);
        if (g.rowLabelFormat != 0) grid->SetItemFormat(r, 0, g.rowLabelFormat);
      }
    }
    for (const SCellMerge& m : g.merges) grid->MergeCells(m.row1, m.col1, m.row2, m.col2);
    grid->m_bCopyMode = g.copyMode;
    grid->m_nTableId = g.tableId;
    grid->m_bUniformCode = g.uniformCodes;
    grid->SetColumnGroups(std::vector<int>(g.columnPairs.begin(), g.columnPairs.end()), 2);
    grid->SetColumnGroups(std::vector<int>(g.columnTriples.begin(), g.columnTriples.end()), 3);
    // Codes are passed as soon as one column has one; the zeros of the others keep the list in
    // step with the column numbers.
    if (anyCode) grid->SetColumnCodes(codes);
    grid->SetEnterAsDoubleClick(g.enterAsDoubleClick);
    for (const SScreenField& f : spec.fields) {
      if (f.control != g.control || f.column < 0) continue;
      // Masking applies to the whole column, while the no-value mark covers just the rows the
      // field occupies.
      if (f.options & kFieldMasked) {
        grid->SetMaskedColumn(f.column, TRUE);
        grid->SetNoValueCells(f.firstRow, f.column, f.firstRow + f.rows - 1, f.column, TRUE);
      }
      for (int r = f.firstRow; r < f.firstRow + f.rows; ++r) {
        CGridCell* cell = grid->GetCell(r, f.column);
        // A length set by the column wins, since it is no longer 0 here. The field's width is the
        // fallback, and when two fields cover a cell the first one with a width sets it.
        if (cell && IsTextCodec(f.codec) && cell->GetMaxLength() == 0) cell->SetMaxLength(f.width);
        if (cell && f.codec == EFieldCodec::Digits && cell->GetMaxLength() == 0) cell->SetMaxLength(f.width);
        if (f.options & kFieldReadOnly) grid->SetItemState(r, f.column, GVIS_READONLY);
      }
    }
    // Stored widths count only when they were stored for as many columns as the grid has.
    if (g.keepColumnWidths && g.restoreColumnWidths && host) {
      std::vector<int> widths;
      // The key must be formed as in SaveColumnWidths: widthsIndex if there is one, else the
      // control id. Otherwise the stored widths are not found again.
      host->GetWindowManager().LoadGridColumnWidths(widths, g.widthsIndex != 0 ? g.widthsIndex : g.control, spec.screenId);
      if (static_cast<int>(widths.size()) == cols) {
        for (int c = 0; c < cols; ++c) {
          // Stored widths are the pixel widths read from the grid, so they are not scaled again. A
          // stored 0 leaves the declared width in place.
          if (widths[static_cast<std::size_t>(c)] != 0) grid->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
      }
    }
    m_grids.push_back(std::move(grid));
  }
}

// Returns null for any id that is not a grid of this screen. Callers rely on that to tell grids
// from plain controls.
CGridCtrlEx* CViewFormBase::GetGrid(int control) const {
  for (const auto& g : m_grids) {
    if (g->GetDlgCtrlID() == control) return g.get();
  }
  return nullptr;
}

// Puts the bottom edge of the strip on the grid's top edge. A strip 24 high over a grid that
// starts at 120 goes to 96; its left edge, width and height stay.
void CViewFormBase::PlaceTabStripOverGrid(int tabId, int gridId) {
  CWnd* tabs = GetDlgItem(tabId);
  CGridCtrlEx* grid = GetGrid(gridId);
  if (!tabs || !grid) return;
  RECT t, g;
  tabs->GetWindowRect(&t);
  grid->GetWindowRect(&g);
  ScreenToClient(&t);
  ScreenToClient(&g);
  const int height = t.bottom - t.top;
  tabs->MoveWindow(t.left, g.top - height, t.right - t.left, height);
}

// Returns 0 both when nothing is selected and when the control is no tab strip, so the result can
// serve as an index but does not prove that a tab is selected.
int CViewFormBase::SelectedTab(int tabId) const {
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(tabId));
  return tabs ? std::max(0, tabs->GetCurSel()) : 0;
}

// Measures the header texts, wrapped in the language font, and raises the header rows and then the
// grid's window until everything shows. It only enlarges, so repeated calls are harmless, but a
// height gained for one language stays when a later one needs less. Before ApplyTexts has set
// m_font it does nothing.
void CViewFormBase::FitHeaderRows(int gridId) {
  const SScreenSpec* spec = GetScreenSpec();
  CGridCtrlEx* grid = GetGrid(gridId);
  if (!spec || !grid || !m_font || !grid->m_hWnd) return;
  const auto g = std::find_if(spec->grids.begin(), spec->grids.end(), [&](const SGridSpec& s) { return s.control == gridId; });
  const int fixed = grid->GetFixedRowCount();
  if (g == spec->grids.end() || fixed == 0) return;
  constexpr int kCellMarginX = 7;  // the grid's text margins, left and right
  constexpr int kCellMarginY = 4;
  CClientDC dc(grid);
  CFont* old = dc.SelectObject(m_font.get());
  int perRow = 0;
  for (int r = 0; r < fixed; ++r) {
    for (int c = 0; c < grid->GetColumnCount(); ++c) {
      const std::string text = grid->GetItemText(r, c);
      if (text.empty()) continue;
      int lastRow = r, lastColumn = c;
      for (const SCellMerge& m : g->merges) {
        // A merged header is measured over all of its columns. Its rows are counted only within
        // the fixed rows, because those are the ones raised.
        if (m.row1 == r && m.col1 == c) lastRow = std::min(m.row2, fixed - 1), lastColumn = m.col2;
      }
      int width = 0;
      for (int k = c; k <= lastColumn && k < grid->GetColumnCount(); ++k) width += grid->GetColumnWidth(k);
      RECT rc{0, 0, std::max(1, width - kCellMarginX), 0};
      // DT_CALCRECT draws nothing: it keeps the given width for wrapping and extends rc.bottom to
      // the height needed. The width is at least 1, so a very narrow column still gives a valid
      // rectangle.
      dc.DrawText(text, &rc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
      const int rows = lastRow - r + 1;
      // The height is shared among the merged rows and rounded up. A text 45 high with the margin
      // of 4 over 2 rows gives (45 + 4 + 1) / 2 = 25 for each. The largest share of all headers is
      // used for every header row.
      perRow = std::max(perRow, (rc.bottom - rc.top + kCellMarginY + rows - 1) / rows);
    }
  }
  // The old font goes back into the device context, because ApplyTexts later destroys m_font and a
  // font must not be selected anywhere then.
  dc.SelectObject(old);
  for (int r = 0; r < fixed; ++r) {
    if (grid->GetRowHeight(r) < perRow) grid->SetRowHeight(r, perRow);
  }
  int total = 0;
  for (int r = 0; r < grid->GetRowCount(); ++r) total += grid->GetRowHeight(r);
  RECT outer, inner;
  grid->GetWindowRect(&outer);
  ScreenToClient(&outer);
  grid->GetClientRect(&inner);
  // (the client rectangle may include the border: at least a border's width each side)
  const int frame = std::max(6, static_cast<int>((outer.bottom - outer.top) - (inner.bottom - inner.top)));
  // The window grows downwards until the rows and its frame fit, so that no row has to be scrolled
  // to. A window that is already high enough is left alone.
  if (total + frame > outer.bottom - outer.top) grid->MoveWindow(outer.left, outer.top, outer.right - outer.left, total + frame);
}

void CViewFormBase::FitGridsShowingAllRows() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  for (const SGridSpec& g : spec->grids) {
    if (g.showAllRows) FitHeaderRows(g.control);
  }
}

// A screen without a tab strip reports 0 as well. Callers that compare this with TabOfControl
// therefore test first that the latter is not -1.
int CViewFormBase::CurrentTab() const {
  const SScreenSpec* spec = GetScreenSpec();
  return spec && spec->tabControl != 0 ? SelectedTab(spec->tabControl) : 0;
}

// Shows the grid and the page controls of one tab and hides those of the others. Grid number t
// belongs to tab t, so the count is limited by both lists: with 3 tab texts and 4 grids, tabs 0 to
// 2 are valid, and the fourth grid takes part only if a tab page lists it.
void CViewFormBase::SelectTab(int tab) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->tabControl == 0) return;
  const int tabs = static_cast<int>(std::min(spec->tabTexts.size(), spec->grids.size()));
  if (tab < 0 || tab >= tabs) return;
  // A copied row stays marked only where the tab shown has a grid that takes it.
  std::vector<CGridCtrlEx*> shown = {GetGrid(spec->grids[static_cast<std::size_t>(tab)].control)};
  if (static_cast<std::size_t>(tab) < spec->tabPages.size()) {
    for (int id : spec->tabPages[static_cast<std::size_t>(tab)]) shown.push_back(GetGrid(id));
  }
  for (const auto& g : m_grids) {
    // State 2 is the one in which a copied row can be pasted. GVN_ROWCOPIED gives it to the grids
    // that share rows with the source.
    if (g->m_nCopyState != 2) continue;
    const bool taken = std::any_of(shown.begin(), shown.end(), [&](const CGridCtrlEx* s) {
      return s && (s == g.get() || GridsShareRows(*g, *s));
    });
    if (!taken) g->ClearCopyMark();
  }
  if (auto* strip = dynamic_cast<CTabCtrl*>(GetDlgItem(spec->tabControl))) strip->SetCurSel(tab);
  for (int t = 0; t < tabs; ++t) {
    // A grid the layout hides on this model must stay hidden even when its tab is chosen.
    if (CGridCtrlEx* grid = GetGrid(spec->grids[static_cast<std::size_t>(t)].control))
      grid->ShowWindow(t == tab && !LayoutHides(grid->GetDlgCtrlID()) ? SW_SHOW : SW_HIDE);
  }
  // The pages are gone through in order and each call sets the control's visibility anew, so a
  // control should stand on one page only: on pages 0 and 1 it would be hidden again while tab 0
  // is selected.
  for (std::size_t t = 0; t < spec->tabPages.size(); ++t) {
    for (int id : spec->tabPages[t]) {
      if (CWnd* c = GetDlgItem(id)) c->ShowWindow(static_cast<int>(t) == tab && !LayoutHides(id) ? SW_SHOW : SW_HIDE);
    }
  }
}

// Returns -1 for a control that stands outside the tabs and for screens without a strip. The tabs'
// own grids are looked up before the page lists.
int CViewFormBase::TabOfControl(int control) const {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->tabControl == 0) return -1;
  const std::size_t tabs = std::min(spec->tabTexts.size(), spec->grids.size());
  for (std::size_t t = 0; t < tabs; ++t) {
    if (spec->grids[t].control == control) return static_cast<int>(t);
  }
  for (std::size_t t = 0; t < spec->tabPages.size() && t < tabs; ++t) {
    const auto& page = spec->tabPages[t];
    if (std::find(page.begin(), page.end(), control) != page.end()) return static_cast<int>(t);
  }
  return -1;
}

// Tells whether a Hide or CloseUp rule matches the current model and exchange type. Tab switching
// and focus moves ask it, so that they do not bring back or aim at a control this model lacks.
bool CViewFormBase::LayoutHides(int control) const {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return false;
  return std::any_of(spec->layout.begin(), spec->layout.end(), [&](const SLayoutRule& r) {
    return r.control == control && (r.rule == ELayoutRule::Hide || r.rule == ELayoutRule::CloseUp) &&
           LayoutRuleMatches(r, AppModel(), AppPbxType());
  });
}

void CViewFormBase::ApplyTabTexts() {
  const SScreenSpec* spec = GetScreenSpec();
  auto* strip = spec && spec->tabControl != 0 ? dynamic_cast<CTabCtrl*>(GetDlgItem(spec->tabControl)) : nullptr;
  CClsTextTable* texts = AppTexts();
  if (!strip || !texts) return;
  // Existing tabs are renamed and missing ones added, so the method can run when the screen is
  // built and again on each change of language without doubling the tabs.
  for (std::size_t t = 0; t < spec->tabTexts.size(); ++t) {
    const std::string text = texts->GetText(spec->tabTexts[t]);
    const int number = static_cast<int>(t) + spec->tabFirstNumber;
    // Only a text with a percent sign is formatted. With tabFirstNumber 1, the third tab (t = 2)
    // gets the number 3.
    const std::string caption = text.find('%') != std::string::npos ? texts->FormatText(spec->tabTexts[t], number) : text;
    const int index = static_cast<int>(t);
    if (index < strip->GetItemCount()) {
      TCITEM item;
      item.mask = TCIF_TEXT;
      item.text = caption;
      strip->SetItem(index, item);
    } else {
      strip->InsertItem(index, caption.c_str());
    }
  }
}

CChildFrame* CViewFormBase::Frame() const { return dynamic_cast<CChildFrame*>(GetParentFrame()); }

// --- texts and font ---------------------------------------------------------------------------
void CViewFormBase::ApplyTexts() {
  // Puts all texts of the screen into the current language, then the font that goes with it. It
  // runs before the first load and again on a language change; in the second case
  // OnScreenReloadTexts collects the edits first, because this method relists the choices and
  // rebuilds the record list.
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const SScreenRow* row = FindScreenRow(spec->screenId);
  // Titles are set only for a screen whose table row has a view; the captions below are set in
  // either case.
  if (row && row->view) {
    if (CDocument* doc = GetDocument()) doc->SetTitle(texts->FormatScreenHeading(spec->screenId, row->screenText).c_str());
    if (CFrameWnd* frame = GetParentFrame()) {
      frame->SetWindowText(texts->FormatFrameTitle(spec->screenId, row->groupText, row->screenText));
    }
  }
  if (m_ok.m_hWnd) m_ok.SetWindowText(texts->GetText(10235));
  if (m_cancel.m_hWnd) m_cancel.SetWindowText(texts->GetText(10236));
  if (m_apply.m_hWnd) m_apply.SetWindowText(texts->GetText(10237));
  if (m_help.m_hWnd) m_help.SetWindowText(texts->GetText(10238));
  for (const SCaption& c : spec->captions) {
    const std::string caption = c.argument == kNoArgument ? texts->GetText(c.text) : texts->FormatText(c.text, c.argument);
    SetDlgItemText(c.control, caption.c_str());
  }
  ApplyTabTexts();
  for (const SGridSpec& g : spec->grids) {
    CGridCtrlEx* grid = GetGrid(g.control);
    // Headers go into row 0, so a grid without fixed rows must be skipped or its first data row
    // would be overwritten.
    if (!grid || g.fixedRows == 0) continue;
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
      const SGridColumn& col = g.columns[c];
      if (col.header == 0) continue;
      grid->SetItemText(0, static_cast<int>(c), col.headerArgument == kNoArgument ? texts->GetText(col.header)
                                                                                 : texts->FormatText(col.header, col.headerArgument));
    }
    // Written after the column headers, so a declared header cell replaces a column's text when
    // both name the same cell.
    for (const SHeaderCell& h : g.headerCells) grid->SetItemText(h.row, h.col, texts->GetText(h.text));
  }

  // Choice lists: the values stay, their names follow the language.
  m_binder.RelistChoices();
  FillRecordSelector();
  if (spec->jackTable) spec->jackTable->ApplyTexts(*this);

  // The language font on everything the screen shows.
  LOGFONT lf = texts->GetMainFont();
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&lf);
  // The children get the new font before m_font is replaced. The assignment below destroys the old
  // font, which they would otherwise still be using.
  for (CWnd* child : GetChildren()) child->SetFont(font.get(), TRUE);
  m_font = std::move(font);
  // Measures with m_font, so it has to follow the assignment above.
  FitGridsShowingAllRows();
  for (const auto& g : m_grids) g->Refresh();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

// Gives the item's number and title with a space between them, or an empty string for key 0,
// without a host or when the host has no texts for the key. SetNoteLine(0) relies on this to clear
// the line.
std::string CViewFormBase::NoteText(int noteKey) {
  CClsScreenHost* host = Host();
  std::string number, title;
  if (noteKey == 0 || !host || !host->GetItemTexts(GetScreenId(), noteKey, number, title)) return {};
  return number + " " + title;
}

void CViewFormBase::SetNoteLine(int noteKey) { SetDlgItemText(IDC_SCREEN_NOTE, NoteText(noteKey).c_str()); }

// --- fields -------------------------------------------------------------------------------------
void CViewFormBase::FillControls() {
  // Writes m_items into the controls. Edits not yet collected are overwritten, so callers that
  // must keep them run CollectControls first.
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  // While this is set, OnCommand ignores EN_CHANGE. Otherwise the clamping of number fields would
  // react to values written here and not by the user. OnFilled still runs under it.
  m_filling = true;
  FillRecordSelector();  // (its entries may name the jacks whose labels changed)
  m_binder.Fill(m_items);
  if (spec->jackTable) spec->jackTable->Fill(*this);
  // Must follow the binder's Fill, because it reads the check cells and the texts that Fill has
  // just written.
  for (const SCellSwitch& s : spec->cellSwitches) ShowCellSwitches(GetGrid(s.grid), -1);
  FitGridsShowingAllRows();  // (the user may have widened or narrowed a column since)
  for (const auto& g : m_grids) g->Refresh();
  OnFilled();
  m_filling = false;
}

// Opens or locks the cells that depend on a check cell in the same row: on gives a writable cell,
// with a list if the field is a choice, and off gives a grey read-only one. A row of -1 means all
// rows. It acts on what the cells show now, so it must run after each change of a check.
void CViewFormBase::ShowCellSwitches(CGridCtrlEx* grid, int row) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || !grid) return;
  constexpr COLORREF kGrey = 0xC0C0C0;
  for (const SCellSwitch& s : spec->cellSwitches) {
    if (s.grid != grid->GetDlgCtrlID()) continue;
    const SScreenField* field = nullptr;
    for (const SScreenField& f : spec->fields) {
      if (f.control == s.grid && f.column == s.column) field = &f;
    }
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
      if (row >= 0 && r != row) continue;
      auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(r, s.check));
      if (!check) continue;
      const bool on = check->IsChecked() != FALSE;
      // Read before the cell type changes, since the new cell object starts without the old one's
      // text. It is written back after the switch.
      const std::string text = grid->GetItemText(r, s.column);
      const bool combo = dynamic_cast<CGridCellCombo*>(grid->GetCell(r, s.column)) != nullptr;
      const bool wantsCombo = field && IsChoiceCodec(field->codec);
      if (on && wantsCombo && !combo) {
        grid->SetCellType<CGridCellCombo>(r, s.column);
        if (auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(r, s.column))) {
          cell->SetStyle(CBS_DROPDOWNLIST);
          std::vector<std::string> names;
          // The binder numbers its fields as the declaration does, so the distance from the start
          // of spec->fields is the index of the choice map.
          if (const CClsNameNumberMap* map = m_binder.ChoiceMap(static_cast<std::size_t>(field - spec->fields.data())))
            map->GetNamesByNumber(names);
          cell->SetOptions(names);
        }
      } else if (!on && combo) {
        grid->SetCellType<CGridCell>(r, s.column);
      }
      grid->SetItemText(r, s.column, text);
      grid->SetItemState(r, s.column, on ? 0 : GVIS_READONLY);
      grid->SetItemFgColour(r, s.column, on ? CLR_DEFAULT : kGrey);
    }
    grid->RedrawWindow();
  }
}

// Reads the controls back into m_items; m_loaded stays as it was, which is what makes an edit
// visible to IsChanged.
void CViewFormBase::CollectControls() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  for (const auto& g : m_grids) {
    // A cell editor still open holds text that is not in its cell yet. Editing ends first so that
    // Collect sees what the user typed last.
    if (g->IsEditing()) g->EndEditing();
  }
  OnCollecting();
  m_binder.Collect(m_items);
  OnCollected();
}

// Compares what is in m_items with the last loaded or saved state, so edits still in the controls
// count only after CollectControls. Buffers of different size mean that no load was completed, and
// this is reported as unchanged.
bool CViewFormBase::IsChanged() const {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || m_items.Size() != m_loaded.Size()) return false;
  // Working copies, because the bytes to be ignored are set to zero in them; the real buffers must
  // keep their values for the save.
  CItemBuffer now = m_items;
  CItemBuffer then = m_loaded;
  for (const SCompareGap& gap : spec->compareGaps) {
    for (int i = 0; i < gap.count; ++i) {
      // A gap with offset 2, stride 8, count 3 and width 1 leaves bytes 2, 10 and 18 of the item
      // out of the comparison. Bytes that fall outside the item are skipped one at a time.
      const int offset = gap.offset + i * gap.stride;
      for (int b = 0; b < gap.width; ++b) {
        if (!now.Contains(gap.item, offset + b, 1)) continue;
        now.Data()[now.OffsetOf(gap.item) + offset + b] = 0;
        then.Data()[then.OffsetOf(gap.item) + offset + b] = 0;
      }
    }
  }
  return now.Size() != then.Size() || !std::equal(now.Data(), now.Data() + now.Size(), then.Data());
}

bool CViewFormBase::ShowsItem(DWORD item) const {
  const SScreenSpec* spec = GetScreenSpec();
  return spec && std::find(spec->items.begin(), spec->items.end(), item) != spec->items.end();
}

// --- load and save --------------------------------------------------------------------------------
int CViewFormBase::ReadItemsInto(std::span<const DWORD> ids, CItemBuffer& into, BOOL shown, BYTE site) {
  // Returns 1 on success, -1 after a communication error it has already posted, and 0 for anything
  // else. The data is read into a buffer of its own and reaches the caller's only on success, so a
  // failed read leaves the screen's data as it was.
  CClsScreenHost* host = Host();
  if (!host) return 0;
  CItemBuffer fresh;
  if (!fresh.Layout(ids, [host](DWORD id) { return host->GetItemSize(id); })) return 0;
  CClsItemIdList list;
  for (DWORD id : ids) list.AddTail(id);
  const int result = host->ReadItems(list, fresh.Data(), shown);
  if (result == 1) {
    into = std::move(fresh);
  } else if (result == -1) {
    int code = 0, place = 0;
    // The host hands over the code of the failed read here. It is posted with the caller's site
    // number, which tells the places that read apart.
    host->TakeLastError(code, place);
    host->PostCommError(code, ErrorSiteCode(site));
  }
  return result == 1 || result == -1 ? result : 0;
}

int CViewFormBase::LoadItems() {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host) return 0;
  // Texts come before the read, so that titles and captions are in place even if the read fails.
  ApplyTexts();
  SetNoteLine(0);
  const int result = ReadItemsInto(spec->items, m_items, TRUE, spec->siteLoad);
  if (result != 1) {
    // On failure the frame is told and the screen is not registered, so the steps in OnDestroy and
    // OnActivateView that depend on m_registered do not run for it.
    if (CChildFrame* frame = Frame()) frame->SetViewFailed(1);
    return result;
  }
  if (!AcceptLoadedItems()) {
    if (CChildFrame* frame = Frame()) frame->SetViewFailed(1);
    return 0;
  }
  // Copied only after AcceptLoadedItems, so whatever that call does to m_items counts as loaded
  // and not as an edit by the user.
  m_loaded = m_items;
  host->GetWindowManager().RegisterScreen(spec->screenId, m_hWnd);
  // Marks the screen as open. SelectRecord, the clamping of number fields, OnActivateView,
  // OnScreenReloadTexts and OnDestroy all act differently before this point.
  m_registered = true;
  host->OnScreenOpened(spec->screenId);
  FillRecordSelector();
  FillControls();
  // Shown now that it holds its items (the frame shows it too, after this), so that the control
  // the request names keeps the focus when the frame becomes active.
  ShowWindow(SW_SHOW);
  // Comes after ShowWindow, since FocusControl gives the focus only to a plain control that is
  // visible. kKeepNoteLine leaves the line as it is.
  if (const int note = FocusRequestedControl(m_pendingControlId, true); note != kKeepNoteLine) SetNoteLine(note);
  if (m_ok.m_hWnd) {
    RECT r;
    m_ok.GetWindowRect(&r);
    host->GetScreenManager().SnapCursorToButton(r);
  }
  if (CFrameWnd* frame = GetParentFrame()) frame->ShowWindow(SW_SHOW);
  for (const auto& g : m_grids) g->Refresh();
  return 1;
}

int CViewFormBase::SaveItems() {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host) return 0;
  // Without a save list of its own, the screen writes back everything it read.
  const std::span<const DWORD> list = spec->saveItems.empty() ? spec->items : spec->saveItems;
  CItemBuffer out;
  // The sizes come from m_items, so an item on the save list must also be among those the screen
  // has loaded.
  if (!out.Layout(list, [this](DWORD id) { return m_items.SizeOf(id); })) return 0;
  CClsItemIdList ids;
  for (DWORD id : list) {
    ids.AddTail(id);
    out.SetBlock(id, m_items.Block(id));
  }
  const int result = host->WriteItems(ids, out.Data(), TRUE);
  if (result == 1) {
    // Kept for OnSaved, which gets the state before the save; m_loaded is replaced a few lines
    // further on.
    const CItemBuffer previous = m_loaded;
    std::vector<DWORD> changedShared;
    for (DWORD id : spec->sharedItems) {
      // The shared items that changed must be found before m_loaded takes the new values, as
      // afterwards both buffers are equal.
      if (m_items.Block(id) != m_loaded.Block(id)) changedShared.push_back(id);
    }
    m_loaded = m_items;
    for (DWORD id : changedShared) {
      SItemChange change;
      change.itemId = id;
      change.senderScreenId = spec->screenId;
      change.bytes = m_items.Block(id);
      // Other screens are told only after a successful write. The change carries this screen's id
      // as the sender, together with the new bytes.
      host->GetScreenManager().BroadcastItemChanged(change);
    }
    // Padded fields are shown anew from the buffer, so that the user sees the code in the form in
    // which it was stored.
    m_binder.Refill(m_items, EFieldCodec::Padded);
    OnSaved(previous);
    return 1;
  }
  if (result == -1) {
    int code = 0, place = 0;
    host->TakeLastError(code, place);
    host->PostCommError(code, ErrorSiteCode(SaveSite()));
  }
  return result == -1 ? -1 : 0;
}

// The site number tells which button led to a failed save. A flow without a number of its own
// falls back to siteSave.
BYTE CViewFormBase::SaveSite() const {
  const SScreenSpec& spec = *GetScreenSpec();
  const BYTE byFlow = m_flow == EFlow::Ok ? spec.siteSaveOk : m_flow == EFlow::Apply ? spec.siteSaveApply
                      : m_flow == EFlow::Cancel                 ? spec.siteSaveCancel
                                                                : 0;
  return byFlow != 0 ? byFlow : spec.siteSave;
}

// The label items come together (the numbering plan writes numbers and names at once): all of
// them are read again in one list.
int CViewFormBase::ReloadLabels() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->labelItems.empty()) return 0;
  CItemBuffer fresh;
  const int result = ReadItemsInto(spec->labelItems, fresh, FALSE, spec->siteReload);
  if (result == 1) {
    // Into both buffers, so that the screen's own changed state stays as it was.
    CollectControls();
    // The fresh labels replace collected edits of the same label items, while edits of all other
    // items were saved from the refill by the collect above.
    for (DWORD id : spec->labelItems) SetLoadedBlock(id, fresh.Block(id));
    FillControls();
  }
  return result;
}

// --- the flows ---------------------------------------------------------------------------------------
bool CViewFormBase::CheckAndSave() {
  // Returns true when the screen may go on, which includes the case of nothing to save. A failed
  // check puts the focus on the field; a failed refresh, a refused confirmation or a failed write
  // also gives false.
  CollectControls();
  int failed = 0;
  if (RunChecks(failed, false)) {
    FocusFailed(failed);
    return false;
  }
  // The refresh comes after the checks and before PrepareSave and IsChanged, so that those two
  // work on the refreshed items.
  if (RefreshItems() != 1) return false;
  PrepareSave();
  if (IsChanged() && (!ConfirmSave() || SaveItems() != 1)) return false;
  return true;
}

// Reads the declared items again just before a save and puts them into both buffers, so values
// changed elsewhere are not written back in their old form and do not count as edits here. An edit
// of such an item collected earlier is replaced. With no such items it returns 1, which the caller
// takes as success.
int CViewFormBase::RefreshItems() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->refreshItems.empty()) return 1;
  CItemBuffer fresh;
  const int result = ReadItemsInto(spec->refreshItems, fresh, TRUE, spec->siteRefresh);
  if (result == 1) {
    for (DWORD id : spec->refreshItems) SetLoadedBlock(id, fresh.Block(id));
  }
  return result;
}

// --- checks ---------------------------------------------------------------------------------------
const SFieldRule* CViewFormBase::FailingRule(int& failedControl, int& kind) {
  // Goes through the rules in their declared order and returns the first one that fails, or null.
  // failedControl then names the control, and kind, which picks the message, is 1 or 2 only for
  // special cases of a dial string.
  const SScreenSpec& spec = *GetScreenSpec();
  kind = 0;
  bool changed = false, changedKnown = false;
  for (const SFieldRule& rule : spec.rules) {
    // A rule with an invalid field number is passed over here; CheckBindings is what reports it.
    if (rule.field < 0 || rule.field >= static_cast<int>(spec.fields.size())) continue;
    if (rule.whenChanged) {
      // IsChanged copies both buffers, so it is asked at most once per call, and only if a rule
      // depends on it.
      if (!changedKnown) changed = IsChanged(), changedKnown = true;
      if (!changed) continue;
    }
    const SScreenField& f = spec.fields[static_cast<std::size_t>(rule.field)];
    const int rows = f.column < 0 ? 1 : f.rows;
    // A field that follows the record selector is checked in all records, not just the one shown.
    const int records = f.recordStride != 0 ? RecordCount() : 1;
    const int shown = m_binder.Record();
    int failRecord = -1, failRow = -1;
    bool any = false;
    for (int rec = 0; rec < records && failRow < 0; ++rec) {
      for (int i = 0; i < rows && failRow < 0; ++i) {
        // With offset 4, stride 2 and recordStride 32, row 3 of record 1 is at 4 + 6 + 32 = 42.
        const int offset = f.offset + i * f.stride + rec * f.recordStride;
        bool fails = false;
        switch (rule.rule) {
          case ERule::Range: {
            const int v = static_cast<int>(m_items.GetNum(f.item, offset));
            // Both limits are allowed values: with low 1 and high 8, the values 1 and 8 pass while
            // 0 and 9 fail.
            fails = v < rule.low || v > rule.high;
            break;
          }
          case ERule::AnySet:
            // One value other than zero in any row or record satisfies the rule, so it can be
            // judged only after the loops.
            any = any || m_items.GetNum(f.item, offset) != 0;
            break;
          case ERule::NoneEmpty:
            fails = m_items.GetText(f.item, offset, f.width).empty();
            break;
          case ERule::ZeroOrLength: {
            const std::size_t n = m_items.GetText(f.item, offset, f.width).size();
            // With low at 4, an empty text and one of 4 characters pass, while one of 2 characters
            // fails.
            fails = n != 0 && n != static_cast<std::size_t>(rule.low);
            break;
          }
          case ERule::DialString: {
            // Normalised in a local copy: the check reads the flags and leaves the stored text as
            // it is.
            std::string text = m_items.GetText(f.item, offset, f.width);
            const int flags = NormalizeDialString(text, static_cast<std::size_t>(f.width));
            // The kinds in the order a user is told of them: characters the set lacks (strict
            // fields only), the first character, a bracket left open.
            if ((f.options & kFieldDialStrict) && (flags & kDialCharsRemoved))
              fails = true, kind = 2;
            else if (flags & kDialBadFirst)
              fails = true, kind = 0;
            else if (flags & kDialBracketOpen)
              fails = true, kind = 1;
            break;
          }
        }
        if (fails) failRecord = rec, failRow = i;
      }
    }
    // No single cell is to blame here, so the first row of the record on display is named, which
    // avoids a change of record.
    if (rule.rule == ERule::AnySet && !any) failRecord = shown, failRow = 0;
    if (failRow < 0) continue;
    // A failure on a record not shown: that record is shown (its edits are in the buffer).
    if (f.recordStride != 0 && failRecord != shown) SelectRecord(failRecord);
    failedControl = f.control;
    // The row counted within the field is turned into a grid row. FocusFailed later selects this
    // cell.
    if (f.column >= 0) SetFailedCell(f.firstRow + failRow, f.column);
    return &rule;
  }
  return nullptr;
}

// Returns 0 if everything passes, -1 if a declared rule fails, and otherwise the number from
// ValidateScreenData. That one runs only after the declared rules have passed. quiet suppresses
// the messages, but the failed control and cell are still recorded.
int CViewFormBase::RunChecks(int& failedControl, bool quiet) {
  const SScreenSpec* spec = GetScreenSpec();
  // Cleared on every run, so that a failure without a cell is not sent to the cell of an earlier
  // one.
  m_failedRow = m_failedColumn = -1;
  failedControl = 0;
  if (!spec || (spec->checkOnlyChanged && !IsChanged())) return 0;
  int kind = 0;
  if (const SFieldRule* rule = FailingRule(failedControl, kind)) {
    if (!quiet) ReportRule(*rule, kind);
    return -1;
  }
  const int rule = ValidateScreenData(failedControl);
  if (rule != 0 && !quiet) ReportInvalidData(rule);
  return rule;
}

// The number depends on the button that started the check, and 0 means a message without a code.
// For 0x23, kind 1 gives 0x24, and kind 2 keeps the upper half and sets the lower to F, which
// gives 0x2F.
std::string CViewFormBase::RuleMessageCode(const SFieldRule& rule, int kind) const {
  const BYTE number = m_flow == EFlow::Ok ? rule.onOk : m_flow == EFlow::Apply ? rule.onApply
                      : m_flow == EFlow::Cancel               ? rule.onCancel
                                                              : 0;
  if (number == 0) return std::string();
  return MessageCode(static_cast<BYTE>(kind == 2 ? (number & 0xF0) | 0x0F : number + (kind == 1 ? 1 : 0)));
}

void CViewFormBase::ReportRule(const SFieldRule& rule, int kind) {
  // Kinds 1 and 2 have texts of their own only if the rule declares them; otherwise the general
  // text is shown.
  const UINT text = kind == 2 && rule.text3 ? rule.text3 : kind == 1 && rule.text2 ? rule.text2 : rule.text;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(text), RuleMessageCode(rule, kind));
}

// --- records --------------------------------------------------------------------------------------
int CViewFormBase::RecordCount() const {
  // A screen without a selector counts as having one record, so loops over the records still run
  // once. A declared count of 0 means that the number comes from OfferedJacks.
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->records.control == 0) return 1;
  return spec->records.count > 0 ? spec->records.count : OfferedJacks();
}

// Lists the records in a combo box or a tab strip, whichever the template has, and selects the
// binder's record again. Entries are numbered from 1, records from 0. With jackNamed the names
// come from m_items, so they follow a change of the labels.
void CViewFormBase::FillRecordSelector() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->records.control == 0) return;
  const SRecordSelector& r = spec->records;
  auto entry = [&](int i) {
    if (r.jackNamed != 0) return JackEntryLabel(r.jackNamed, r.jackUnnamed, m_items, i + 1);
    return AppFormat(r.entryText, i + 1);
  };
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(r.control))) {
    // Emptying the list also drops the selection, which is why it is set again after the loop.
    combo->ResetContent();
    for (int i = 0; i < RecordCount(); ++i) combo->AddString(entry(i).c_str());
    combo->SetCurSel(m_binder.Record());
  } else if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(r.control))) {
    for (int i = 0; i < RecordCount(); ++i) {
      // Tabs are renamed in place and missing ones added; the strip is not emptied, and surplus
      // tabs are not removed.
      if (i < tabs->GetItemCount()) {
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.text = entry(i);
        tabs->SetItem(i, item);
      } else {
        tabs->InsertItem(i, entry(i).c_str());
      }
    }
    tabs->SetCurSel(m_binder.Record());
  }
}

// Moves the controls to another record; numbers out of range are ignored. Before the load is
// complete it only sets the record and the selector, since the controls hold nothing yet that
// could be collected.
void CViewFormBase::SelectRecord(int record) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || record < 0 || record >= RecordCount()) return;
  ClearCopyMarks();
  // The edits must be collected while the binder still points to the old record. After SetRecord
  // they would be written into the new one.
  if (m_registered) CollectControls();
  m_binder.SetRecord(record);
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(spec->records.control))) combo->SetCurSel(record);
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(spec->records.control))) tabs->SetCurSel(record);
  if (m_registered) FillControls();
}

// Offers the other records as targets in a dialog and copies the shown one to those chosen.
void CViewFormBase::CopyShownRecord() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || !spec->records.copyDialog) return;
  const SRecordSelector& r = spec->records;
  ClearCopyMarks();
  const int source = m_binder.Record();
  // A copy, so that this screen's own prompts do not alter the declared shape the pointer refers
  // to.
  SCopyToShape shape = *r.copyDialog;
  if (r.copyPrompt != 0) shape.targetPrompt = r.copyPrompt;
  if (r.copyDone != 0) shape.done = r.copyDone;
  CDlgCopyTo dialog(shape, this);
  dialog.SetCaption(AppFormat(r.copyCaption, source + 1));
  std::vector<SCopyTarget> targets;
  for (int i = 0; i < RecordCount(); ++i) {
    // The source is left out. Each target carries its record index, because the position in the
    // list no longer matches it: with source 1 of 4, the entries stand for records 0, 2 and 3.
    if (i != source) targets.push_back({AppFormat(r.copyEntry, i + 1), i});
  }
  dialog.SetTargets(std::move(targets));
  const HWND self = m_hWnd;
  const INT_PTR result = RunModalDialog(dialog, GetScreenId());
  // The dialog ran a message loop in which the view may have been destroyed. FromHandle returns
  // this object only while its window exists, so no member may be used before this test.
  if (CWnd::FromHandle(self) != this) return;
  if (result == IDOK) CopyShownRecordTo(dialog.ChosenTargets());
  if (CWnd* button = GetDlgItem(r.copyButton)) button->SetFocus();
}

// Copies inside m_items only; nothing is written until the user saves. Targets out of range and
// the source itself are skipped.
void CViewFormBase::CopyShownRecordTo(const std::vector<int>& records) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  // Brings the latest edits of the shown record into the buffer, so that they are copied along.
  CollectControls();
  const int source = m_binder.Record();
  for (int to : records) {
    if (to < 0 || to >= RecordCount() || to == source) continue;
    // With offset 0 and stride 64, record 1 goes to record 3 by copying from 64 to 192, b.size
    // bytes for this block.
    for (const SRecordBlock& b : spec->records.copyBlocks)
      m_items.CopyRecord(b.item, b.offset + source * b.stride, b.offset + to * b.stride, b.size);
  }
  FillControls();
}

// Clears the copied-row mark in all grids but the one given, which may be null to spare none.
void CViewFormBase::ClearCopyMarks(const CGridCtrlEx* except) {
  for (const auto& g : m_grids) {
    if (g.get() != except && g->m_nCopyState == 2) g->ClearCopyMark();
  }
}

// Disables the view and leaves the closing itself to OnTimer, so that the handler that called this
// can return before the document destroys the view. m_closing makes later close requests and item
// changes have no effect.
void CViewFormBase::StartClose() {
  ClearCopyMarks();
  m_closing = true;
  EnableWindow(FALSE);
  SetTimer(TIMER_VIEW_CLOSE, kViewCloseDelayMs);
}

void CViewFormBase::OnOK() {
  if (!GetScreenSpec()) return;
  // m_flow has to be set before the checks, because RuleMessageCode and SaveSite choose their
  // numbers by it.
  m_flow = EFlow::Ok;
  ClearCopyMarks();
  if (!CheckAndSave()) {
    // Read by OnScreenCommit, which clears it beforehand and reports it to the sender of the
    // message.
    m_commitRefused = true;
    return;
  }
  StartClose();
}

void CViewFormBase::OnApply() {
  if (!GetScreenSpec()) return;
  m_flow = EFlow::Apply;
  ClearCopyMarks();
  if (!CheckAndSave())
    m_commitRefused = true;
  else
    m_binder.Refill(m_items, EFieldCodec::Padded);  // the stored form of every code, saved or not
  ClearCopyMarks();
}

// Closes at once if nothing has changed and no input was refused; otherwise it asks. Yes saves and
// closes if that succeeds, No closes without saving, and any other answer leaves the screen open
// with its edits.
void CViewFormBase::OnCancel() {
  if (!GetScreenSpec()) return;
  m_flow = EFlow::Cancel;
  ClearCopyMarks();
  CollectControls();
  if (!IsChanged() && !InputRefused()) {
    StartClose();
    return;
  }
  const int answer = ShowMessage(CDlgMessageDialog::kIconQuestion, 3, 0, AppText(10244), "");
  if (answer == IDYES) {
    if (CheckAndSave()) StartClose();
  } else if (answer == IDNO) {
    StartClose();
  }
}

void CViewFormBase::OnHelp() {
  if (!GetScreenSpec()) return;
  ClearCopyMarks();
  if (CClsScreenHost* host = Host()) host->ShowHelp(GetScreenId());
}

void CViewFormBase::ActivateOwnFrame() {
  if (CFrameWnd* frame = GetParentFrame()) CClsScreenManager::ActivateMdiChild(frame);
}

// Shows a message box over the view and returns the button pressed. The answer is returned even if
// the view was closed while the box was up, so a caller has to reckon with that before it touches
// members.
int CViewFormBase::ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                               const std::string& code) {
  CDlgMessageDialog box(this);
  box.SetStyle(icon, buttonSet, defaultButton);
  box.SetText(text);
  if (!code.empty()) box.SetCodedText(code);
  const HWND self = m_hWnd;
  const int result = static_cast<int>(box.DoModal());
  // Brings the screen's frame to the front again, but only if the view survived the box's message
  // loop.
  if (CWnd::FromHandle(self) == this) ActivateOwnFrame();
  return result;
}

// A key of 0 stands for the screen's own id. As with ShowMessage, the result comes back even if
// the view is gone, and callers that go on using members test their window handle.
INT_PTR CViewFormBase::RunModalDialog(CDialog& dialog, int helpId, int key) {
  ClearCopyMarks();
  const HWND self = m_hWnd;
  const INT_PTR result = CClsModalStack::Instance().Run(dialog, key != 0 ? key : GetScreenId(), helpId);
  if (CWnd::FromHandle(self) == this) ActivateOwnFrame();
  return result;
}

void CViewFormBase::ReportInvalidInput(CGridCtrlEx& grid, int row, int col) {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const std::string text = texts->JoinTexts(10257, 10258, "\n") + "\n\n" + texts->JoinTexts(10259, 10260, "\n");
  // The handle and the message number are taken before the box opens, since the grid may no longer
  // exist after it. The test below touches the grid only if the handle still leads to the same
  // object.
  const HWND gridHandle = grid.m_hWnd;
  const BYTE number = GetScreenSpec()->invalidInputMessage;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, text, number != 0 ? MessageCode(number) : std::string());
  if (CWnd::FromHandle(gridHandle) == &grid && row >= 0 && col >= 0) grid.SelectCellAndFocus(row, col);
}

// The module goes into the upper byte and the site into the lower one: module 0x12 and site 0x05
// give 0x1205.
WORD CViewFormBase::ErrorSiteCode(BYTE site) const {
  const SScreenSpec* spec = GetScreenSpec();
  return static_cast<WORD>((spec ? spec->moduleCode : 0) << 8 | site);
}

// Builds eight characters from fixed digits and three bytes in hexadecimal: category 0x20, module
// 0x12 and number 0x05 give "01201205".
std::string CViewFormBase::MessageCode(BYTE number) const {
  const SScreenSpec* spec = GetScreenSpec();
  char code[16];
  std::snprintf(code, sizeof(code), "01%02X%02X%02X", spec ? spec->messageCategory : 0x20, spec ? spec->moduleCode : 0,
                number);
  return code;
}

// --- focus and scrolling ------------------------------------------------------------------------------
bool CViewFormBase::FocusGrid(CGridCtrlEx* grid, int row, int col) {
  // A row or column of -1 asks for the first editable cell, or for the grid itself if there is
  // none. The result is false if there is no grid or the cell does not take the focus, and
  // FocusControl then tries the next possibility.
  if (!grid) return false;
  // A grid on a tab that is not shown: its tab first.
  const int tab = TabOfControl(grid->GetDlgCtrlID());
  if (tab >= 0 && tab != CurrentTab()) SelectTab(tab);
  if (row >= 0 && col >= 0) return grid->SelectCellAndFocus(row, col) != FALSE;
  for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
    for (int c = grid->GetFixedColumnCount(); c < grid->GetColumnCount(); ++c) {
      if (grid->IsCellEditable(r, c)) return grid->SelectCellAndFocus(r, c) != FALSE;
    }
  }
  grid->SetFocus();
  return true;
}

// Tries the declared targets for the id, then a grid or control with that id, then the first grid
// and finally the first tab stop. An id of 0 or less goes straight to the last two.
void CViewFormBase::FocusControl(int id) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  auto focusGrid = [this](CGridCtrlEx* grid, int row, int col) { return FocusGrid(grid, row, col); };
  if (id > 0) {
    for (const SFocusTarget& t : spec->focusTargets) {
      // Several targets may share an id for different models. Those the layout hides are passed
      // over, and the first that takes the focus wins.
      if (t.id != id || LayoutHides(t.control)) continue;
      if (CGridCtrlEx* grid = GetGrid(t.control)) {
        if (focusGrid(grid, t.row, t.column)) return;
      } else if (CWnd* control = GetDlgItem(t.control)) {
        if (const int tab = TabOfControl(t.control); tab >= 0 && tab != CurrentTab()) SelectTab(tab);
        control->SetFocus();
        return;
      }
    }
    if (CGridCtrlEx* grid = GetGrid(id); grid && LayoutHides(id)) {
      // (a grid the model lacks: the first one)
    } else if (grid) {
      if (focusGrid(grid, -1, -1)) return;
    } else if (CWnd* control = GetDlgItem(id)) {
      // A control on a page of the tab strip not shown: its tab first.
      if (const int tab = TabOfControl(id); tab >= 0 && tab != CurrentTab() && !LayoutHides(id)) SelectTab(tab);
      // Tested after the tab switch, since a control on another page is hidden until then. One
      // that is still hidden or disabled leaves the focus to the fallbacks below.
      if (control->IsWindowVisible() && control->IsWindowEnabled()) {
        control->SetFocus();
        return;
      }
    }
  }
  if (!m_grids.empty() && focusGrid(m_grids.front().get(), -1, -1)) return;
  if (!spec->tabOrder.empty()) {
    if (CWnd* control = GetDlgItem(spec->tabOrder.front())) control->SetFocus();
  }
}

void CViewFormBase::SetFailedCell(int row, int column) {
  m_failedRow = row;
  m_failedColumn = column;
}

void CViewFormBase::FocusFailed(int control) {
  // A failed row of 0 or more means that the failure has a cell. Without one, or if the control is
  // no grid, the control itself gets the focus.
  CGridCtrlEx* grid = m_failedRow >= 0 ? GetGrid(control) : nullptr;
  if (grid) {
    const int tab = TabOfControl(control);
    if (tab >= 0 && tab != CurrentTab()) SelectTab(tab);
    grid->SetFocus();
    grid->SelectCellAndFocus(m_failedRow, m_failedColumn);
  } else {
    FocusControl(control);
  }
  // Used up here, so that a later failure on a plain control does not jump to this cell.
  m_failedRow = m_failedColumn = -1;
}

// Finds the next stop that is visible and enabled, going round at the ends. Without a declared
// order it uses the four buttons followed by the grids. The result is null if the control is not
// in the order or no other stop can take the focus.
CWnd* CViewFormBase::NextInTabOrder(int control, bool previous) const {
  const SScreenSpec* spec = GetScreenSpec();
  std::vector<int> order;
  if (spec && !spec->tabOrder.empty()) {
    order.assign(spec->tabOrder.begin(), spec->tabOrder.end());
  } else {
    order = {IDC_SCREEN_OK, IDC_SCREEN_CANCEL, IDC_SCREEN_APPLY, IDC_SCREEN_HELP};
    for (const auto& g : m_grids) order.push_back(g->GetDlgCtrlID());
  }
  const auto at = std::find(order.begin(), order.end(), control);
  if (at == order.end() || order.size() < 2) return nullptr;
  const int n = static_cast<int>(order.size());
  int i = static_cast<int>(at - order.begin());
  for (int step = 0; step < n - 1; ++step) {
    // Going back is adding n - 1: with 4 stops, the one before 0 is (0 + 3) % 4 = 3. After n - 1
    // steps all stops except the starting one have been tried.
    i = (i + (previous ? n - 1 : 1)) % n;
    CWnd* w = GetDlgItem(order[static_cast<std::size_t>(i)]);
    if (w && w->IsWindowVisible() && w->IsWindowEnabled()) return w;
  }
  return nullptr;
}

void CViewFormBase::ScrollWindowIntoView(CWnd* control) {
  CClsScreenHost* host = Host();
  if (!control || !host) return;
  RECT r;
  control->GetWindowRect(&r);
  host->GetScreenManager().ScrollIntoView(r, this);
}

void CViewFormBase::ScrollCellIntoView(CGridCtrlEx& grid, int row, int col) {
  CClsScreenHost* host = Host();
  RECT r;
  if (!host || !grid.GetCellRect(row, col, &r)) return;
  // The screen manager is given screen coordinates, as in ScrollWindowIntoView, while GetCellRect
  // works in the grid's own.
  grid.ClientToScreen(&r);
  host->GetScreenManager().ScrollIntoView(r, this);
}

// --- the protocol ---------------------------------------------------------------------------------------
void CViewFormBase::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  if (!GetScreenSpec()) {
    // The placeholder: the frame builds the pending screen in its place.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_SCREEN_CREATEVIEW, 0, 0);
    return;
  }
  LoadItems();
}

LRESULT CViewFormBase::OnScreenCommit(WPARAM wParam, LPARAM) {
  if (!GetScreenSpec()) return 0;
  // Cleared first, so that a refusal left from an earlier OK or Apply is not reported for this
  // commit. A wParam other than 1 or 2 does nothing and returns 0.
  m_commitRefused = false;
  if (wParam == 1)
    OnOK();
  else if (wParam == 2)
    OnApply();
  // A save that did not succeed refuses the commit: the caller must not go on as if it had.
  return m_commitRefused ? 1 : 0;
}

// Answers 1 for nothing to save, 0 for changes that pass the checks and -1 for changes that fail
// them. The checks run quietly, and the focus moves only if a grid cell failed.
LRESULT CViewFormBase::OnScreenQueryChanged(WPARAM, LPARAM) {
  if (!GetScreenSpec()) return 1;
  SetFocus();
  CollectControls();
  if (!IsChanged()) return 1;
  int failed = 0;
  if (RunChecks(failed, true) == 0) return 0;
  if (m_failedRow >= 0) FocusFailed(failed);
  return -1;
}

// A screen that is already closing answers at once, so the question about saving is not asked
// again. The answer 1 says that the request was handled, not that the screen will close: the user
// may still keep it open.
LRESULT CViewFormBase::OnScreenCloseRequest(WPARAM, LPARAM) {
  if (!GetScreenSpec()) return 0;
  if (m_closing) return 1;
  if (m_cancel.m_hWnd) m_cancel.SetFocus();
  OnCancel();
  return 1;
}

LRESULT CViewFormBase::OnScreenActivate(WPARAM wParam, LPARAM) {
  if (!GetScreenSpec()) return 0;
  ActivateOwnFrame();
  int id = static_cast<int>(static_cast<LPARAM>(wParam));
  // Such a screen ignores the requested control: it uses the default focus and shows the note of
  // its first grid.
  if (GetScreenSpec()->activateFocusesFirst && !GetScreenSpec()->grids.empty()) {
    const SGridSpec& first = GetScreenSpec()->grids.front();
    FocusControl(0);
    SetNoteLine(first.noteKey != 0 ? first.noteKey : first.control);
    return 0;
  }
  // -1 stands for the control the screen manager holds as pending.
  if (id == -1) {
    if (CClsScreenHost* host = Host()) id = host->GetScreenManager().GetPendingControlId();
  }
  if (const int note = FocusRequestedControl(id, false); note != kKeepNoteLine) SetNoteLine(note);
  return 0;
}

int CViewFormBase::FocusRequestedControl(int id, bool atLoad) {
  if (const SScreenSpec* spec = GetScreenSpec(); spec && spec->jackTable)
    spec->jackTable->FocusField(*this, id);
  else
    FocusControl(id);
  return RequestedNote(id, atLoad);
}

LRESULT CViewFormBase::OnScreenItemChanged(WPARAM wParam, LPARAM lParam) {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host || m_closing || spec->ignoreItemChanges) return 0;
  const DWORD item = static_cast<DWORD>(wParam);
  // Label items are tested first because they are treated differently: ReloadLabels keeps the
  // edits of the other items, while the branch for shown items reads everything anew.
  const bool label = std::find(spec->labelItems.begin(), spec->labelItems.end(), item) != spec->labelItems.end();
  if (label) {
    ReloadLabels();
  } else if (ShowsItem(item)) {
    CItemBuffer fresh;
    if (ReadItemsInto(spec->items, fresh, TRUE, spec->siteReload) == 1) {
      // Both buffers take the new data, so the screen counts as unchanged afterwards and edits not
      // yet saved are replaced.
      m_items = fresh;
      m_loaded = fresh;
      FillControls();
    }
  }
  // Comes after the reload, so that OnItemChange already sees the new values in the buffers.
  if (auto change = host->GetScreenManager().TakeItemChange(lParam)) OnItemChange(*change);
  return 0;
}

LRESULT CViewFormBase::OnScreenReloadTexts(WPARAM, LPARAM) {
  // The edits go into the buffer and come back in the new texts (labels, lists, cells a screen
  // words itself); the choice cells are read through the names they show.
  if (!m_registered) {
    ApplyTexts();
    return 0;
  }
  CollectControls();
  ApplyTexts();
  FillControls();
  return 0;
}

LRESULT CViewFormBase::OnButtonSetFocus(WPARAM wParam, LPARAM) {
  // The four buttons empty the note line; a button of the screen with a declared note key shows
  // its note; either is scrolled into view.
  CWnd* button = CWnd::FromHandle(static_cast<HWND>(wParam));
  const SScreenSpec* spec = GetScreenSpec();
  if (!button || !spec || button->GetParent() != this) return 0;
  const int id = button->GetDlgCtrlID();
  const bool own = id == IDC_SCREEN_OK || id == IDC_SCREEN_CANCEL || id == IDC_SCREEN_APPLY || id == IDC_SCREEN_HELP;
  const bool declared = std::any_of(spec->noteKeys.begin(), spec->noteKeys.end(), [id](const SNoteKey& k) { return k.control == id; });
  if (!own && !declared) return 0;
  SetNoteLine(own ? 0 : NoteKeyOfControl(id));
  ScrollWindowIntoView(button);
  return 0;
}

LRESULT CViewFormBase::OnTabSetFocus(WPARAM wParam, LPARAM) {
  if (m_tabs && m_tabs->m_hWnd && m_tabs->m_hWnd == static_cast<HWND>(wParam)) {
    SetNoteLine(0);
    ScrollWindowIntoView(m_tabs.get());
  }
  return 0;
}

BOOL CViewFormBase::PreTranslateMessage(MSG* msg) {
  // The focused button gets the key first, then the walk along the tab order; only what neither
  // takes reaches the base class.
  if (GetScreenSpec() && PressFocusedButton(*this, msg)) return TRUE;
  if (GetScreenSpec() && TabAlongTabOrder(msg)) return TRUE;
  return CFormView::PreTranslateMessage(msg);
}

void CViewFormBase::FocusNextInTabOrder(int control, bool previous) {
  CWnd* next = NextInTabOrder(control, previous);
  if (!next) return;
  // (the grid itself: a program list's id that equals a grid's control id names a cell)
  if (CGridCtrlEx* grid = GetGrid(next->GetDlgCtrlID()))
    FocusGrid(grid, -1, -1);
  else
    next->SetFocus();
}

// Tab and Shift+Tab on a control of the declared order (a grid sees its own Tab and passes it on
// when it leaves the grid); Ctrl+Tab is not the walk's.
bool CViewFormBase::TabAlongTabOrder(const MSG* msg) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->tabOrder.empty() || !msg || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || msg->hwnd == 0)
    return false;
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  // The focus may be in a window inside a control, such as the edit of a combo box. The loop
  // climbs to the direct child of the view, whose id is the one in the tab order.
  CWnd* control = CWnd::FromHandle(msg->hwnd);
  while (control && control->GetParent() != this) control = control->GetParent();
  // Grids are left out because they handle Tab from cell to cell themselves and report leaving by
  // GVN_TABNEXT or GVN_TABPREV.
  if (!control || GetGrid(control->GetDlgCtrlID())) return false;
  const int id = control->GetDlgCtrlID();
  if (std::find(spec->tabOrder.begin(), spec->tabOrder.end(), id) == spec->tabOrder.end()) return false;
  FocusNextInTabOrder(id, GetKeyState(VK_SHIFT) < 0);
  return true;
}

// A control without a declared key uses its own id as the key.
int CViewFormBase::NoteKeyOfControl(int control) const {
  if (const SScreenSpec* spec = GetScreenSpec()) {
    for (const SNoteKey& k : spec->noteKeys) {
      if (k.control == control) return k.key;
    }
  }
  return control;
}

void CViewFormBase::ShowNoteOfFocusedControl(int control) {
  SetNoteLine(NoteKeyOfControl(control));
  if (CWnd* w = GetDlgItem(control)) ScrollWindowIntoView(w);
}

BOOL CViewFormBase::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT code = HIWORD(wParam);
  const int control = LOWORD(wParam);
  if (const SScreenSpec* spec = GetScreenSpec()) {
    if (code == BN_CLICKED && spec->records.copyButton != 0 && control == spec->records.copyButton) {
      CopyShownRecord();
      return TRUE;
    }
    if (code == CBN_DROPDOWN) ClearCopyMarks();
    if (code == CBN_SELCHANGE && spec->records.control != 0 && control == spec->records.control) {
      // Without a selection GetCurSel is negative, and the record then stays as it is.
      if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(control)); combo && combo->GetCurSel() >= 0)
        SelectRecord(combo->GetCurSel());
      return TRUE;
    }
    // Clamping is for typing by the user only, so it is off while the controls are being filled
    // and before the load is complete.
    if (code == EN_CHANGE && !m_filling && m_registered) {
      for (const SScreenField& f : spec->fields) {
        if (f.column < 0 && f.control == control && (f.options & kFieldClamp)) {
          ClampNumberField(*this, control, f.low, f.high);
          return TRUE;
        }
      }
    }
  }
  CWnd* w = (code == EN_SETFOCUS || code == CBN_SETFOCUS || code == BN_SETFOCUS) ? GetDlgItem(control) : nullptr;
  // The code alone does not tell the control's kind (a button's codes share the numbers). Check
  // boxes and radio buttons report their focus only with BS_NOTIFY; the four buttons report it
  // by WM_BUTTON_SETFOCUS.
  const bool button = control == IDC_SCREEN_OK || control == IDC_SCREEN_CANCEL || control == IDC_SCREEN_APPLY ||
                      control == IDC_SCREEN_HELP;
  bool shows = false;
  if (w && code == EN_SETFOCUS) shows = dynamic_cast<CEdit*>(w) != nullptr;
  if (w && code == CBN_SETFOCUS) shows = dynamic_cast<CComboBox*>(w) != nullptr;
  if (w && code == BN_SETFOCUS) shows = dynamic_cast<CButton*>(w) != nullptr && !button;
  if (shows) ShowNoteOfFocusedControl(control);
  return CFormView::OnCommand(wParam, lParam);
}

BOOL CViewFormBase::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* focus = reinterpret_cast<const NMHDR*>(lParam);
  // Of the controls that report their focus by a notification, only date and time controls are
  // treated here; a grid shows its notes through GVN_SELCHANGED.
  if (focus && focus->code == NM_SETFOCUS && !GetGrid(static_cast<int>(focus->idFrom))) {
    if (dynamic_cast<CDateTimeCtrl*>(GetDlgItem(static_cast<int>(focus->idFrom)))) {
      ShowNoteOfFocusedControl(static_cast<int>(focus->idFrom));
    }
  }
  if (CFormView::OnNotify(wParam, lParam, result)) return TRUE;
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  const SScreenSpec* spec = GetScreenSpec();
  if (hdr && spec && spec->tabControl != 0 && hdr->idFrom == static_cast<UINT_PTR>(spec->tabControl) &&
      hdr->code == TCN_SELCHANGE) {
    SelectTab(CurrentTab());
    if (result) *result = 0;
    return TRUE;
  }
  if (hdr && spec && spec->records.control != 0 && hdr->idFrom == static_cast<UINT_PTR>(spec->records.control) &&
      hdr->code == TCN_SELCHANGE) {
    // The strip has already switched by now. SelectRecord still collects into the old record,
    // because the binder keeps that one until SetRecord.
    SelectRecord(SelectedTab(spec->records.control));
    if (result) *result = 0;
    return TRUE;
  }
  CGridCtrlEx* grid = hdr && spec ? GetGrid(static_cast<int>(hdr->idFrom)) : nullptr;
  if (!grid) return FALSE;
  if (result) *result = 0;
  // Valid only because the sender is known to be one of the grids, whose notifications carry a row
  // and a column.
  const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
  const int row = gv->iRow;
  const int col = gv->iColumn;
  const int id = grid->GetDlgCtrlID();
  switch (hdr->code) {
    case GVN_TABNEXT:
    case GVN_TABPREV:
      FocusNextInTabOrder(id, hdr->code == GVN_TABPREV);
      return TRUE;
    case GVN_ROWCOPIED:
      // There is one copied row for the whole screen. Grids that share rows with the source become
      // ready for pasting, after any older mark of theirs is cleared, and the rest lose their
      // marks.
      for (const auto& g : m_grids) {
        if (g.get() == grid) continue;
        if (GridsShareRows(*grid, *g)) {
          if (g->m_nCopyState == 2) g->ClearCopyMark();
          g->m_nCopyState = 2;  // the row may be pasted here too
        } else {
          g->ClearCopyMark();
        }
      }
      return TRUE;
    case GVN_COPYMARKCLEARED:
      // The sender is left out, as it has cleared its own mark already.
      ClearCopyMarks(grid);
      return TRUE;
    case GVN_ROWPASTED:
      // A pasted row may bring other check values, so the dependent cells of all rows are set
      // again before the screen is told.
      ShowCellSwitches(grid, -1);
      OnGridNotify(*grid, hdr->code, row, col);
      grid->Refresh();
      return TRUE;
    case GVN_INVALIDINPUT:
      ReportInvalidInput(*grid, row, col);
      return TRUE;
    case GVN_EDITENDED:
      m_rememberedGrid = id;
      return TRUE;
    case GVN_ENDLABELEDIT:
      if (row >= 0) ShowCellSwitches(grid, row);
      OnGridNotify(*grid, hdr->code, row, col);
      return TRUE;
    case GVN_SELCHANGED: {
      if (spec->jackTable && spec->jackTable->OnSelChanged(*this, *grid, row, col)) return TRUE;
      // The note key of the column wins over that of the grid, and the grid's over its control id.
      // kNoNote empties the line.
      int key = id;
      for (const SGridSpec& g : spec->grids) {
        if (g.control != id) continue;
        if (g.noteKey != 0) key = g.noteKey;
        if (col >= 0 && col < static_cast<int>(g.columns.size()) && g.columns[static_cast<std::size_t>(col)].noteKey != 0)
          key = g.columns[static_cast<std::size_t>(col)].noteKey;
      }
      SetNoteLine(key == kNoNote ? 0 : key);
      if (row >= 0 && col >= 0) ScrollCellIntoView(*grid, row, col);
      return TRUE;
    }
    case GVN_BEGINLABELEDIT:
      ClearCopyMarks(grid);
      OnGridNotify(*grid, hdr->code, row, col);
      return TRUE;
    case NM_DBLCLK: {
      const HWND gridHandle = grid->m_hWnd;
      const int firstCell = grid->GetFixedColumnCount();
      // A double click on a row label may open a dialog for that row. If EditRowOfLabel does not
      // take it, the click goes on to OnGridNotify like one on any other cell.
      if (col >= 0 && col < firstCell && row >= grid->GetFixedRowCount() && EditRowOfLabel(*grid, row)) {
        // (the dialog's loop may have closed the screen meanwhile)
        if (CWnd::FromHandle(gridHandle) == grid) grid->SelectCellAndFocus(row, firstCell);
        return TRUE;
      }
    }
      OnGridNotify(*grid, hdr->code, row, col);
      return TRUE;
    default:
      OnGridNotify(*grid, hdr->code, row, col);
      return TRUE;
  }
}

void CViewFormBase::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (spec && host && m_registered) {
    if (activate) {
      // Returns the focus to the grid it was in when the screen was left; with 0 there is none to
      // return to.
      if (CGridCtrlEx* grid = GetGrid(m_rememberedGrid)) grid->SetFocus();
      host->GetWindowManager().SetCurrentScreen(spec->screenId, m_hWnd);
      host->GetWindowManager().SetHelpId(spec->screenId);
      m_active = true;
    } else if (m_active) {
      // m_active ensures that only the first deactivation gets here. A second one would find the
      // focus elsewhere and forget the grid.
      m_rememberedGrid = 0;
      if (CWnd* focus = CWnd::GetFocus()) {
        if (CWnd* parent = focus->GetParent()) {
          // Only a focus in a child window of the grid counts, such as an open cell editor. The
          // second test makes sure that the grid belongs to this view.
          if (auto* grid = dynamic_cast<CGridCtrlEx*>(parent); grid && GetGrid(grid->GetDlgCtrlID()) == grid)
            m_rememberedGrid = grid->GetDlgCtrlID();
        }
      }
      m_active = false;
    }
    ClearCopyMarks();
  }
  CFormView::OnActivateView(activate, activateView, deactiveView);
}

void CViewFormBase::OnTimer(UINT_PTR id) {
  // The timer must stop before the document closes, because closing destroys the view. Nothing of
  // the view may be used after the call below.
  KillTimer(id);
  if (CDocument* doc = GetDocument()) doc->OnCloseDocument();
}

void CViewFormBase::SaveColumnWidths() {
  const SScreenSpec& spec = *GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!host) return;
  for (const SGridSpec& g : spec.grids) {
    CGridCtrlEx* grid = GetGrid(g.control);
    if (!grid || !g.keepColumnWidths || !grid->m_hWnd) continue;
    std::vector<int> widths;
    for (int c = 0; c < grid->GetColumnCount(); ++c) widths.push_back(grid->GetColumnWidth(c));
    // Widths are stored in pixels as they are on screen, under the same key CreateGrids uses to
    // read them back.
    host->GetWindowManager().SaveGridColumnWidths(widths, g.widthsIndex != 0 ? g.widthsIndex : g.control, spec.screenId);
  }
}

void CViewFormBase::OnDestroy() {
  const SScreenSpec* spec = GetScreenSpec();
  if (spec && m_registered) {
    // Must run here, while the grids still have their windows: a parent gets WM_DESTROY before its
    // children do.
    SaveColumnWidths();
    // Cleared before CloseScreen, so that anything it sets off finds the screen no longer
    // registered. A screen whose load failed skips the whole block.
    m_registered = false;
    if (CClsScreenHost* host = Host()) host->GetScreenManager().CloseScreen(spec->screenId);
  }
  CFormView::OnDestroy();
}

void CViewFormBase::OnSize(UINT kind, int cx, int cy) {
  if (const SScreenSpec* spec = GetScreenSpec()) {
    // Never less than the template itself: a design size smaller than the template's controls
    // would leave the lower and right ones out of reach of the scroll bars.
    SetScrollSizes(MM_TEXT, SIZE{std::max<LONG>(Scaled(spec->designSize.cx), m_templateSize.cx),
                                 std::max<LONG>(Scaled(spec->designSize.cy), m_templateSize.cy)});
  }
  CFormView::OnSize(kind, cx, cy);
}

// --- the binding check ----------------------------------------------------------------------------------
std::vector<std::string> CViewFormBase::CheckBindings() const {
  // Compares the declaration with the controls that were really made and returns a line for each
  // mismatch; an empty list means that none was found. It needs a built screen, since GetDlgItem
  // and GetGrid must find the controls, and it changes nothing.
  std::vector<std::string> problems;
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return problems;
  CClsScreenHost* host = Host();
  auto say = [&](const std::string& what) { problems.push_back("screen " + std::to_string(spec->screenId) + ": " + what); };
  for (const SGridSpec& g : spec->grids) {
    if (!GetGrid(g.control)) say("grid " + std::to_string(g.control) + " was not made");
    if (static_cast<int>(g.columns.size()) < g.fixedColumns) say("grid " + std::to_string(g.control) + " has fewer columns than fixed ones");
  }
  for (std::size_t i = 0; i < spec->fields.size(); ++i) {
    const SScreenField& f = spec->fields[i];
    const std::string name = "field " + std::to_string(i);
    if (std::find(spec->items.begin(), spec->items.end(), f.item) == spec->items.end()) {
      say(name + " names an item the screen does not read");
    } else if (host) {
      const int size = host->GetItemSize(f.item);
      const int records = f.recordStride != 0 ? RecordCount() : 1;
      // The end of the last value in the last row of the last record. With offset 0, 10 rows of
      // stride 4, 2 records of stride 64 and values of 4 bytes this is 0 + 36 + 64 + 4 = 104, so
      // the item must have at least 104 bytes.
      const int last = f.offset + (f.rows > 0 ? (f.rows - 1) * f.stride : 0) + (records - 1) * f.recordStride + FieldBytes(f);
      if (f.offset < 0 || last > size) say(name + " lies outside its item");
    }
    if (f.recordStride != 0 && spec->records.control == 0) say(name + " follows a record selector the screen lacks");
    if (IsChoiceCodec(f.codec) && f.choices.empty()) say(name + " has no choices");
    if (f.column < 0) {
      CWnd* control = GetDlgItem(f.control);
      if (!control || IsGridControl(*spec, f.control)) {
        say(name + " names control " + std::to_string(f.control) + " that the template lacks");
      } else if (f.codec == EFieldCodec::Flag && !dynamic_cast<CButton*>(control)) {
        say(name + " is a flag on a control that is no check box");
      } else if (f.codec == EFieldCodec::Radio) {
        // The buttons of a radio field have consecutive ids: control 1010 with width 3 needs 1010,
        // 1011 and 1012. A width of 0 is checked as one button.
        for (int b = 0; b < std::max(f.width, 1); ++b) {
          if (!dynamic_cast<CButton*>(GetDlgItem(f.control + b))) say(name + " names radio button " + std::to_string(f.control + b) + " that the template lacks");
        }
      } else if (IsChoiceCodec(f.codec) && !dynamic_cast<CComboBox*>(control)) {
        say(name + " is a choice on a control that is no combo box");
      }
      continue;
    }
    const auto g = std::find_if(spec->grids.begin(), spec->grids.end(), [&](const SGridSpec& s) { return s.control == f.control; });
    if (g == spec->grids.end()) {
      say(name + " names grid " + std::to_string(f.control) + " that the screen lacks");
      continue;
    }
    // Fixed columns hold labels, so a field must not be bound to one of them.
    if (f.column >= static_cast<int>(g->columns.size()) || f.column < g->fixedColumns) {
      say(name + " names column " + std::to_string(f.column) + " that grid " + std::to_string(f.control) + " lacks");
      continue;
    }
    // With one fixed row in a grid of 9, a field from row 1 with 8 rows just fits, since 1 + 8 =
    // 9.
    if (f.rows <= 0 || f.firstRow < g->fixedRows || f.firstRow + f.rows > g->rows) say(name + " names rows the grid lacks");
    const EGridCell kind = g->columns[static_cast<std::size_t>(f.column)].kind;
    // Works both ways: a flag needs a check column, and a check column takes nothing but flags.
    if ((f.codec == EFieldCodec::Flag) != (kind == EGridCell::Check)) say(name + " and its column disagree on check cells");
    // A combo cell shows a choice, or a text out of a list the screen offers.
    if ((IsChoiceCodec(f.codec) && kind != EGridCell::Combo) ||
        (kind == EGridCell::Combo && !IsChoiceCodec(f.codec) && f.codec != EFieldCodec::Text))
      say(name + " and its column disagree on combo cells");
  }
  for (const SCaption& c : spec->captions) {
    if (!GetDlgItem(c.control)) say("caption of control " + std::to_string(c.control) + " that the template lacks");
  }
  for (int id : spec->tabOrder) {
    if (!GetDlgItem(id)) say("tab stop " + std::to_string(id) + " that the screen lacks");
  }
  for (const SFocusTarget& t : spec->focusTargets) {
    if (!GetDlgItem(t.control)) say("focus target " + std::to_string(t.id) + " names a control the screen lacks");
  }
  for (const SLayoutRule& r : spec->layout) {
    if (!GetDlgItem(r.control)) say("layout rule for control " + std::to_string(r.control) + " that the template lacks");
    if (r.rule == ELayoutRule::MoveInto && !GetDlgItem(r.place))
      say("layout rule moves into the place of control " + std::to_string(r.place) + " that the template lacks");
  }
  for (const SRowGroup& g : spec->rowGroups) {
    for (const auto& row : g.rows)
      for (int id : row)
        if (!GetDlgItem(id)) say("row group names control " + std::to_string(id) + " that the template lacks");
  }
  for (const SFieldRule& r : spec->rules) {
    // FailingRule passes over such a rule without a word, so this is where the mistake shows.
    if (r.field < 0 || r.field >= static_cast<int>(spec->fields.size())) say("a rule names field " + std::to_string(r.field) + " that the screen lacks");
  }
  if (spec->records.control != 0 && !dynamic_cast<CComboBox*>(GetDlgItem(spec->records.control)) &&
      !dynamic_cast<CTabCtrl*>(GetDlgItem(spec->records.control)))
    say("record selector " + std::to_string(spec->records.control) + " is no list or tab strip of the template");
  for (const SCellSwitch& c : spec->cellSwitches) {
    const auto g = std::find_if(spec->grids.begin(), spec->grids.end(), [&](const SGridSpec& s) { return s.control == c.grid; });
    if (g == spec->grids.end() || c.check >= static_cast<int>(g->columns.size()) || c.column >= static_cast<int>(g->columns.size()) ||
        g->columns[static_cast<std::size_t>(c.check)].kind != EGridCell::Check)
      say("cell switch of grid " + std::to_string(c.grid) + " names columns the grid lacks");
  }
  if (spec->jackTable) spec->jackTable->CheckBindings(*this, problems);
  return problems;
}
