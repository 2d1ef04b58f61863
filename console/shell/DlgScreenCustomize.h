// The screen customisation dialog (129): the installer switches, in a tree of side-bar folders
// and screens and a tree of View and Utility menu items, what the user level is offered. Each
// switch goes straight into the working entries; OK writes the file, Cancel returns to the
// entries as they were when the dialog opened. Run modally under the window manager's key 1.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CClsScreenCustomize;

// Posted to the dialog after each switch: repaint and apply the tree's OK rule.
constexpr UINT WM_CUSTOMIZE_REFRESH = WM_USER + 100;

class CDlgScreenCustomize : public CDialog {
 public:
  static constexpr UINT kTemplateId = 129;
  static constexpr int kTab = 1002;
  static constexpr int kHelp = 1012;
  static constexpr int kScreenTree = 101;
  static constexpr int kMenuTree = 102;
  static constexpr int kHelpId = 4004;
  static constexpr int kWindowKey = 1;

  // The dialog reloads the customisation from its file first.
  CDlgScreenCustomize(CClsScreenCustomize& customize, std::function<void(int helpId)> showHelp,
                      CWnd* parent = nullptr);
  ~CDlgScreenCustomize() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // What a click on a node's box, label or (screen tree) icon, or Space on it, does: the node
  // takes the opposite state, with its folder and children as the rules have it.
  void ToggleNode(int treeId, int nodeId);
  // -1 when the tree holds no such node, else its check box.
  int GetNodeCheck(int treeId, int nodeId) const;
  CTreeCtrl* GetTree(int treeId);
  // Whether an item that is not a folder has a sibling that is on.
  BOOL IsSiblingOn(int treeId, int nodeId) const;

 protected:
  void OnTabChange(NMHDR* header, LRESULT* result);
  void OnTreeClick(UINT id, NMHDR* header, LRESULT* result);
  void OnTreeKeyDown(UINT id, NMHDR* header, LRESULT* result);
  LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  void OnHelpButton();
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  struct SNode {
    int treeId;
    int id;
    HTREEITEM item;
    HTREEITEM parent;
  };
  void FillTree(int treeId);
  void SetNode(const SNode& node, int state);
  void SetChildren(const SNode& node, int state);
  const SNode* Find(int treeId, int nodeId) const;
  const SNode* FindItem(int treeId, HTREEITEM item) const;
  void ApplyOkRule();
  void Unregister();

  CClsScreenCustomize& m_customize;
  std::function<void(int)> m_showHelp;
  CTreeCtrl m_screenTree;
  CTreeCtrl m_menuTree;
  std::vector<SNode> m_nodes;             // every node inserted, in order
  std::map<std::pair<int, int>, int> m_states;  // (tree, node) -> the state the user gave it
  std::unique_ptr<CFont> m_font;
  bool m_registered = false;
};
