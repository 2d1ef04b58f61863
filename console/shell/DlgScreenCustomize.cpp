// The screen customisation dialog.
#include "console/shell/DlgScreenCustomize.h"

#include <span>
#include <utility>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsScreenCustomize.h"

namespace {

// A node of a tree: its id, its text and the node it sits under (0 at the root).
struct SNodeRow {
  // Also the key under which the node is looked up, stored and offered; it is unique within its
  // table.
  int id;
  UINT text;
  int parent;
  // Rows with this flag are left out of the tree unless the PBX type is 1.
  bool pbxKind1Only;
};

// A folder must stand before its children: FillTree looks the parent up among the nodes already
// added and drops a row whose parent it does not find.
constexpr SNodeRow kScreenNodes[] = {
    {1100, TextNo(12245), 0, false},    {1101, TextNo(12246), 1100, false}, {1102, TextNo(12247), 1100, false},
    {1103, TextNo(12248), 1100, false}, {1104, TextNo(12249), 1100, false}, {1105, TextNo(12250), 1100, false},
    {1106, TextNo(12251), 1100, false}, {1107, TextNo(12252), 1100, false}, {1108, TextNo(12253), 1100, false},
    {1109, TextNo(12254), 1100, false}, {1110, TextNo(12255), 1100, false}, {1111, TextNo(12256), 1100, false},
    {1200, TextNo(12257), 0, false},    {1201, TextNo(12258), 1200, false}, {1202, TextNo(12259), 1200, false},
    {1203, TextNo(12260), 1200, false}, {1204, TextNo(12261), 1200, false}, {1205, TextNo(12262), 1200, false},
    {1206, TextNo(12263), 1200, false}, {1300, TextNo(12264), 0, false},    {1301, TextNo(12265), 1300, false},
    {1302, TextNo(12266), 1300, false}, {1303, TextNo(12267), 1300, false}, {1304, TextNo(12268), 1300, false},
    {1305, TextNo(12269), 1300, false}, {1400, TextNo(12270), 0, false},    {1401, TextNo(12271), 1400, false},
    {1500, TextNo(12272), 0, false},    {1501, TextNo(12273), 1500, false}, {1502, TextNo(12274), 1500, false},
    {1503, TextNo(12275), 1500, false}, {1504, TextNo(12276), 1500, false}, {1600, TextNo(12277), 0, false},
    {1601, TextNo(12278), 1600, false}, {1602, TextNo(12279), 1600, false}, {1603, TextNo(12280), 1600, false},
    {1700, TextNo(12281), 0, false},    {1701, TextNo(12282), 1700, false}, {1702, TextNo(12283), 1700, false},
    {1703, TextNo(12284), 1700, false}, {1800, TextNo(12285), 0, false},    {1801, TextNo(12286), 1800, false},
    {1900, TextNo(12287), 0, false},    {1901, TextNo(12288), 1900, false}, {1902, TextNo(12289), 1900, false},
    {2000, TextNo(12290), 0, true},     {2001, TextNo(12291), 2000, true},  {2002, TextNo(12292), 2000, true},
    {2200, TextNo(12295), 0, false},    {2201, TextNo(12296), 2200, false}, {2202, TextNo(12297), 2200, false},
    {2203, TextNo(12298), 2200, false}, {2300, TextNo(12299), 0, false},    {2301, TextNo(12300), 2300, false},
    {2400, TextNo(12301), 0, false},    {2401, TextNo(12302), 2400, false}, {2402, TextNo(12303), 2400, false},
    {2403, TextNo(12304), 2400, false}, {2404, TextNo(12305), 2400, false},
};

// This tree goes one level deeper than the other: 4104 and 4105 sit under 4103, which itself sits
// under 4100. The check rules below therefore have to work over more than one level.
constexpr SNodeRow kMenuNodes[] = {
    {4000, TextNo(12306), 0, false},    {4002, TextNo(12308), 4000, false}, {4003, TextNo(12309), 4000, false},
    {4100, TextNo(12311), 0, false},    {4101, TextNo(12312), 4100, false}, {4102, TextNo(12313), 4100, false},
    {4103, TextNo(12314), 4100, false}, {4104, TextNo(12315), 4103, false}, {4105, TextNo(12316), 4103, false},
    {4106, TextNo(12317), 4100, false}, {4107, TextNo(12318), 4100, false}, {4108, TextNo(12319), 4100, true},
    {4109, TextNo(12320), 4100, false},
};

// Id 0 stands for the dialog window, whose caption is set but which gets no font.
constexpr std::pair<int, UINT> kControlTexts[] = {{0, TextNo(12242)},
                                                  {IDOK, TextNo(12321)},
                                                  {IDCANCEL, TextNo(12322)},
                                                  {CDlgScreenCustomize::kHelp, TextNo(12323)}};

// Without the application services the dialog behaves as on type 1, so the rows flagged for that
// type are shown.
int PbxType() {
  const CClsAppServices* app = CClsAppServices::Get();
  return app ? app->GetPbxType() : 1;
}

}  // namespace

