// The settings view base: the placeholder's one job, and the common life of every screen run
// from its declaration.
#include "console/shell/ViewFormBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QTimer>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsItemIdList.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/core/ui/TransparentStatic.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ScreenTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"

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

int Scaled(int length) {
  CClsScreenHost* host = Host();
  return host ? host->GetWindowManager().Scale(length) : length;
}

int FieldBytes(const SScreenField& f) {
  switch (f.codec) {
    case EFieldCodec::Text:
      return f.width;
    case EFieldCodec::Digits:
      return 4 * f.width;
    case EFieldCodec::PairChoice:
      return 8;
    default:
      return 4;
  }
}

std::string NumberText(DWORD value) { return std::to_string(static_cast<int>(value)); }

DWORD ParseNumberText(const std::string& text) {
  return static_cast<DWORD>(static_cast<int>(std::strtol(text.c_str(), nullptr, 10)));
}

std::vector<std::string> Names(const CClsNameNumberMap& map) {
  std::vector<std::string> names;
  map.GetNamesByNumber(names);
  return names;
}

bool IsGridControl(const SScreenSpec& spec, int control) {
  return std::any_of(spec.grids.begin(), spec.grids.end(), [&](const SGridSpec& g) { return g.control == control; });
}

}  // namespace

CViewFormBase::CViewFormBase() : CFormView(141) {}

CViewFormBase::CViewFormBase(UINT templateId) : CFormView(templateId) {}

CViewFormBase::~CViewFormBase() = default;

BOOL CViewFormBase::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style &= ~(WS_VISIBLE | 0x8000u);
  return CFormView::PreCreateWindow(cs);
}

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
  m_templateSize = GetTotalSize();
  BuildScreen();
  return TRUE;
}

