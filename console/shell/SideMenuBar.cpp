// The side menu bar.
#include "console/shell/SideMenuBar.h"

#include "console/core/ClsTextTable.h"
#include "console/core/ClsAppServices.h"
#include "console/shell/ShellCommands.h"
#include "console/shell/ShellTables.h"

namespace {
// Mask colour of the side bar bitmaps: RGB(0, 0, 204).
constexpr COLORREF kMask = 0x00CC0000;

// Without application services the number itself becomes the text, so labels are still
// distinguishable.
std::string TextOf(UINT number) {
  CClsAppServices* app = CClsAppServices::Get();
  return app != nullptr ? app->GetTextTable().GetText(number) : std::to_string(number);
}
}  // namespace

// Only the size message needs an entry; OnCommand and WindowProc are reached as virtual overrides.
BEGIN_MESSAGE_MAP(CSideMenuBar, CSZBSizeDialogBar)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CSideMenuBar::CSideMenuBar() = default;
CSideMenuBar::~CSideMenuBar() = default;

// The base window has to exist first because the outlook bar is created as its child.
BOOL CSideMenuBar::Create(CWnd* owner, UINT templateId, UINT style, UINT id) {
  if (!CSZBSizeDialogBar::Create(owner, templateId, style, id)) return FALSE;
  if (!m_outBar.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 160, 400}, this, kOutBarId, 1020)) return FALSE;
  // SetIconSize later fetches this owner back through GetOwner to post its messages to it.
  m_outBar.SetOwner(owner);
  // A bar without images still works.
  if (m_large.Create(IDB_SIDEBAR_LARGE, 32, 1, kMask)) m_outBar.SetImageList(&m_large, CGfxOutBarCtrl::fLargeIcon);
  if (m_small.Create(IDB_SIDEBAR_SMALL, 16, 1, kMask)) m_outBar.SetImageList(&m_small, CGfxOutBarCtrl::fSmallIcon);
  RECT r;
  GetClientRect(&r);
  // OnSize ignores sizes that arrive before the outlook bar has a window, so the current client
  // size is applied once by hand.
  OnSize(0, r.right - r.left, r.bottom - r.top);
  return TRUE;
}

void CSideMenuBar::OnSize(UINT kind, int cx, int cy) {
  CSZBSizeDialogBar::OnSize(kind, cx, cy);
  // Leaves a margin of 10 on each side: a client area of 180 x 420 gives a bar of 160 x 400. Areas
  // of 20 or less are skipped, as width or height would drop to zero or below.
  if (cx > 20 && cy > 20 && m_outBar.IsWindow()) m_outBar.MoveWindow(10, 10, cx - 20, cy - 20);
}

std::string CSideMenuBar::LabelOf(int node, int number) const {
  const SShellNode* n = FindShellNode(node);
  if (n == nullptr) return "";
  // The text follows the bar's current view, so labels must be set again after the icon size
  // changes.
  const UINT text = m_outBar.IsSmallIconView() && n->sideTextSmall != 0 ? n->sideTextSmall : n->sideText;
  return std::to_string(number) + "." + TextOf(text);
}

void CSideMenuBar::FillSideBar(const SFillState& state) {
  SetWindowText(TextOf(10126));
  // Read before the folders are removed, since the selection goes with them.
  const int selected = m_outBar.GetSelFolder();
  while (m_outBar.GetFolderCount() > 0) m_outBar.RemoveFolder(0);
  // -1 means that the current folder is not shown; its items, which follow it in the node table,
  // are then skipped too.
  int folderIndex = -1;
  for (const SShellNode& n : ShellNodes()) {
    const bool folder = n.screenId == 0;
    if (folder) {
      folderIndex = -1;
      if (n.node == 2000 && state.pbxType == 2) continue;
      if (n.node == 2400 && state.dataMajor == 1) continue;
      // An empty isShown offers every node.
      if (state.isShown && !state.isShown(n.node)) continue;
      // The node id is stored as the folder's data, and likewise for items; RefillSideBar finds
      // its labels through it.
      folderIndex = m_outBar.AddFolder(LabelOf(n.node, SideFolderNumber(n.node, state.pbxType)).c_str(),
                                       static_cast<DWORD>(n.node));
      continue;
    }
    if (folderIndex < 0) continue;
    if (state.isShown && !state.isShown(n.node)) continue;
    m_outBar.InsertItem(folderIndex, -1, LabelOf(n.node, n.node - n.folder).c_str(), n.image,
                        static_cast<DWORD>(n.node));
  }
  if (m_outBar.GetFolderCount() > 0) {
    m_outBar.SetSelFolder(selected >= 0 && selected < m_outBar.GetFolderCount() ? selected : 0);
  }
  m_outBar.Invalidate();
}

// Suits changes of language or icon size. When the set of offered nodes changes, FillSideBar is
// needed, as nothing is added or removed here.
void CSideMenuBar::RefillSideBar(const SFillState& state) {
  SetWindowText(TextOf(10126));
  for (int f = 0; f < m_outBar.GetFolderCount(); ++f) {
    const int folder = static_cast<int>(m_outBar.GetFolderData(f));
    m_outBar.SetFolderText(f, LabelOf(folder, SideFolderNumber(folder, state.pbxType)).c_str());
    for (int i = 0; i < m_outBar.GetItemCount(f); ++i) {
      const int node = static_cast<int>(m_outBar.GetItemData(f, i));
      m_outBar.SetItemText(f, i, LabelOf(node, node - folder).c_str());
    }
  }
  m_outBar.Invalidate();
}

void CSideMenuBar::SetIconSize(bool small) {
  // Comes before the message is posted, because LabelOf asks the bar for its view when labels are
  // rebuilt.
  m_outBar.SetSmallIconView(small ? TRUE : FALSE);
  if (CWnd* main = m_outBar.GetOwner()) {
    main->PostMessage(small ? WM_SIDEBAR_SMALLICONS : WM_SIDEBAR_LARGEICONS, 0,
                      static_cast<LPARAM>(m_outBar.GetSelFolder()));
  }
  Invalidate();
}

BOOL CSideMenuBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word holds the command id; the high word can carry a notification code.
  const UINT id = static_cast<UINT>(wParam & 0xFFFF);
  if (id == ID_CMD_LARGE_ICONS || id == ID_CMD_SMALL_ICONS) {
    SetIconSize(id == ID_CMD_SMALL_ICONS);
    return TRUE;
  }
  return CSZBSizeDialogBar::OnCommand(wParam, lParam);
}

LRESULT CSideMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // For this message wParam is the window that was clicked, so only clicks on the outlook bar open
  // the menu.
  if (message == WM_CONTEXTMENU && wParam == static_cast<WPARAM>(m_outBar.m_hWnd)) {
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_CMD_SMALL_ICONS, TextOf(10188).c_str());
    popup.AppendMenu(MF_STRING, ID_CMD_LARGE_ICONS, TextOf(10189).c_str());
    // Screen coordinates are signed 16-bit values and can be negative on a monitor left of the
    // primary one: 0xFFF6 means -10.
    const int x = static_cast<short>(lParam & 0xFFFF);
    const int y = static_cast<short>((lParam >> 16) & 0xFFFF);
    // With this window as the menu's owner, the choice arrives in OnCommand.
    popup.TrackPopupMenu(TPM_RIGHTBUTTON, x, y, this);
    popup.DestroyMenu();
    return 0;
  }
  return CSZBSizeDialogBar::WindowProc(message, wParam, lParam);
}
