/*
 * Lets the user choose between a fixed service mode and a weekly switch table, and paints that
 * table as a chart. OnFilled copies the loaded items into m_mode and m_table, the controls and the
 * dialog work on these copies, and OnCollecting writes them back to the item buffer. SwitchMode
 * sets the controls for the mode in force and ends in UpdateChart, which reads m_mode, so m_mode
 * has to be set first. The three colours take a separate path: SaveColors writes them to the
 * user's registry key, not to the items.
 */
#include "console/screens/system/ViewSysTimeService.h"

#include <cstring>

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ClsTextTable.h"
#include "console/screens/system/DlgSysTimeService.h"
#include "console/shell/AppModel.h"
#include "console/shell/BandChart.h"
#include "console/shell/ButtonKeys.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysTimeService, CViewFormBase)

BEGIN_MESSAGE_MAP(CViewSysTimeService, CViewFormBase)
  ON_MESSAGE(WM_SCREEN_RELOADTEXTS, &CViewSysTimeService::OnReloadTexts)
  ON_MESSAGE(WM_SCREEN_ITEMCHANGED, &CViewSysTimeService::OnItemChanged)
  ON_BN_CLICKED(1063, &CViewSysTimeService::OnManual)
  ON_BN_CLICKED(1064, &CViewSysTimeService::OnAutomatic)
  ON_BN_CLICKED(1067, &CViewSysTimeService::OnTimeSetting)
  ON_COMMAND_RANGE(1083, 1084, &CViewSysTimeService::OnColorButton)
  ON_COMMAND_RANGE(1287, 1287, &CViewSysTimeService::OnColorButton)
  ON_MESSAGE(WM_BUTTON_SETFOCUS, &CViewSysTimeService::OnButtonFocus)
  ON_CBN_SETFOCUS(1066, &CViewSysTimeService::OnModeListFocus)
  ON_NOTIFY(GVN_TABNEXT, 101, &CViewSysTimeService::OnHeaderTabNext)
  ON_NOTIFY(GVN_TABPREV, 101, &CViewSysTimeService::OnHeaderTabPrev)
  ON_MESSAGE(WM_HSCROLL, &CViewSysTimeService::OnScroll)
  ON_MESSAGE(WM_VSCROLL, &CViewSysTimeService::OnScroll)
END_MESSAGE_MAP()

namespace {

constexpr int kManual = 1063;
constexpr int kAutomatic = 1064;
constexpr int kModeList = 1066;
constexpr int kTimeSetting = 1067;
constexpr int kAnchor = 1071;
constexpr DWORD kFullOpen = 0x2;  // the colour dialog opens with its custom colours shown
// The ids, the names below, m_colors and m_colorButtons share one index: 0 day, 1 night, 2 lunch.
// The ids are not consecutive, so OnColorButton searches this array instead of subtracting a base.
constexpr int kColorButtonIds[3] = {1083, 1084, 1287};
constexpr const char* kColorNames[3] = {"DayColor", "NightColor", "LunchColor"};
constexpr DWORD kItems[] = {CViewSysTimeService::kItemChangingMode, CViewSysTimeService::kItemSwitchTable,
                            CViewSysTimeService::kItemCurrentMode};
constexpr SCaption kCaptions[] = {{1062, TextNo(10333)}, {kManual, TextNo(10338)}, {kAutomatic, TextNo(10339)},
                                  {1065, TextNo(10334)}, {kTimeSetting, TextNo(10343)}, {1083, TextNo(10335)},
                                  {1084, TextNo(10336)},  {1287, TextNo(10337)}};
constexpr int kTabOrder[] = {kManual, kAutomatic, kModeList, kTimeSetting, 1083, 1084, 1287, 1007, 1008, 1006, 1012};
constexpr int kLunchButton = 1287;
// Both header grids get this one id, so a single pair of tab handlers serves them.
constexpr int kHeaderGrids = 101;

constexpr SScreenSpec kSpec = {
    .screenId = 104,
    .moduleCode = 0x9D,
    .templateId = 155,
    .designSize = {723, 371},
    .items = kItems,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .siteLoad = 0x01,
    .siteSave = 0x02,
    .siteReload = 0x01,
};

}  // namespace