// What the class library's views do in WM_CREATE: the buttons' icons, then (screens only) the
// pending control, the grids and the model variants. The template's controls exist only now.
void CViewFormBase::BuildScreen() {
  if (GetDlgItem(IDC_SCREEN_OK) && !m_ok.m_hWnd) m_ok.SubclassDlgItem(IDC_SCREEN_OK, this);
  if (GetDlgItem(IDC_SCREEN_CANCEL) && !m_cancel.m_hWnd) m_cancel.SubclassDlgItem(IDC_SCREEN_CANCEL, this);
  if (GetDlgItem(IDC_SCREEN_APPLY) && !m_apply.m_hWnd) m_apply.SubclassDlgItem(IDC_SCREEN_APPLY, this);
  if (GetDlgItem(IDC_SCREEN_HELP) && !m_help.m_hWnd) m_help.SubclassDlgItem(IDC_SCREEN_HELP, this);
  if (m_ok.m_hWnd) m_ok.SetIcon(137, 0);
  if (m_cancel.m_hWnd) m_cancel.SetIcon(138, 0);
  if (m_apply.m_hWnd) m_apply.SetIcon(270, 0);
  if (m_help.m_hWnd) m_help.SetIcon(139, 0);

  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  if (CClsScreenHost* host = Host()) m_pendingControlId = host->GetScreenManager().GetPendingControlId();
  CreateGrids();
  PlacePicture(spec->picture);
  ApplyLayoutRules();
  if (spec->tabControl != 0 && GetDlgItem(spec->tabControl)) {
    // The strip tells the view when it takes the keyboard; it stands just above the grids,
    // whose places are layout lengths.
    auto tabs = std::make_unique<CTabCtrlEx>();
    if (tabs->SubclassDlgItem(static_cast<UINT>(spec->tabControl), this)) m_tabs = std::move(tabs);
    if (!spec->grids.empty()) PlaceTabStripOverGrid(spec->tabControl, spec->grids.front().control);
    ApplyTabTexts();
    SelectTab(0);
  }
  for (const SScreenField& f : spec->fields) {
    auto* edit = f.column < 0 ? dynamic_cast<CEdit*>(GetDlgItem(f.control)) : nullptr;
    if (!edit) continue;
    if (f.editMask != 0 && !dynamic_cast<CEditCtrlEx*>(edit)) {
      // The mask goes on before the limit, as the masked edit wants it.
      auto masked = std::make_unique<CEditCtrlEx>();
      if (masked->SubclassDlgItem(static_cast<UINT>(f.control), this)) {
        masked->SetMask(f.editMask);
        edit = masked.get();
        m_maskedEdits.push_back(std::move(masked));
      }
    }
    if (f.editLimit > 0)
      edit->LimitText(f.editLimit);
    else if (f.codec == EFieldCodec::Text || f.codec == EFieldCodec::Digits)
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
  const DialogControl* own = tpl && id != 0 ? tpl->FindControl(id) : nullptr;
  if (!own || !GetDlgItem(id)) return;
  auto bitmap = std::make_unique<CBitmap>();
  if (!bitmap->LoadBitmap(static_cast<UINT>(std::atoi(own->text.c_str())))) return;
  if (!m_picture) m_picture = std::make_unique<CTransparentStatic>();
  if (!m_picture->m_hWnd && !m_picture->SubclassDlgItem(static_cast<UINT>(id), this)) return;
  m_pictureBitmap = std::move(bitmap);
  m_picture->SetBitmap(m_pictureBitmap.get());
  const CSize size = m_pictureBitmap->GetSize();
  RECT at;
  m_picture->GetWindowRect(&at);
  ScreenToClient(&at);
  int w = size.cx;
  int h = size.cy;
  if (CClsScreenHost* host = Host()) {
    const RECT scaled = host->GetWindowManager().ScaleRect(0, 0, size.cx, size.cy);
    if (h < scaled.bottom) {
      w = scaled.right + 5;
      h = scaled.bottom;
    }
  }
  m_picture->MoveWindow(at.left, at.top, w, h);

  const SIZE drawn = CTransparentStatic::ScaledSize(w, h);
  if (drawn.cx == w && drawn.cy == h) return;
  const double kx = static_cast<double>(drawn.cx) / w;
  const double ky = static_cast<double>(drawn.cy) / h;
  const SIZE base = GetDialogBaseUnits(tpl->fontFace.c_str(), tpl->fontPoint, tpl->fontWeight, tpl->fontItalic, 96);
  auto at96 = [base](const DialogControl& c) { return DialogUnitsToPixels(RECT{c.x, c.y, c.x + c.cx, c.y + c.cy}, base); };
  const RECT picture = at96(*own);
  for (const DialogControl& c : tpl->controls) {
    CWnd* control = c.id != id ? GetDlgItem(c.id) : nullptr;
    const RECT r = at96(c);
    if (!control || r.left < picture.left || r.top < picture.top || r.right > picture.left + size.cx ||
        r.bottom > picture.top + size.cy)
      continue;
    RECT now;
    control->GetWindowRect(&now);
    const int left = at.left + static_cast<int>(std::lround((r.left - picture.left) * kx));
    const int top = at.top + static_cast<int>(std::lround((r.top - picture.top) * ky));
    const int right = at.left + static_cast<int>(std::lround((r.right - picture.left) * kx));
    // A combo box keeps the height of its closed box.
    const bool combo = dynamic_cast<CComboBox*>(control) != nullptr;
    const int bottom = combo ? top + (now.bottom - now.top) : at.top + static_cast<int>(std::lround((r.bottom - picture.top) * ky));
    control->MoveWindow(left, top, right - left, bottom - top);
  }
}

void CViewFormBase::CreateGrids() {
  const SScreenSpec& spec = *GetScreenSpec();
  CClsScreenHost* host = Host();
  for (const SGridSpec& g : spec.grids) {
    auto grid = std::make_unique<CGridCtrlEx>();
    const RECT rect = host ? host->GetWindowManager().ScaleRect(g.rect) : g.rect;
    if (!grid->Create(rect, this, static_cast<UINT>(g.control), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) continue;
    const int cols = static_cast<int>(g.columns.size());
    grid->SetRowCount(g.rows);
    grid->SetColumnCount(cols);
    grid->SetFixedRowCount(g.fixedRows);
    grid->SetFixedColumnCount(g.fixedColumns);
    for (int r = 0; r < g.rows; ++r) grid->SetRowHeight(r, Scaled(g.rowHeight));
    std::vector<int> codes;
    bool anyCode = false;
    for (int c = 0; c < cols; ++c) {
      const SGridColumn& col = g.columns[static_cast<std::size_t>(c)];
      grid->SetColumnWidth(c, Scaled(col.width));
      codes.push_back(col.code);
      anyCode = anyCode || col.code != 0;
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
        if (CGridCell* cell = grid->GetCell(r, c)) {
          cell->SetInputFilter(col.filter);
          cell->SetMaxLength(col.maxLength);
        }
      }
      if (col.noValue) grid->SetNoValueCells(g.fixedRows, c, g.rows - 1, c, TRUE);
    }
    if (g.rowLabelBase != 0 && g.fixedColumns > 0) {
      for (int r = g.fixedRows; r < g.rows; ++r) {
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
    if (anyCode) grid->SetColumnCodes(codes);
    grid->SetEnterAsDoubleClick(g.enterAsDoubleClick);
    for (const SScreenField& f : spec.fields) {
      if (f.control != g.control || f.column < 0) continue;
      if (f.options & kFieldMasked) {
        grid->SetMaskedColumn(f.column, TRUE);
        grid->SetNoValueCells(f.firstRow, f.column, f.firstRow + f.rows - 1, f.column, TRUE);
      }
      for (int r = f.firstRow; r < f.firstRow + f.rows; ++r) {
        CGridCell* cell = grid->GetCell(r, f.column);
        if (cell && f.codec == EFieldCodec::Text && cell->GetMaxLength() == 0) cell->SetMaxLength(f.width);
        if (cell && f.codec == EFieldCodec::Digits && cell->GetMaxLength() == 0) cell->SetMaxLength(f.width);
        if (f.options & kFieldReadOnly) grid->SetItemState(r, f.column, GVIS_READONLY);
      }
    }
    // Stored widths count only when they were stored for as many columns as the grid has.
    if (g.keepColumnWidths && g.restoreColumnWidths && host) {
      std::vector<int> widths;
      host->GetWindowManager().LoadGridColumnWidths(widths, g.widthsIndex != 0 ? g.widthsIndex : g.control, spec.screenId);
      if (static_cast<int>(widths.size()) == cols) {
        for (int c = 0; c < cols; ++c) {
          if (widths[static_cast<std::size_t>(c)] != 0) grid->SetColumnWidth(c, widths[static_cast<std::size_t>(c)]);
        }
      }
    }
    m_grids.push_back(std::move(grid));
  }
}

void CViewFormBase::ApplyLayoutRules() {
  const SScreenSpec& spec = *GetScreenSpec();
  CClsAppServices* app = CClsAppServices::Get();
  const int model = app ? app->GetModel() : 0;
  const int pbx = app ? app->GetPbxType() : 0;
  for (const SLayoutRule& rule : spec.layout) {
    const bool modelMatches = rule.models == 0 || (model >= 0 && model < 32 && ((rule.models >> model) & 1u));
    if (!modelMatches || (rule.pbxType != 0 && rule.pbxType != pbx)) continue;
    CWnd* control = GetDlgItem(rule.control);
    if (!control) continue;
    RECT r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    switch (rule.rule) {
      case ELayoutRule::Hide:
        control->ShowWindow(SW_HIDE);
        control->EnableWindow(FALSE);
        break;
      case ELayoutRule::Move:
        control->MoveWindow(r.left + Scaled(rule.dx), r.top + Scaled(rule.dy), r.right - r.left, r.bottom - r.top);
        break;
      case ELayoutRule::CloseUp: {
        control->ShowWindow(SW_HIDE);
        control->EnableWindow(FALSE);
        const int by = (r.bottom - r.top) + Scaled(rule.dy);
        for (CWnd* other : GetChildren()) {
          if (other == control) continue;
          RECT o;
          other->GetWindowRect(&o);
          ScreenToClient(&o);
          if (o.top >= r.bottom) other->MoveWindow(o.left, o.top - by, o.right - o.left, o.bottom - o.top);
        }
        break;
      }
    }
  }
}

CGridCtrlEx* CViewFormBase::GetGrid(int control) const {
  for (const auto& g : m_grids) {
    if (g->GetDlgCtrlID() == control) return g.get();
  }
  return nullptr;
}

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

int CViewFormBase::SelectedTab(int tabId) const {
  auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(tabId));
  return tabs ? std::max(0, tabs->GetCurSel()) : 0;
}

void CViewFormBase::ShowTabGrid(int tabId, int tab, int firstGridId, int grids) {
  ClearCopyMarks();
  if (auto* tabs = dynamic_cast<CTabCtrl*>(GetDlgItem(tabId))) tabs->SetCurSel(tab);
  for (int g = 0; g < grids; ++g) {
    if (CGridCtrlEx* grid = GetGrid(firstGridId + g)) grid->ShowWindow(g == tab ? SW_SHOW : SW_HIDE);
  }
}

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
        if (m.row1 == r && m.col1 == c) lastRow = std::min(m.row2, fixed - 1), lastColumn = m.col2;
      }
      int width = 0;
      for (int k = c; k <= lastColumn && k < grid->GetColumnCount(); ++k) width += grid->GetColumnWidth(k);
      RECT rc{0, 0, std::max(1, width - kCellMarginX), 0};
      dc.DrawText(text, &rc, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
      const int rows = lastRow - r + 1;
      perRow = std::max(perRow, (rc.bottom - rc.top + kCellMarginY + rows - 1) / rows);
    }
  }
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
  if (total + frame > outer.bottom - outer.top) grid->MoveWindow(outer.left, outer.top, outer.right - outer.left, total + frame);
}

