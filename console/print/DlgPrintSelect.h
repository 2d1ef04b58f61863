// The print selection dialog of Print All: the printable screens in a tree of their groups, a
// check box on every entry and the number of pages the checked screens print. The checks are kept
// per access level in PrintCustomize.ini (one "kind,shown,id" line per entry, screens 1000 +
// screen id, groups 1000 + 100 x group) and written back by Print. The object outlives its window:
// the print driver asks it, while the print runs, whether a screen is checked.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/print/ClsPrintJob.h"
#include "console/shell/ClsScreenCustomize.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

// Posted to the dialog after each toggle: every box shows its entry's mark again.
constexpr UINT WM_PRINTSELECT_REFRESH = WM_USER + 101;

class CDlgPrintSelect : public CDialog {
 public:
  static constexpr UINT kTemplateId = 227;
  static constexpr int kTree = 101;
  static constexpr int kTreeArea = 1258;
  static constexpr int kTotal = 1259;
  static constexpr int kHelp = 1012;
  static constexpr int kHelpId = 4005;
  // Entries a file may hold; lines after them are not read.
  static constexpr int kMaxEntries = 4096;

  // The record of an entry shown in the tree.
  struct SPages {
    int kind;
    int id;
    int pages;  // 0 for a group
  };

  CDlgPrintSelect(const SPrintHooks& hooks, CWnd* parent = nullptr);
  ~CDlgPrintSelect() override;

  // 1 when the entry's state is shown and the screen customisation offers the screen.
  int IsScreenSelected(int kind, int id) const;
  // PrintCustomize.ini of the current level: 1 read or written, 0 when it cannot be opened.
  int LoadCustomize();
  int SaveCustomize() const;
  std::string CustomizePath() const;
  // The shown value of the first entry of the kind and id; 1 when there is none.
  int GetCustomizeState(int kind, int id) const;
  // Sets the first such entry; an id the file does not list gets an entry of its own.
  void SetCustomizeState(int kind, int id, int value);

  // What the tree shows: -1 when the id is not listed, else its mark.
  int GetMark(int id) const;
  int GetTotalPages() const;
  int GetDisaPages() const { return m_nDisaPages; }
  const std::vector<SPages>& GetPages() const { return m_aPages; }
  CTreeCtrl& GetTree() { return m_tree; }
  HTREEITEM FindItem(int id) const;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnTreeClick(NMHDR* header, LRESULT* result);
  void OnTreeKeyDown(NMHDR* header, LRESULT* result);
  LRESULT OnRefresh(WPARAM wParam, LPARAM lParam);
  void OnHelpButton();
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  struct SNode {
    int id;
    int group;  // 0 for a group
    HTREEITEM item;
  };
  int CountDisaPages() const;
  void FillTree();
  void Toggle(int id);
  void UpdateTotal();
  bool IsShownScreen(int id) const;
  const SNode* FindNode(int id) const;
  const SNode* FindNode(HTREEITEM item) const;
  void Unregister();

  const SPrintHooks& m_hooks;
  CCustomizeEntryMap m_mapCustomize;
  int m_bCustomizeLoaded = 0;
  std::vector<SPages> m_aPages;
  int m_nDisaPages = 1;
  CTreeCtrl m_tree;
  std::vector<SNode> m_nodes;
  std::map<int, int> m_marks;
  std::unique_ptr<CFont> m_font;
  int m_serial = 0;
};