CViewSysTimeService::CViewSysTimeService() : CViewFormBase(155) { LoadColors(); }

// Defined here because the header only forward-declares CGridCtrlEx and CBandChart, and unique_ptr
// needs the complete types to delete them.
CViewSysTimeService::~CViewSysTimeService() = default;

const SScreenSpec* CViewSysTimeService::GetScreenSpec() const { return &kSpec; }

// Only the night start depends on the model: 17:30 on model 12, 17:00 on the others. A point that
// is none of the three named ones gets 13:00.
SSwitchTime CViewSysTimeService::DefaultTime(int point, int model) {
  switch (point) {
    case kDayStart: return {0, 9, 0};
    case kNightStart: return {0, 17, model == 12 ? 30 : 0};
    case kLunchStart: return {0, 12, 0};
    default: return {0, 13, 0};
  }
}

void CViewSysTimeService::LoadColors() {
  CClsRegistry key;
  if (key.Open(HKEY_CURRENT_USER, kProgramKey, 1) != 0) return;
  // A value that cannot be read keeps its default and stops the reading of those after it.
  for (int i = 0; i < 3; ++i) {
    DWORD value = 0;
    if (key.GetDword(kColorNames[i], value) != 0) break;
    m_colors[i] = value;
  }
}

// Stops at the first value that cannot be written, so the colours after it keep their earlier
// registry values.
void CViewSysTimeService::SaveColors() {
  CClsRegistry key;
  if (key.Open(HKEY_CURRENT_USER, kProgramKey, 1) != 0) return;
  for (int i = 0; i < 3; ++i)
    if (key.SetDword(kColorNames[i], m_colors[i]) != 0) break;
}

// Builds what the template does not hold: the chart and its two header grids. Without a screen
// host or the anchor control it leaves at once and these members stay null, which is why the
// methods that use them test them first.
void CViewSysTimeService::OnScreenBuilt() {
  CClsScreenHost* host = CClsScreenHost::Get();
  CWnd* anchor = GetDlgItem(kAnchor);
  if (!host || !anchor) return;
  CClsWindowManager& wm = host->GetWindowManager();
  RECT a{};
  anchor->GetWindowRect(&a);
  ScreenToClient(&a);
  // Takes design coordinates relative to the anchor, scales them and adds the anchor's client
  // position. With an anchor at (10, 20) and a scale of 1, the chart's corner (102, 42) lands at
  // (112, 62).
  auto place = [&](int l, int t, int r, int b) {
    RECT s = wm.ScaleRect(l, t, r, b);
    return RECT{a.left + s.left, a.top + s.top, a.left + s.right, a.top + s.bottom};
  };
  m_chart = place(102, 42, 684, 181);
  m_chartWindow = std::make_unique<CBandChart>();
  m_chartWindow->Create("", WS_CHILD | WS_VISIBLE, m_chart, this, IDC_STATIC);
  UpdateChart();
  // The hour columns are as wide as the chart's, so that each hour stands over its column
  // (a wider header would run past its rectangle and off the chart when scaled).
  const int colWidth = (m_chart.right - m_chart.left) / 24;
  const int rowHeight = wm.Scale(19);

  m_hourHeader = std::make_unique<CGridCtrlEx>(2, 25, 2, 25);
  m_hourHeader->Create(place(0, 0, 682, 44), this, kHeaderGrids);
  m_hourHeader->SetColumnResize(FALSE);
  m_hourHeader->SetEditable(FALSE);
  m_hourHeader->SetColumnWidth(0, wm.Scale(100));
  // Unscaled, the chart is 684 - 102 = 582 wide, so an hour column gets 582 / 24 = 24 pixels; with
  // the 100 of the first column the grid needs 676 of its 682.
  for (int c = 1; c <= 24; ++c) m_hourHeader->SetColumnWidth(c, colWidth);
  for (int r = 0; r < 2; ++r) m_hourHeader->SetRowHeight(r, rowHeight);
  // The corner cell spans both rows, and the rest of row 0 becomes two halves of the day over
  // columns 1 to 12 and 13 to 24. SetHeaderTexts writes to the first cell of each merged area.
  m_hourHeader->MergeCells(0, 0, 1, 0);
  m_hourHeader->MergeCells(0, 1, 0, 12);
  m_hourHeader->MergeCells(0, 13, 0, 24);

  m_dayHeader = std::make_unique<CGridCtrlEx>(7, 1, 7, 1);
  m_dayHeader->Create(place(0, 40, 106, 179), this, kHeaderGrids);
  m_dayHeader->SetColumnResize(FALSE);
  m_dayHeader->SetEditable(FALSE);
  m_dayHeader->SetColumnWidth(0, wm.Scale(100));
  for (int r = 0; r < 7; ++r) m_dayHeader->SetRowHeight(r, rowHeight);

  SetHeaderTexts();
  if (CFont* font = GetLanguageFont()) {
    m_hourHeader->SetFont(font);
    m_dayHeader->SetFont(font);
  }

  for (int i = 0; i < 3; ++i)
    if (GetDlgItem(kColorButtonIds[i]) && !m_colorButtons[i].m_hWnd) m_colorButtons[i].SubclassDlgItem(kColorButtonIds[i], this);
  if (GetDlgItem(kTimeSetting) && !m_timeSetting.m_hWnd) m_timeSetting.SubclassDlgItem(kTimeSetting, this);
  for (int i = 0; i < 2; ++i)
    if (GetDlgItem(kManual + i) && !m_radios[i].m_hWnd) m_radios[i].SubclassDlgItem(kManual + i, this);
  if (m_timeSetting.m_hWnd) m_timeSetting.EnableWindow(FALSE);
  FillModeList();
}