int CViewFormBase::CurrentTab() const {
  const SScreenSpec* spec = GetScreenSpec();
  return spec && spec->tabControl != 0 ? SelectedTab(spec->tabControl) : 0;
}

void CViewFormBase::SelectTab(int tab) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->tabControl == 0) return;
  const int tabs = static_cast<int>(std::min(spec->tabTexts.size(), spec->grids.size()));
  if (tab < 0 || tab >= tabs) return;
  ClearCopyMarks();
  if (auto* strip = dynamic_cast<CTabCtrl*>(GetDlgItem(spec->tabControl))) strip->SetCurSel(tab);
  for (int t = 0; t < tabs; ++t) {
    if (CGridCtrlEx* grid = GetGrid(spec->grids[static_cast<std::size_t>(t)].control))
      grid->ShowWindow(t == tab ? SW_SHOW : SW_HIDE);
  }
}

int CViewFormBase::TabOfGrid(int control) const {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || spec->tabControl == 0) return -1;
  const std::size_t tabs = std::min(spec->tabTexts.size(), spec->grids.size());
  for (std::size_t t = 0; t < tabs; ++t) {
    if (spec->grids[t].control == control) return static_cast<int>(t);
  }
  return -1;
}

void CViewFormBase::ApplyTabTexts() {
  const SScreenSpec* spec = GetScreenSpec();
  auto* strip = spec && spec->tabControl != 0 ? dynamic_cast<CTabCtrl*>(GetDlgItem(spec->tabControl)) : nullptr;
  CClsTextTable* texts = AppTexts();
  if (!strip || !texts) return;
  for (std::size_t t = 0; t < spec->tabTexts.size(); ++t) {
    const std::string text = texts->GetText(spec->tabTexts[t]);
    const std::string caption = text.find('%') != std::string::npos ? texts->FormatText(spec->tabTexts[t], static_cast<int>(t) + 1) : text;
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
void CViewFormBase::BuildChoiceMaps() {
  const SScreenSpec& spec = *GetScreenSpec();
  m_choiceMaps.clear();
  for (const SScreenField& f : spec.fields) {
    auto map = std::make_unique<CClsNameNumberMap>();
    for (const SChoice& c : f.choices) map->Add(AppText(c.text), c.number);
    m_choiceMaps.push_back(std::move(map));
  }
}

void CViewFormBase::ApplyTexts() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const SScreenRow* row = FindScreenRow(spec->screenId);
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
  for (const SCaption& c : spec->captions) SetDlgItemText(c.control, texts->GetText(c.text).c_str());
  ApplyTabTexts();
  for (const SGridSpec& g : spec->grids) {
    CGridCtrlEx* grid = GetGrid(g.control);
    if (!grid || g.fixedRows == 0) continue;
    for (std::size_t c = 0; c < g.columns.size(); ++c) {
      if (g.columns[c].header != 0) grid->SetItemText(0, static_cast<int>(c), texts->GetText(g.columns[c].header));
    }
  }

  // Choice lists: the values stay, their names follow the language.
  std::vector<std::unique_ptr<CClsNameNumberMap>> old = std::move(m_choiceMaps);
  BuildChoiceMaps();
  for (std::size_t i = 0; i < spec->fields.size(); ++i) {
    const SScreenField& f = spec->fields[i];
    if (!IsChoiceCodec(f.codec)) continue;
    const CClsNameNumberMap* before = i < old.size() ? old[i].get() : nullptr;
    const CClsNameNumberMap& now = *m_choiceMaps[i];
    const std::vector<std::string> names = Names(now);
    if (f.column < 0) {
      auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(f.control));
      if (!combo) continue;
      int number = 0;
      bool had = false;
      if (before && combo->GetCurSel() >= 0) {
        std::string name;
        combo->GetLBText(combo->GetCurSel(), name);
        had = before->LookupByName(name, number) != FALSE;
      }
      combo->ResetContent();
      for (const std::string& n : names) combo->AddString(n.c_str());
      if (had) {
        std::string name;
        if (now.LookupByNumber(number, name)) {
          const auto it = std::find(names.begin(), names.end(), name);
          combo->SetCurSel(static_cast<int>(it - names.begin()));
        }
      }
      continue;
    }
    CGridCtrlEx* grid = GetGrid(f.control);
    if (!grid) continue;
    for (int r = f.firstRow; r < f.firstRow + f.rows; ++r) {
      auto* cell = dynamic_cast<CGridCellCombo*>(grid->GetCell(r, f.column));
      if (!cell) continue;
      int number = 0;
      const bool had = before && before->LookupByName(cell->GetText(), number);
      cell->SetOptions(names);
      std::string name;
      if (had && now.LookupByNumber(number, name)) cell->SetText(name);
    }
  }

  // The language font on everything the screen shows.
  LOGFONT lf = texts->GetMainFont();
  auto font = std::make_unique<CFont>();
  font->CreateFontIndirect(&lf);
  for (CWnd* child : GetChildren()) child->SetFont(font.get(), TRUE);
  m_font = std::move(font);
  for (const auto& g : m_grids) g->Refresh();
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

std::string CViewFormBase::NoteText(int noteKey) {
  CClsScreenHost* host = Host();
  std::string number, title;
  if (noteKey == 0 || !host || !host->GetItemTexts(GetScreenId(), noteKey, number, title)) return {};
  return number + " " + title;
}

void CViewFormBase::SetNoteLine(int noteKey) { SetDlgItemText(IDC_SCREEN_NOTE, NoteText(noteKey).c_str()); }

// --- fields -------------------------------------------------------------------------------------
void CViewFormBase::FillField(const SScreenField& f) {
  const SScreenSpec& spec = *GetScreenSpec();
  const std::size_t index = static_cast<std::size_t>(&f - spec.fields.data());
  const CClsNameNumberMap* choices = index < m_choiceMaps.size() ? m_choiceMaps[index].get() : nullptr;
  auto textOf = [&](int offset) -> std::string {
    switch (f.codec) {
      case EFieldCodec::Text:
        return m_items.GetText(f.item, offset, f.width);
      case EFieldCodec::Digits:
        return m_items.GetDigits(f.item, offset, f.width);
      case EFieldCodec::Choice: {
        std::string name;
        if (choices) choices->LookupByNumber(static_cast<int>(m_items.GetNum(f.item, offset)), name);
        return name;
      }
      case EFieldCodec::PairChoice: {
        std::string name;
        const int number = PairChoiceNumber(static_cast<int>(m_items.GetNum(f.item, offset)),
                                            static_cast<int>(m_items.GetNum(f.item, offset + 4)));
        if (choices) choices->LookupByNumber(number, name);
        return name;
      }
      default:
        return NumberText(m_items.GetNum(f.item, offset));
    }
  };
  if (f.column < 0) {
    CWnd* control = GetDlgItem(f.control);
    if (!control) return;
    if (f.codec == EFieldCodec::Flag) {
      if (auto* button = dynamic_cast<CButton*>(control)) button->SetCheck(m_items.GetNum(f.item, f.offset) != 0 ? 1 : 0);
    } else if (f.codec == EFieldCodec::Radio) {
      const DWORD value = m_items.GetNum(f.item, f.offset);
      for (int i = 0; i < f.width; ++i) {
        if (auto* button = dynamic_cast<CButton*>(GetDlgItem(f.control + i))) button->SetCheck(value == static_cast<DWORD>(i) ? 1 : 0);
      }
    } else if (IsChoiceCodec(f.codec)) {
      if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        const std::vector<std::string> names = choices ? Names(*choices) : std::vector<std::string>();
        const auto it = std::find(names.begin(), names.end(), textOf(f.offset));
        combo->SetCurSel(it == names.end() ? -1 : static_cast<int>(it - names.begin()));
      }
    } else {
      control->SetWindowText(textOf(f.offset));
    }
    return;
  }
  CGridCtrlEx* grid = GetGrid(f.control);
  if (!grid) return;
  for (int i = 0; i < f.rows; ++i) {
    const int row = f.firstRow + i;
    const int offset = f.offset + i * f.stride;
    if (f.codec == EFieldCodec::Flag) {
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, f.column)))
        check->SetCheck(m_items.GetNum(f.item, offset) != 0 ? 1 : 0);
    } else {
      grid->SetCellValue(row, f.column, textOf(offset));
    }
  }
}