// The tree notifications are mapped by id range, so kScreenTree must not be greater than
// kMenuTree, and an id placed between them would reach the same handlers.
BEGIN_MESSAGE_MAP(CDlgScreenCustomize, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, CDlgScreenCustomize::kTab, &CDlgScreenCustomize::OnTabChange)
  ON_NOTIFY_RANGE(NM_CLICK, CDlgScreenCustomize::kScreenTree, CDlgScreenCustomize::kMenuTree,
                  &CDlgScreenCustomize::OnTreeClick)
  ON_NOTIFY_RANGE(TVN_KEYDOWN, CDlgScreenCustomize::kScreenTree, CDlgScreenCustomize::kMenuTree,
                  &CDlgScreenCustomize::OnTreeKeyDown)
  ON_MESSAGE(WM_CUSTOMIZE_REFRESH, &CDlgScreenCustomize::OnRefresh)
  ON_BN_CLICKED(CDlgScreenCustomize::kHelp, &CDlgScreenCustomize::OnHelpButton)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgScreenCustomize::CDlgScreenCustomize(CClsScreenCustomize& customize, std::function<void(int)> showHelp,
                                         CWnd* parent)
    : CDialog(kTemplateId, parent), m_customize(customize), m_showHelp(std::move(showHelp)) {
  // Reloaded before the window exists, so that OnInitDialog fills the trees and reads the states
  // from the fresh settings.
  m_customize.Reload();
}

CDlgScreenCustomize::~CDlgScreenCustomize() { Unregister(); }

// Any other id gives null, which the notification handlers check because their id comes from the
// message.
CTreeCtrl* CDlgScreenCustomize::GetTree(int treeId) {
  return treeId == kScreenTree ? &m_screenTree : treeId == kMenuTree ? &m_menuTree : nullptr;
}

BOOL CDlgScreenCustomize::OnInitDialog() {
  CDialog::OnInitDialog();
  CClsAppServices* app = CClsAppServices::Get();
  if (app != nullptr) {
    // `m_registered` records that the registration took place, so Unregister has something to undo
    // only in that case.
    app->RegisterDialog(kWindowKey, m_hWnd);
    m_registered = true;
  }
  CClsTextTable* texts = app ? &app->GetTextTable() : nullptr;
  if (texts != nullptr) {
    // The font is a member because the controls use it without owning it; it has to last as long
    // as they do.
    m_font = std::make_unique<CFont>();
    const LOGFONT lf = texts->GetMainFont();
    m_font->CreateFontIndirect(&lf);
    for (const auto& [id, number] : kControlTexts) {
      CWnd* target = id == 0 ? this : GetDlgItem(id);
      if (target == nullptr) continue;
      target->SetWindowText(texts->GetText(number));
      if (id != 0) target->SetFont(m_font.get());
    }
  }
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    if (m_font) tab->SetFont(m_font.get());
    tab->InsertItem(0, texts ? texts->GetText(TextNo(12243)).c_str() : "");
    tab->InsertItem(1, texts ? texts->GetText(TextNo(12244)).c_str() : "");
    tab->SetCurSel(0);
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                      TVS_LINESATROOT | TVS_CHECKBOXES;
  // The trees fill the tab control's page area (30, 50 to 370, 272 at the design scale).
  RECT area{30, 50, 370, 272};
  if (auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab))) {
    RECT page;
    tab->GetWindowRect(&page);
    ScreenToClient(&page);
    // Turns the tab control's window rectangle into its page area below the tabs. This needs the
    // tabs inserted above, as their height counts.
    tab->AdjustRect(FALSE, &page);
    area = RECT{page.left + 4, page.top + 4, page.right - 4, page.bottom - 4};
  }
  for (CTreeCtrl* tree : {&m_screenTree, &m_menuTree}) {
    tree->Create(style, area, this, tree == &m_screenTree ? kScreenTree : kMenuTree);
    tree->SetItemHeight(16);
    if (m_font) tree->SetFont(m_font.get());
  }
  FillTree(kScreenTree);
  FillTree(kMenuTree);
  m_menuTree.ShowWindow(SW_HIDE);

  // Toggles write into `m_customize` at once, not on OK. The snapshot is therefore taken before
  // the user can change anything, and Cancel goes back through Revert.
  m_customize.TakeSnapshot();
  for (const SNode& node : m_nodes) {
    // The settings number the trees 0 and 1 here and in SetNode, while the feature check in
    // FillTree numbers them 1 and 2.
    const int kind = node.treeId == kScreenTree ? 0 : 1;
    m_states[{node.treeId, node.id}] = m_customize.IsShown(kind, node.id, 1);
  }
  // A folder that is off takes its children with it (the boxes only: the entries stay).
  for (const SNode& node : m_nodes) {
    if (node.parent == nullptr) continue;
    const SNode* folder = FindItem(node.treeId, node.parent);
    if (folder != nullptr && m_states[{folder->treeId, folder->id}] == 0) m_states[{node.treeId, node.id}] = 0;
    if (folder != nullptr && folder->parent != nullptr) {
      const SNode* top = FindItem(node.treeId, folder->parent);
      if (top != nullptr && m_states[{top->treeId, top->id}] == 0) m_states[{node.treeId, node.id}] = 0;
    }
  }
  for (const SNode& node : m_nodes) GetTree(node.treeId)->SetCheck(node.item, m_states[{node.treeId, node.id}]);
  // Expanding the parent of each child opens every folder that has children; doing it again for a
  // sibling changes nothing.
  for (const SNode& node : m_nodes) {
    if (node.parent != nullptr) GetTree(node.treeId)->Expand(node.parent, TVE_EXPAND);
  }
  m_screenTree.SetFocus();
  // Both trees stay above the tab control, whose page they are (one lowered below it would be
  // drawn over by it).
  OnRefresh(1, 0);
  if (app != nullptr) app->SetHelpId(kHelpId);
  // FALSE tells the dialog manager to leave the focus where SetFocus put it; TRUE would move it to
  // the first tab stop.
  return FALSE;
}