void CViewSysTimeService::SetHeaderTexts() {
  if (!m_hourHeader || !m_dayHeader) return;
  constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  m_hourHeader->SetItemText(0, 0, AppText(10344));
  m_hourHeader->SetItemText(0, 1, AppText(10345));
  m_hourHeader->SetItemText(0, 13, AppText(10346));
  for (int c = 1; c <= 24; ++c) {
    // The hours run on a twelve-hour clock: column 1 gives 0 and shows 12, column 2 shows 1,
    // column 12 shows 11, and column 13 starts again with 12.
    const int h = (c - 1) % 12;
    m_hourHeader->SetItemText(1, c, std::to_string(h == 0 ? 12 : h));
  }
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 25; ++c) m_hourHeader->SetItemFormat(r, c, kCentred);
  for (int d = 0; d < 7; ++d) {
    m_dayHeader->SetItemText(d, 0, AppText(10347 + d));
    m_dayHeader->SetItemFormat(d, 0, kCentred);
  }
}

// The grid headers and the mode list are not among kCaptions, so they are refilled here, the
// headers also with the font of the language now in force.
LRESULT CViewSysTimeService::OnReloadTexts(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = OnScreenReloadTexts(wParam, lParam);
  SetHeaderTexts();
  if (CFont* font = GetLanguageFont()) {
    if (m_hourHeader) m_hourHeader->SetFont(font);
    if (m_dayHeader) m_dayHeader->SetFont(font);
  }
  FillModeList();
  Invalidate();
  return result;
}

// No other screen shows the time service: a change notice never reloads it (nor drops its edits).
LRESULT CViewSysTimeService::OnItemChanged(WPARAM, LPARAM) { return 0; }

void CViewSysTimeService::FillModeList() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kModeList));
  if (!combo) return;
  // ResetContent drops the selection, so it is read before and set again by index, which stands
  // for the same mode in each language. Without a selection it is -1 and stays so.
  const int selected = combo->GetCurSel();
  combo->ResetContent();
  for (UINT t : {10335u, 10336u, 10337u}) combo->AddString(AppText(t).c_str());
  combo->SetCurSel(selected);
}

int CViewSysTimeService::SelectedMode() const {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kModeList));
  return combo && combo->GetCurSel() >= 0 ? combo->GetCurSel() + 1 : 0;
}