void CViewFormBase::CollectField(const SScreenField& f) {
  if (f.options & kFieldReadOnly) return;
  const SScreenSpec& spec = *GetScreenSpec();
  const std::size_t index = static_cast<std::size_t>(&f - spec.fields.data());
  const CClsNameNumberMap* choices = index < m_choiceMaps.size() ? m_choiceMaps[index].get() : nullptr;
  auto store = [&](int offset, const std::string& text) {
    switch (f.codec) {
      case EFieldCodec::Text:
        m_items.SetText(f.item, offset, f.width, text);
        break;
      case EFieldCodec::Digits:
        m_items.SetDigits(f.item, offset, f.width, text);
        break;
      case EFieldCodec::Choice: {
        int number = 0;
        // A name that is no choice (an empty cell) keeps the stored value.
        if (choices && choices->LookupByName(text, number)) m_items.SetNum(f.item, offset, static_cast<DWORD>(number));
        break;
      }
      case EFieldCodec::PairChoice: {
        int number = 0;
        if (choices && choices->LookupByName(text, number)) {
          int kind = 0, value = 0;
          PairChoiceParts(number, kind, value);
          m_items.SetNum(f.item, offset, static_cast<DWORD>(kind));
          m_items.SetNum(f.item, offset + 4, static_cast<DWORD>(value));
        }
        break;
      }
      default:
        m_items.SetNum(f.item, offset, ParseNumberText(text));
        break;
    }
  };
  if (f.column < 0) {
    CWnd* control = GetDlgItem(f.control);
    if (!control) return;
    if (f.codec == EFieldCodec::Flag) {
      if (auto* button = dynamic_cast<CButton*>(control)) m_items.SetNum(f.item, f.offset, button->GetCheck() ? 1 : 0);
    } else if (f.codec == EFieldCodec::Radio) {
      // No button set keeps the stored value.
      for (int i = 0; i < f.width; ++i) {
        auto* button = dynamic_cast<CButton*>(GetDlgItem(f.control + i));
        if (button && button->GetCheck()) {
          m_items.SetNum(f.item, f.offset, static_cast<DWORD>(i));
          break;
        }
      }
    } else if (IsChoiceCodec(f.codec)) {
      if (auto* combo = dynamic_cast<CComboBox*>(control)) {
        if (combo->GetCurSel() >= 0) {
          std::string name;
          combo->GetLBText(combo->GetCurSel(), name);
          store(f.offset, name);
        }
      }
    } else {
      store(f.offset, control->GetWindowTextString());
    }
    return;
  }
  CGridCtrlEx* grid = GetGrid(f.control);
  if (!grid) return;
  for (int i = 0; i < f.rows; ++i) {
    const int row = f.firstRow + i;
    const int offset = f.offset + i * f.stride;
    if (f.codec == EFieldCodec::Flag) {
      if (auto* check = dynamic_cast<CGridCellCheck*>(grid->GetCell(row, f.column)))
        m_items.SetNum(f.item, offset, check->IsChecked() ? 1 : 0);
    } else {
      store(offset, grid->GetCellValue(row, f.column));
    }
  }
}