// Adds the nodes this PBX and its features offer, in table order, to the tree and to `m_nodes`. A
// folder that is left out takes its whole branch with it, because its children no longer find
// their parent.
void CDlgScreenCustomize::FillTree(int treeId) {
  CTreeCtrl* tree = GetTree(treeId);
  CClsAppServices* app = CClsAppServices::Get();
  CClsTextTable* texts = app ? &app->GetTextTable() : nullptr;
  const int featureKind = treeId == kScreenTree ? 1 : 2;
  const auto rows = treeId == kScreenTree ? std::span<const SNodeRow>(kScreenNodes) : std::span<const SNodeRow>(kMenuNodes);
  for (const SNodeRow& row : rows) {
    if (row.pbxKind1Only && PbxType() != 1) continue;
    if (m_customize.IsFeatureOffered(featureKind, row.id) == 0) continue;
    HTREEITEM parent = TVI_ROOT;
    if (row.parent != 0) {
      const SNode* folder = Find(treeId, row.parent);
      if (folder == nullptr) continue;  // its folder is not offered
      parent = folder->item;
    }
    // Without a text table the node shows its id, for example "1101".
    const std::string text = texts ? texts->GetText(row.text) : std::to_string(row.id);
    HTREEITEM item = tree->InsertItem(text.c_str(), parent);
    tree->SetItemData(item, static_cast<DWORD_PTR>(row.id));
    // A root node is stored with a null parent instead of TVI_ROOT; the upward walks and the
    // folder count test for null. Adding a node can move the vector, so a pointer from Find must
    // not be used after this line.
    m_nodes.push_back({treeId, row.id, item, parent == TVI_ROOT ? nullptr : parent});
  }
}

// Both trees share one list, hence the tree id in each lookup. The result points into `m_nodes`
// and holds only while no node is added.
const CDlgScreenCustomize::SNode* CDlgScreenCustomize::Find(int treeId, int nodeId) const {
  for (const SNode& n : m_nodes) {
    if (n.treeId == treeId && n.id == nodeId) return &n;
  }
  return nullptr;
}

// Maps a tree handle back to its node. Parents are stored as handles, so this is also the step
// from a node up to its folder.
const CDlgScreenCustomize::SNode* CDlgScreenCustomize::FindItem(int treeId, HTREEITEM item) const {
  for (const SNode& n : m_nodes) {
    if (n.treeId == treeId && n.item == item) return &n;
  }
  return nullptr;
}

// Answers from the dialog's own states, not from the box on screen, which can be out of step
// during a click. A node that is not in the tree gives -1, distinct from 0 for off.
int CDlgScreenCustomize::GetNodeCheck(int treeId, int nodeId) const {
  const SNode* node = Find(treeId, nodeId);
  if (node == nullptr) return -1;
  const auto it = m_states.find({treeId, nodeId});
  return it != m_states.end() ? it->second : 0;
}