void CViewSysTimeService::OnFilled() {
  const CItemBuffer& items = ItemBuffer();
  m_model = AppModel();
  const int at = items.OffsetOf(kItemSwitchTable);
  if (at >= 0 && items.SizeOf(kItemSwitchTable) >= kSwitchTableSize) m_table = DecodeSwitchTable(items.Data() + at);
  for (int k = 0; k < 4; ++k)
    for (SSwitchTime& t : m_table.points[k])
      if (!t.set) t = DefaultTime(k, m_model);
  m_mode = static_cast<int>(items.GetNum(kItemChangingMode, 0));
  // Reset with each load, so that in Manual SwitchMode takes the list entry from the loaded item
  // and not from a selection remembered earlier.
  m_firstSwitch = true;
  m_manualWasActive = true;
  SwitchMode(m_mode != 0);
  // A stored mode other than 0 and 1 runs as Automatic with no radio button chosen.
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kManual))) b->SetCheck(m_mode == 0 ? BST_CHECKED : BST_UNCHECKED);
  if (auto* b = dynamic_cast<CButton*>(GetDlgItem(kAutomatic))) b->SetCheck(m_mode == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CViewSysTimeService::OnCollecting() {
  // If neither radio button is checked, m_mode keeps the loaded value: a stored mode of 5 stays 5
  // here and is written as 1 below.
  auto* manual = dynamic_cast<CButton*>(GetDlgItem(kManual));
  auto* automatic = dynamic_cast<CButton*>(GetDlgItem(kAutomatic));
  if (manual && manual->GetCheck() == BST_CHECKED) m_mode = 0;
  else if (automatic && automatic->GetCheck() == BST_CHECKED) m_mode = 1;
  CItemBuffer& items = ItemBuffer();
  const int at = items.OffsetOf(kItemSwitchTable);
  if (at >= 0 && items.SizeOf(kItemSwitchTable) >= kSwitchTableSize) EncodeSwitchTable(m_table, items.Data() + at);
  items.SetNum(kItemChangingMode, 0, m_mode != 0 ? 1 : 0);
  items.SetNum(kItemCurrentMode, 0, m_mode != 0 ? 0 : static_cast<DWORD>(SelectedMode()));
  // In Automatic the current mode is no setting of the user's: a stored value other than 0 alone
  // does not make the screen changed (it is written as 0 with the next real change).
  const CItemBuffer& loaded = LoadedItemBuffer();
  // Example: changing mode 1 and current mode 2 were loaded and the table is untouched. The 0 just
  // written is replaced by the 2, so the item matches the loaded one. After a change from Manual
  // or an edited table the 0 stays.
  if (m_mode != 0 && loaded.GetNum(kItemChangingMode, 0) == 1 && items.Block(kItemSwitchTable) == loaded.Block(kItemSwitchTable))
    items.SetNum(kItemCurrentMode, 0, loaded.GetNum(kItemCurrentMode, 0));
}

void CViewSysTimeService::ShowSwatches(bool on) {
  for (int i = 0; i < 3; ++i) {
    if (!m_colorButtons[i].m_hWnd) continue;
    m_colorButtons[i].SetFaceColor(on ? TRUE : FALSE, m_colors[i]);
    m_colorButtons[i].EnableWindow(on ? TRUE : FALSE);
  }
}

void CViewSysTimeService::SwitchMode(bool automatic) {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kModeList));
  if (automatic) {
    if (m_timeSetting.m_hWnd) m_timeSetting.EnableWindow(TRUE);
    // Remembered only on a real change from Manual: a second call in Automatic would read the -1
    // set below and lose the user's entry. On the first switch after a load the list does not show
    // the loaded mode yet, so there is nothing to remember.
    if (m_manualWasActive && !m_firstSwitch && combo) m_rememberedSelection = combo->GetCurSel();
    m_manualWasActive = false;
    if (combo) {
      combo->SetCurSel(-1);
      combo->EnableWindow(FALSE);
    }
    ShowSwatches(true);
  } else {
    if (m_timeSetting.m_hWnd) m_timeSetting.EnableWindow(FALSE);
    if (combo) {
      combo->EnableWindow(TRUE);
      // The item holds the entry + 1. On the first switch a stored 2 selects entry 1, a stored 0
      // gives -1 and selects entry 0, and a stored 7 gives 6, beyond the three entries. Later
      // switches ignore the item and use the remembered selection.
      const int stored = static_cast<int>(ItemBuffer().GetNum(kItemCurrentMode, 0)) - 1;
      // Above the list's last entry the list stays without a selection.
      const int entry = m_firstSwitch ? (stored < 0 ? 0 : stored) : m_rememberedSelection;
      combo->SetCurSel(entry < combo->GetCount() ? entry : -1);
    }
    m_manualWasActive = true;
    ShowSwatches(false);
  }
  m_firstSwitch = false;
  UpdateChart();
}