void CViewFormBase::FillControls() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  for (const SScreenField& f : spec->fields) FillField(f);
  for (const auto& g : m_grids) g->Refresh();
  OnFilled();
}

void CViewFormBase::CollectControls() {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  for (const auto& g : m_grids) {
    if (g->IsEditing()) g->EndEditing();
  }
  OnCollecting();
  for (const SScreenField& f : spec->fields) CollectField(f);
  OnCollected();
}

bool CViewFormBase::IsChanged() const {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec || m_items.Size() != m_loaded.Size()) return false;
  CItemBuffer now = m_items;
  CItemBuffer then = m_loaded;
  for (const SCompareGap& gap : spec->compareGaps) {
    for (int i = 0; i < gap.count; ++i) {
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
int CViewFormBase::LoadItems() {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host) return 0;
  ApplyTexts();
  SetNoteLine(0);
  CClsItemIdList ids;
  for (DWORD id : spec->items) ids.AddTail(id);
  int result = 0;
  if (m_items.Layout(spec->items, [host](DWORD id) { return host->GetItemSize(id); }))
    result = host->ReadItems(ids, m_items.Data(), TRUE);
  if (result != 1) {
    if (CChildFrame* frame = Frame()) frame->SetViewFailed(1);
    if (result == -1) {
      int code = 0, place = 0;
      host->TakeLastError(code, place);
      host->PostCommError(code, ErrorSiteCode(spec->siteLoad));
    }
    return result == -1 ? -1 : 0;
  }
  if (!AcceptLoadedItems()) {
    if (CChildFrame* frame = Frame()) frame->SetViewFailed(1);
    return 0;
  }
  m_loaded = m_items;
  host->GetWindowManager().RegisterScreen(spec->screenId, m_hWnd);
  m_registered = true;
  host->OnScreenOpened(spec->screenId);
  FillControls();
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
  const std::span<const DWORD> list = spec->saveItems.empty() ? spec->items : spec->saveItems;
  CItemBuffer out;
  if (!out.Layout(list, [this](DWORD id) { return m_items.SizeOf(id); })) return 0;
  CClsItemIdList ids;
  for (DWORD id : list) {
    ids.AddTail(id);
    out.SetBlock(id, m_items.Block(id));
  }
  const int result = host->WriteItems(ids, out.Data(), TRUE);
  if (result == 1) {
    const CItemBuffer previous = m_loaded;
    std::vector<DWORD> changedShared;
    for (DWORD id : spec->sharedItems) {
      if (m_items.Block(id) != m_loaded.Block(id)) changedShared.push_back(id);
    }
    m_loaded = m_items;
    for (DWORD id : changedShared) {
      SItemChange change;
      change.itemId = id;
      change.senderScreenId = spec->screenId;
      change.bytes = m_items.Block(id);
      host->GetScreenManager().BroadcastItemChanged(change);
    }
    OnSaved(previous);
    return 1;
  }
  if (result == -1) {
    int code = 0, place = 0;
    host->TakeLastError(code, place);
    host->PostCommError(code, ErrorSiteCode(spec->siteSave));
  }
  return result == -1 ? -1 : 0;
}

// The label items come together (the numbering plan writes numbers and names at once): all of
// them are read again in one list.
int CViewFormBase::ReloadLabels() {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host || spec->labelItems.empty()) return 0;
  CItemBuffer fresh;
  if (!fresh.Layout(spec->labelItems, [host](DWORD id) { return host->GetItemSize(id); })) return 0;
  CClsItemIdList ids;
  for (DWORD id : spec->labelItems) ids.AddTail(id);
  const int result = host->ReadItems(ids, fresh.Data(), FALSE);
  if (result == 1) {
    // Into both buffers, so that the screen's own changed state stays as it was.
    CollectControls();
    for (DWORD id : spec->labelItems) {
      m_items.SetBlock(id, fresh.Block(id));
      m_loaded.SetBlock(id, fresh.Block(id));
    }
    FillControls();
  } else if (result == -1) {
    int code = 0, place = 0;
    host->TakeLastError(code, place);
    host->PostCommError(code, ErrorSiteCode(spec->siteReload));
  }
  return result;
}