// The single place where a user's change is stored: the dialog's state, the box and the settings
// are changed together, so that OnRefresh, the tree and the OK rule agree.
void CDlgScreenCustomize::SetNode(const SNode& node, int state) {
  m_states[{node.treeId, node.id}] = state;
  GetTree(node.treeId)->SetCheck(node.item, state);
  m_customize.SetShown(node.treeId == kScreenTree ? 0 : 1, node.id, state);
}

// Goes through all levels below the node: for 4100 it reaches 4103 and, through the recursion,
// 4104 and 4105. The node itself is left to the caller.
void CDlgScreenCustomize::SetChildren(const SNode& node, int state) {
  for (const SNode& n : m_nodes) {
    if (n.treeId == node.treeId && n.parent == node.item) {
      SetNode(n, state);
      SetChildren(n, state);
    }
  }
}

// Looks only at nodes with the same parent and leaves out the node asked about. A root node has no
// folder to keep on, so it gives FALSE even when other roots are on.
BOOL CDlgScreenCustomize::IsSiblingOn(int treeId, int nodeId) const {
  const SNode* node = Find(treeId, nodeId);
  if (node == nullptr || node->parent == nullptr) return FALSE;
  for (const SNode& n : m_nodes) {
    if (n.treeId == treeId && n.parent == node->parent && n.id != nodeId && GetNodeCheck(treeId, n.id) == 1)
      return TRUE;
  }
  return FALSE;
}

// Switching on 4104 also brings on 4103 and 4100, but not 4105. Switching 4104 off leaves 4103 on
// while 4105 is on; with 4105 off too, 4103 goes off, and 4100 follows only if nothing else under
// it is on.
void CDlgScreenCustomize::ToggleNode(int treeId, int nodeId) {
  const SNode* node = Find(treeId, nodeId);
  if (node == nullptr) return;
  // The new state comes from the stored one. The box may or may not have flipped by now, so
  // reading it could toggle the wrong way.
  const int state = GetNodeCheck(treeId, nodeId) == 1 ? 0 : 1;
  SetNode(*node, state);
  SetChildren(*node, state);
  // Switched on: the folders above it come on. Switched off: a folder whose last item went off
  // goes off too, and so on upwards.
  for (const SNode* cur = node; cur->parent != nullptr;) {
    const SNode* folder = FindItem(treeId, cur->parent);
    if (folder == nullptr) break;
    // The test is made at each level with the node just switched off, so the walk stops at the
    // first folder that still has something on.
    if (state == 0 && IsSiblingOn(treeId, cur->id)) break;
    SetNode(*folder, state);
    cur = folder;
  }
  ApplyOkRule();
  // Posted, not sent, so that it runs after the current notification has returned and the tree has
  // flipped its own box.
  PostMessage(WM_CUSTOMIZE_REFRESH, 1, 0);
}

// Decides from the settings whether OK may be pressed, so it has to run after the toggle has
// stored its last node. This is also where OK is enabled again once enough is shown.
void CDlgScreenCustomize::ApplyOkRule() {
  const int n = m_customize.CountShownFolders();
  bool enable = true;
  if (n == 0) {
    enable = false;
  } else if (n == 1 && m_customize.IsDateTimeOnly()) {
    // PBX type 2 refuses two more cases: the IsBVFolderShown folder alone, or that folder plus one
    // that has only Date & Time. With three folders shown, none of the tests applies and OK is
    // enabled.
    enable = false;
  } else if (PbxType() == 2 && ((n == 1 && m_customize.IsBVFolderShown()) ||
                                (n == 2 && m_customize.IsBVFolderShown() && m_customize.IsDateTimeOnly()))) {
    // The only other folder shown is the voice message folder, which this PBX kind hides.
    enable = false;
  }
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable ? TRUE : FALSE);
}

