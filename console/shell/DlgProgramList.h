// The program list dialog (157), modeless: every programmable item the installation offers
// (programming number and title) in the upper grid, the hits of a keyword search in the lower
// one, and Jump, which opens the item's screen with its control focused. Closing only hides it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ui/EditCtrlEx.h"
#include "console/shell/ClsProgramListTable.h"
#include "console/shell/GridCtrlEx.h"
#include "platform/ui/Dialog.h"

class CClsScreenCustomize;

struct SProgramListHooks {
  // Opens (or activates) a screen with a control focused, through the menus' level and
  // customisation check; 1 when it is open.
  std::function<int(int screenId, int controlId)> openScreen;
  // True while the data manager transfers data.
  std::function<bool()> transferBusy;
  std::function<void(int helpId)> showHelp;
};

class CDlgProgramList : public CDialog {
 public:
  static constexpr UINT kTemplateId = 157;
  static constexpr int kAllLabel = 1150;
  static constexpr int kAllFrame = 1151;
  static constexpr int kHitFrame = 1152;
  static constexpr int kSearchGroup = 1153;
  static constexpr int kHitCount = 1154;
  static constexpr int kHitLabel = 1155;
  static constexpr int kKeywordLabel = 1156;
  static constexpr int kKeyword = 1157;
  static constexpr int kSearch = 1084;
  static constexpr int kJump = 1083;
  static constexpr int kClose = 1087;
  static constexpr int kHelp = 1018;
  static constexpr int kAllGrid = 100;
  static constexpr int kHitGrid = 101;
  // Its own help page.
  static constexpr int kHelpId = 4001;
  static constexpr COLORREF kSelectedColour = RGB(200, 200, 200);
  static constexpr COLORREF kRowColour = RGB(255, 255, 255);

  CDlgProgramList(CClsProgramList& list, const CClsScreenCustomize* customize, SProgramListHooks hooks,
                  CWnd* parent = nullptr);
  ~CDlgProgramList() override;

  // Creates the dialog, hidden.
  BOOL CreateHidden(CWnd* parent);
  // Shown: the list refilled, the search emptied, the keyword edit focused. Hidden: only hidden.
  void Show(BOOL show);
  // Builds the table again and refills the list (after the feature table was rebuilt).
  void RebuildList();

  void FillList();
  void OnSearch();
  void OnJump();
  // Selects a row of a grid as a click does.
  void SelectRow(int gridId, int row);
  CGridCtrlEx* GetGrid(int gridId);
  const std::vector<SProgramListItem>& GetItems() const { return m_items; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnKeywordChange();
  void OnHelpButton();
  void OnCloseButton();
  void OnGridSelChanged(UINT id, NMHDR* header, LRESULT* result);
  void OnGridDblClk(UINT id, NMHDR* header, LRESULT* result);
  void OnGridTabNext(UINT id, NMHDR* header, LRESULT* result);
  void OnGridTabPrev(UINT id, NMHDR* header, LRESULT* result);
  LRESULT OnReloadTexts(WPARAM wParam, LPARAM lParam);
  LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void LoadTexts();
  void SetUpGrid(CGridCtrlEx& grid, int frameId, int gridId);
  void ResetGrid(CGridCtrlEx& grid);
  void AppendRow(CGridCtrlEx& grid, const std::string& number, const std::string& title);
  void MarkRow(int gridId, int row);
  void ShowHitCount(int hits);
  void ResetSearch();
  void Focus(int id);

  CClsProgramList& m_list;
  const CClsScreenCustomize* m_customize;
  SProgramListHooks m_hooks;
  CGridCtrlEx m_allGrid;
  CGridCtrlEx m_hitGrid;
  CEditCtrlEx m_keyword;
  std::vector<SProgramListItem> m_items;
  int m_selectedGrid = 0;  // the grid and row selected last (0: none)
  int m_selectedRow = 0;
  int m_allRow = 0;  // the selected row of each grid (0: none)
  int m_hitRow = 0;
  std::unique_ptr<CFont> m_font;
  int m_headerHeight = 17;
  int m_rowHeight = 19;
};