// --- the flows ---------------------------------------------------------------------------------------
bool CViewFormBase::CheckAndSave() {
  CollectControls();
  int failed = 0;
  m_failedRow = m_failedColumn = -1;
  if (const int rule = ValidateScreenData(failed)) {
    ReportInvalidData(rule);
    FocusFailed(failed);
    return false;
  }
  if (RefreshItems() != 1) return false;
  PrepareSave();
  if (IsChanged() && (!ConfirmSave() || SaveItems() != 1)) return false;
  return true;
}

int CViewFormBase::RefreshItems() {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || spec->refreshItems.empty()) return 1;
  if (!host) return 0;
  CItemBuffer fresh;
  if (!fresh.Layout(spec->refreshItems, [this](DWORD id) { return m_items.SizeOf(id); })) return 0;
  CClsItemIdList ids;
  for (DWORD id : spec->refreshItems) ids.AddTail(id);
  const int result = host->ReadItems(ids, fresh.Data(), TRUE);
  if (result == 1) {
    for (DWORD id : spec->refreshItems) {
      m_items.SetBlock(id, fresh.Block(id));
      m_loaded.SetBlock(id, fresh.Block(id));
    }
  } else if (result == -1) {
    int code = 0, place = 0;
    host->TakeLastError(code, place);
    host->PostCommError(code, ErrorSiteCode(spec->siteRefresh));
  }
  return result;
}

void CViewFormBase::ClearCopyMarks(const CGridCtrlEx* except) {
  for (const auto& g : m_grids) {
    if (g.get() != except && g->m_nCopyState == 2) g->ClearCopyMark();
  }
}

void CViewFormBase::StartClose() {
  ClearCopyMarks();
  m_closing = true;
  EnableWindow(FALSE);
  SetTimer(TIMER_VIEW_CLOSE, kViewCloseDelayMs);
}

void CViewFormBase::OnOK() {
  if (!GetScreenSpec()) return;
  ClearCopyMarks();
  if (!CheckAndSave()) {
    m_commitRefused = true;
    return;
  }
  StartClose();
}

void CViewFormBase::OnApply() {
  if (!GetScreenSpec()) return;
  ClearCopyMarks();
  if (!CheckAndSave()) m_commitRefused = true;
  ClearCopyMarks();
}