LRESULT CDlgScreenCustomize::OnRefresh(WPARAM, LPARAM) {
  // A box the user clicked flips itself after the click was seen: every box shows its state.
  for (const SNode& node : m_nodes) {
    // Both sides are reduced to yes or no before comparing, and only a box that differs is set, so
    // matching ones are not touched.
    CTreeCtrl* tree = GetTree(node.treeId);
    const int state = m_states[{node.treeId, node.id}];
    if ((tree->GetCheck(node.item) != FALSE) != (state != 0)) tree->SetCheck(node.item, state);
  }
  Invalidate();
  // The tree's OK rule: no folder on, or System alone with only Date & Time.
  int on = 0;
  int lastOn = 0;
  for (const SNode& node : m_nodes) {
    // Counts the root folders of the screen tree that are on; the menu tree has no say in this
    // rule.
    if (node.treeId != kScreenTree || node.parent != nullptr || m_states[{node.treeId, node.id}] == 0) continue;
    ++on;
    lastOn = node.id;
  }
  // This block can only disable OK. When neither condition holds, the button stays as ApplyOkRule
  // left it.
  if (on == 0 || (on == 1 && lastOn == 1100 && m_customize.IsDateTimeOnly())) {
    if (CWnd* ok = GetDlgItem(IDOK)) {
      if (CClsAppServices* app = CClsAppServices::Get()) ok->SetWindowText(app->GetTextTable().GetText(TextNo(12321)));
      ok->EnableWindow(FALSE);
    }
  }
  return 0;
}

void CDlgScreenCustomize::OnTabChange(NMHDR*, LRESULT* result) {
  auto* tab = dynamic_cast<CTabCtrl*>(GetDlgItem(kTab));
  const int page = tab ? tab->GetCurSel() : 0;
  // Both trees lie over the same page area, so exactly one is shown at a time: page 0 the screens,
  // page 1 the menus.
  m_screenTree.ShowWindow(page == 0 ? SW_SHOW : SW_HIDE);
  m_menuTree.ShowWindow(page == 1 ? SW_SHOW : SW_HIDE);
  if (tab) tab->SetFocus();
  if (result) *result = 0;
}

void CDlgScreenCustomize::OnTreeClick(UINT id, NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  CTreeCtrl* tree = GetTree(static_cast<int>(id));
  if (tree == nullptr) return;
  POINT point{};
  ::GetCursorPos(&point);
  tree->ScreenToClient(&point);
  UINT flags = 0;
  HTREEITEM item = tree->HitTest(point, &flags);
  if (item == nullptr) return;
  // A click on the box or on the label toggles the node; the item's icon counts in the screen tree
  // only. Clicks on the expand button or beside the text change nothing here, so folders can be
  // opened without switching them.
  UINT hits = TVHT_ONITEMSTATEICON | TVHT_ONITEMLABEL;
  if (static_cast<int>(id) == kScreenTree) hits |= TVHT_ONITEMICON;
  if ((flags & hits) == 0) return;
  if (const SNode* node = FindItem(static_cast<int>(id), item)) ToggleNode(node->treeId, node->id);
}

void CDlgScreenCustomize::OnTreeKeyDown(UINT id, NMHDR* header, LRESULT* result) {
  if (result) *result = 0;
  auto* key = reinterpret_cast<NMTVKEYDOWN*>(header);
  CTreeCtrl* tree = GetTree(static_cast<int>(id));
  // Space toggles the selected node just as a click does. The tree flips its own box for this key
  // too, which the posted refresh brings back in line.
  if (tree == nullptr || key == nullptr || key->wVKey != VK_SPACE) return;
  if (const SNode* node = FindItem(static_cast<int>(id), tree->GetSelectedItem())) ToggleNode(node->treeId, node->id);
}

void CDlgScreenCustomize::OnOK() {
  // Holds even if OK is triggered while its button is enabled: the dialog does not close with
  // every folder off.
  if (m_customize.CountShownFolders() < 1) return;
  if (m_customize.Save() == 0) {
    CDlgMessageDialog box(this);
    box.SetStyle(CDlgMessageDialog::kIconStop, 0, 0);
    if (CClsAppServices* app = CClsAppServices::Get()) box.SetText(app->GetTextTable().GetText(TextNo(10263)));
    box.SetCodedText("01014301");
    box.DoModal();
  }
  Unregister();
  EndDialog(IDOK);
}

void CDlgScreenCustomize::OnCancel() {
  // Takes back the changes that the toggles have already written into the settings.
  m_customize.Revert();
  Unregister();
  EndDialog(IDCANCEL);
}

void CDlgScreenCustomize::OnHelpButton() {
  if (m_showHelp) m_showHelp(kHelpId);
}

BOOL CDlgScreenCustomize::PreTranslateMessage(MSG* msg) {
  // Caught before the dialog's own handling, so F1 works whichever control has the focus.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
    OnHelpButton();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// Covers a window that is destroyed without OK or Cancel; the registration must not outlast the
// window handle it was made with.
void CDlgScreenCustomize::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

// Reached from OK, Cancel, OnDestroy and the destructor. The flag is cleared first, so only the
// first of these calls removes the registration.
void CDlgScreenCustomize::Unregister() {
  if (!m_registered) return;
  m_registered = false;
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(kWindowKey, 0);
}