void CViewSysTimeService::OnManual() {
  // A click that left the radio unselected keeps the mode in force and its radio's focus.
  auto* b = dynamic_cast<CButton*>(GetDlgItem(kManual));
  if (b && b->GetCheck() != BST_CHECKED) {
    if (CWnd* other = GetDlgItem(kAutomatic)) other->SetFocus();
    return;
  }
  m_mode = 0;
  SwitchMode(false);
}

void CViewSysTimeService::OnAutomatic() {
  auto* b = dynamic_cast<CButton*>(GetDlgItem(kAutomatic));
  if (b && b->GetCheck() != BST_CHECKED) {
    if (CWnd* other = GetDlgItem(kManual)) other->SetFocus();
    return;
  }
  m_mode = 1;
  SwitchMode(true);
}

// A chosen colour shows at once on the button and in the chart, but reaches the registry only
// through SaveColors on OK, Apply or the Yes of Cancel.
void CViewSysTimeService::OnColorButton(UINT id) {
  int i = 0;
  while (i < 3 && kColorButtonIds[i] != static_cast<int>(id)) ++i;
  if (i == 3) return;
  CColorDialog dialog(m_colors[i], kFullOpen, this);
  if (RunModalDialog(dialog, 104) == IDOK) {
    m_colors[i] = dialog.GetColor();
    m_colorButtons[i].SetFaceColor(TRUE, m_colors[i]);
  }
  Invalidate();
  UpdateChart();
}