void CViewFormBase::OnCancel() {
  if (!GetScreenSpec()) return;
  ClearCopyMarks();
  CollectControls();
  if (!IsChanged()) {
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

int CViewFormBase::ShowMessage(int icon, int buttonSet, int defaultButton, const std::string& text,
                               const std::string& code) {
  CDlgMessageDialog box(this);
  box.SetStyle(icon, buttonSet, defaultButton);
  box.SetText(text);
  if (!code.empty()) box.SetCodedText(code);
  const HWND self = m_hWnd;
  const int result = static_cast<int>(box.DoModal());
  if (CWnd::FromHandle(self) == this) ActivateOwnFrame();
  return result;
}

INT_PTR CViewFormBase::RunModalDialog(CDialog& dialog, int helpId) {
  CClsScreenHost* host = Host();
  ClearCopyMarks();
  const int key = GetScreenId();
  // The dialog's window exists only inside DoModal: register it from the first turn of its loop.
  QObject guard;
  QTimer::singleShot(0, &guard, [&dialog, host, key, helpId] {
    if (!host || !dialog.m_hWnd) return;
    host->GetWindowManager().RegisterDialog(key, dialog.m_hWnd);
    host->GetWindowManager().SetHelpId(helpId);
  });
  const HWND self = m_hWnd;
  const INT_PTR result = dialog.DoModal();
  if (host) {
    host->GetWindowManager().UnregisterDialog(key, 0);
    host->GetWindowManager().SetHelpId(key);
  }
  if (CWnd::FromHandle(self) == this) ActivateOwnFrame();
  return result;
}

void CViewFormBase::ReportInvalidInput(CGridCtrlEx& grid, int row, int col) {
  CClsTextTable* texts = AppTexts();
  if (!texts) return;
  const std::string text = texts->JoinTexts(10257, 10258, "\n") + "\n\n" + texts->JoinTexts(10259, 10260, "\n");
  const HWND gridHandle = grid.m_hWnd;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, text, MessageCode(GetScreenSpec()->invalidInputMessage));
  if (CWnd::FromHandle(gridHandle) == &grid && row >= 0 && col >= 0) grid.SelectCellAndFocus(row, col);
}

WORD CViewFormBase::ErrorSiteCode(BYTE site) const {
  const SScreenSpec* spec = GetScreenSpec();
  return static_cast<WORD>((spec ? spec->moduleCode : 0) << 8 | site);
}

std::string CViewFormBase::MessageCode(BYTE number) const {
  const SScreenSpec* spec = GetScreenSpec();
  char code[16];
  std::snprintf(code, sizeof(code), "0120%02X%02X", spec ? spec->moduleCode : 0, number);
  return code;
}

// --- focus and scrolling ------------------------------------------------------------------------------
void CViewFormBase::FocusControl(int id) {
  const SScreenSpec* spec = GetScreenSpec();
  if (!spec) return;
  auto focusGrid = [this](CGridCtrlEx* grid, int row, int col) {
    if (!grid) return false;
    // A grid on a tab that is not shown: its tab first.
    const int tab = TabOfGrid(grid->GetDlgCtrlID());
    if (tab >= 0 && tab != CurrentTab()) SelectTab(tab);
    if (row >= 0 && col >= 0) return grid->SelectCellAndFocus(row, col) != FALSE;
    for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
      for (int c = grid->GetFixedColumnCount(); c < grid->GetColumnCount(); ++c) {
        if (grid->IsCellEditable(r, c)) return grid->SelectCellAndFocus(r, c) != FALSE;
      }
    }
    grid->SetFocus();
    return true;
  };
  if (id > 0) {
    for (const SFocusTarget& t : spec->focusTargets) {
      if (t.id != id) continue;
      if (CGridCtrlEx* grid = GetGrid(t.control)) {
        if (focusGrid(grid, t.row, t.column)) return;
      } else if (CWnd* control = GetDlgItem(t.control)) {
        control->SetFocus();
        return;
      }
    }
    if (CGridCtrlEx* grid = GetGrid(id)) {
      if (focusGrid(grid, -1, -1)) return;
    } else if (CWnd* control = GetDlgItem(id)) {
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
  CGridCtrlEx* grid = m_failedRow >= 0 ? GetGrid(control) : nullptr;
  if (grid) {
    const int tab = TabOfGrid(control);
    if (tab >= 0 && tab != CurrentTab()) SelectTab(tab);
    grid->SetFocus();
    grid->SelectCellAndFocus(m_failedRow, m_failedColumn);
  } else {
    FocusControl(control);
  }
  m_failedRow = m_failedColumn = -1;
}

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
  m_commitRefused = false;
  if (wParam == 1)
    OnOK();
  else if (wParam == 2)
    OnApply();
  // A save that did not succeed refuses the commit: the caller must not go on as if it had.
  return m_commitRefused ? 1 : 0;
}

LRESULT CViewFormBase::OnScreenQueryChanged(WPARAM, LPARAM) {
  if (!GetScreenSpec()) return 1;
  SetFocus();
  CollectControls();
  if (!IsChanged()) return 1;
  int failed = 0;
  m_failedRow = m_failedColumn = -1;
  if (ValidateScreenData(failed) == 0) return 0;
  if (m_failedRow >= 0) FocusFailed(failed);
  return -1;
}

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
  if (GetScreenSpec()->activateFocusesFirst && !GetScreenSpec()->grids.empty()) {
    const SGridSpec& first = GetScreenSpec()->grids.front();
    FocusControl(0);
    SetNoteLine(first.noteKey != 0 ? first.noteKey : first.control);
    return 0;
  }
  if (id == -1) {
    if (CClsScreenHost* host = Host()) id = host->GetScreenManager().GetPendingControlId();
  }
  if (const int note = FocusRequestedControl(id, false); note != kKeepNoteLine) SetNoteLine(note);
  return 0;
}

int CViewFormBase::FocusRequestedControl(int id, bool atLoad) {
  FocusControl(id);
  return RequestedNote(id, atLoad);
}