void CViewSysTimeService::OnTimeSetting() {
  // Points that are not set show their default time in the dialog.
  m_model = AppModel();
  for (int k = 0; k < 4; ++k)
    for (SSwitchTime& t : m_table.points[k])
      if (!t.set) t = DefaultTime(k, m_model);
  CDlgSysTimeService dialog(this);
  // The dialog gets a pointer to m_table and nothing is copied back here; after OK the chart is
  // painted from m_table as it then stands.
  dialog.SetTable(&m_table);
  if (RunModalDialog(dialog, CDlgSysTimeService::kHelpId) == IDOK) {
    UpdateChart();
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void CViewSysTimeService::OnOK() {
  // Comes before the base handles OK, so the colours are stored whatever then becomes of the
  // items.
  SaveColors();
  CViewFormBase::OnOK();
}

void CViewSysTimeService::OnApply() {
  SaveColors();
  CViewFormBase::OnApply();
}

bool CViewSysTimeService::ConfirmSave() {
  SaveColors();  // Yes of Cancel writes the colours with the items
  return true;
}

// Computed for m_chart in view pixels, while UpdateChart uses the area the chart window itself
// reports.
std::vector<SChartBand> CViewSysTimeService::PaintedBands() const {
  if (m_mode == 0) return {};
  return ChartBands(m_table, m_chart);
}

// May be called before the chart exists, for instance through SetColor, and then does nothing.
// OnScreenBuilt calls it once the window is created, so a colour set earlier still shows.
void CViewSysTimeService::UpdateChart() {
  if (!m_chartWindow || !m_chartWindow->m_hWnd) return;
  m_chartWindow->SetColors({m_colors[0], m_colors[1], m_colors[2]});
  m_chartWindow->SetBands(m_mode == 0 ? std::vector<SChartBand>{} : ChartBands(m_table, m_chartWindow->Area()));
}

// --- focus, notes and keys --------------------------------------------------------------------------
int CViewSysTimeService::FocusRequestedControl(int id, bool) {
  // The radio buttons are read back first: the request is judged by the mode they show.
  if (auto* manual = dynamic_cast<CButton*>(GetDlgItem(kManual)); manual && manual->GetCheck() == BST_CHECKED) m_mode = 0;
  else if (auto* automatic = dynamic_cast<CButton*>(GetDlgItem(kAutomatic)); automatic && automatic->GetCheck() == BST_CHECKED) m_mode = 1;
  // Automatic takes a request for Time Setting, Manual one for the mode list; anything else
  // goes to the radio button of the mode in force, with the changing mode's note.
  const int own = m_mode != 0 ? kTimeSetting : kModeList;
  // In Automatic a request for the mode list, which is disabled then, focuses radio button 1064
  // and returns 1063, the note both radio buttons share.
  CWnd* target = GetDlgItem(id == own ? own : (m_mode != 0 ? kAutomatic : kManual));
  if (target) target->SetFocus();
  return id == own ? own : kManual;
}

// Climbs through the parents until a window is a direct child of the view, so a window inside the
// combo box gives 1066. The view itself, a window outside it and null give 0.
int CViewSysTimeService::ControlHolding(HWND window) const {
  for (CWnd* w = CWnd::FromHandle(window); w; w = w->GetParent()) {
    if (w->GetParent() == this) return w->GetDlgCtrlID();
    if (w == this) break;
  }
  return 0;
}

// OK, Cancel, Apply, Help and the colour buttons have no note of their own and pass 0. A window
// that is not a direct child of the view gets id 0 and leaves both the scroll position and the
// note line alone.
LRESULT CViewSysTimeService::OnButtonFocus(WPARAM wParam, LPARAM) {
  CWnd* button = CWnd::FromHandle(static_cast<HWND>(wParam));
  const int id = button && button->GetParent() == this ? button->GetDlgCtrlID() : 0;
  int note = 0;
  switch (id) {
    case IDC_SCREEN_OK: case IDC_SCREEN_CANCEL: case IDC_SCREEN_APPLY: case IDC_SCREEN_HELP:
    case 1083: case 1084: case kLunchButton:
      break;
    case kTimeSetting:
      note = kTimeSetting;
      break;
    case kManual: case kAutomatic:
      note = kManual;
      break;
    default:
      return 0;  // not a button of this screen
  }
  ScrollWindowIntoView(button);
  SetNoteLine(note);
  return 0;
}

void CViewSysTimeService::OnModeListFocus() {
  ScrollWindowIntoView(GetDlgItem(kModeList));
  SetNoteLine(kModeList);
}

void CViewSysTimeService::OnHeaderTabNext(NMHDR*, LRESULT* result) {
  if (CWnd* ok = GetDlgItem(IDC_SCREEN_OK)) ok->SetFocus();
  *result = 1;
}

void CViewSysTimeService::OnHeaderTabPrev(NMHDR*, LRESULT* result) {
  // Going back lands on the last control that can take the focus: the lunch colour in Automatic,
  // the mode list in Manual, where SwitchMode has disabled Time Setting and the colour buttons.
  if (CWnd* w = GetDlgItem(m_mode != 0 ? kLunchButton : kModeList)) w->SetFocus();
  *result = 1;
}

LRESULT CViewSysTimeService::OnScroll(WPARAM wParam, LPARAM) {
  // At the end of a scroll the chart and its headers are drawn again at their new place.
  if (LOWORD(static_cast<DWORD>(wParam)) == SB_ENDSCROLL)
    RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Default();
}

BOOL CViewSysTimeService::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN) return CViewFormBase::PreTranslateMessage(msg);
  // Enter is the view's, whatever holds the focus: a button runs, the mode controls run OK.
  if (PressFocusedButton(*this, msg)) return TRUE;
  // Reached only when PressFocusedButton did not take the key. On any other control Enter does
  // nothing, and the TRUE below keeps it from the base class.
  switch (ControlHolding(msg->hwnd)) {
    case kManual: case kAutomatic: case kModeList: OnOK(); break;
    default: break;
  }
  return TRUE;
}