LRESULT CViewFormBase::OnScreenItemChanged(WPARAM wParam, LPARAM lParam) {
  const SScreenSpec* spec = GetScreenSpec();
  CClsScreenHost* host = Host();
  if (!spec || !host || m_closing || spec->ignoreItemChanges) return 0;
  const DWORD item = static_cast<DWORD>(wParam);
  const bool label = std::find(spec->labelItems.begin(), spec->labelItems.end(), item) != spec->labelItems.end();
  if (label) {
    ReloadLabels();
  } else if (ShowsItem(item)) {
    CClsItemIdList ids;
    for (DWORD id : spec->items) ids.AddTail(id);
    CItemBuffer fresh = m_items;
    const int result = host->ReadItems(ids, fresh.Data(), TRUE);
    if (result == 1) {
      m_items = fresh;
      m_loaded = fresh;
      FillControls();
    } else if (result == -1) {
      int code = 0, place = 0;
      host->TakeLastError(code, place);
      host->PostCommError(code, ErrorSiteCode(spec->siteReload));
    }
  }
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
  const HWND button = static_cast<HWND>(wParam);
  for (CIconButton* b : {&m_ok, &m_cancel, &m_apply, &m_help}) {
    if (b->m_hWnd && b->m_hWnd == button) {
      SetNoteLine(0);
      ScrollWindowIntoView(b);
      break;
    }
  }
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
  if (GetScreenSpec() && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && msg->hwnd != 0) {
    if (msg->hwnd == m_ok.m_hWnd) {
      OnOK();
      return TRUE;
    }
    if (msg->hwnd == m_cancel.m_hWnd) {
      OnCancel();
      return TRUE;
    }
    if (msg->hwnd == m_apply.m_hWnd) {
      OnApply();
      return TRUE;
    }
    if (msg->hwnd == m_help.m_hWnd) {
      OnHelp();
      return TRUE;
    }
  }
  return CFormView::PreTranslateMessage(msg);
}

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
  CGridCtrlEx* grid = hdr && spec ? GetGrid(static_cast<int>(hdr->idFrom)) : nullptr;
  if (!grid) return FALSE;
  if (result) *result = 0;
  const auto* gv = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
  const int row = gv->iRow;
  const int col = gv->iColumn;
  const int id = grid->GetDlgCtrlID();
  switch (hdr->code) {
    case GVN_TABNEXT:
    case GVN_TABPREV:
      if (CWnd* next = NextInTabOrder(id, hdr->code == GVN_TABPREV)) {
        if (CGridCtrlEx* target = GetGrid(next->GetDlgCtrlID()))
          FocusControl(target->GetDlgCtrlID());
        else
          next->SetFocus();
      }
      return TRUE;
    case GVN_ROWCOPIED:
      for (const auto& g : m_grids) {
        if (g.get() == grid) continue;
        if (GridsShareRows()) {
          if (g->m_nCopyState == 2) g->ClearCopyMark();
          g->m_nCopyState = 2;  // the row may be pasted here too
        } else {
          g->ClearCopyMark();
        }
      }
      return TRUE;
    case GVN_COPYMARKCLEARED:
      ClearCopyMarks(grid);
      return TRUE;
    case GVN_ROWPASTED:
      OnGridNotify(*grid, hdr->code, row, col);
      grid->Refresh();
      return TRUE;
    case GVN_INVALIDINPUT:
      ReportInvalidInput(*grid, row, col);
      return TRUE;
    case GVN_EDITENDED:
      m_rememberedGrid = id;
      return TRUE;
    case GVN_SELCHANGED: {
      int key = id;
      for (const SGridSpec& g : spec->grids) {
        if (g.control != id) continue;
        if (g.noteKey != 0) key = g.noteKey;
        if (col >= 0 && col < static_cast<int>(g.columns.size()) && g.columns[static_cast<std::size_t>(col)].noteKey != 0)
          key = g.columns[static_cast<std::size_t>(col)].noteKey;
      }
      SetNoteLine(key);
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
      if (CGridCtrlEx* grid = GetGrid(m_rememberedGrid)) grid->SetFocus();
      host->GetWindowManager().SetCurrentScreen(spec->screenId, m_hWnd);
      host->GetWindowManager().SetHelpId(spec->screenId);
      m_active = true;
    } else if (m_active) {
      m_rememberedGrid = 0;
      if (CWnd* focus = CWnd::GetFocus()) {
        if (CWnd* parent = focus->GetParent()) {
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
    host->GetWindowManager().SaveGridColumnWidths(widths, g.widthsIndex != 0 ? g.widthsIndex : g.control, spec.screenId);
  }
}

void CViewFormBase::OnDestroy() {
  const SScreenSpec* spec = GetScreenSpec();
  if (spec && m_registered) {
    SaveColumnWidths();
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
      const int last = f.offset + (f.rows > 0 ? (f.rows - 1) * f.stride : 0) + FieldBytes(f);
      if (f.offset < 0 || last > size) say(name + " lies outside its item");
    }
    if (IsChoiceCodec(f.codec) && f.choices.empty()) say(name + " has no choices");
    if (f.column < 0) {
      CWnd* control = GetDlgItem(f.control);
      if (!control || IsGridControl(*spec, f.control)) {
        say(name + " names control " + std::to_string(f.control) + " that the template lacks");
      } else if (f.codec == EFieldCodec::Flag && !dynamic_cast<CButton*>(control)) {
        say(name + " is a flag on a control that is no check box");
      } else if (f.codec == EFieldCodec::Radio) {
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
    if (f.column >= static_cast<int>(g->columns.size()) || f.column < g->fixedColumns) {
      say(name + " names column " + std::to_string(f.column) + " that grid " + std::to_string(f.control) + " lacks");
      continue;
    }
    if (f.rows <= 0 || f.firstRow < g->fixedRows || f.firstRow + f.rows > g->rows) say(name + " names rows the grid lacks");
    const EGridCell kind = g->columns[static_cast<std::size_t>(f.column)].kind;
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
  }
  return problems;
}
