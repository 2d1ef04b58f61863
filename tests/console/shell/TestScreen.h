// The framework's test screen, a settings screen made only of declarations (two grids with a
// check column and a masked PIN column, a combo box, a text field, a label of another screen's
// item), and a fake screen host with a fake data manager around it. The tests and the snap tool
// use them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/core/ClsItemIdList.h"
#include "console/shell/ChildFrm.h"
#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsScreenManager.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/CsvTable.h"
#include "console/shell/ScreenProtocol.h"
#include "console/shell/ViewFormBase.h"

namespace fwtest {

// Items of the test screen: A holds the combo's choice and the text field; B and C are eight
// rows of 16 bytes each (a code of 8 bytes, a flag, and in B a 4-digit PIN).
constexpr DWORD kItemA = 0x10000100;
constexpr DWORD kItemB = 0x10000101;
constexpr DWORD kItemC = 0x10000102;
constexpr DWORD kItemLabels = 0x10000009;
constexpr int kTestScreenId = 108;
constexpr BYTE kModule = 0x95;

class CTestScreenDoc : public CDocument {
 public:
  // As the console's document does: the frame stores its placement before it goes (the view
  // named by its object).
  void OnCloseDocument() override {
    for (CView* v : GetViews()) {
      if (CFrameWnd* f = v->GetParentFrame()) f->SendMessage(WM_SCREEN_SAVEPLACEMENT, reinterpret_cast<WPARAM>(v));
    }
    CDocument::OnCloseDocument();
  }
  DECLARE_DYNCREATE(CTestScreenDoc)
};

// Bound to several screen ids, it takes the id of the screen being opened.
class CViewTestScreen : public CViewFormBase {
 public:
  CViewTestScreen();
  const SScreenSpec* GetScreenSpec() const override;
  SScreenSpec spec;
  // Rule 1 when the text field holds "bad".
  int ValidateScreenData(int& failedControl) override;
  void ReportInvalidData(int rule) override { reported.push_back(rule); }
  bool GridsShareRows() const override { return true; }
  std::vector<int> reported;
  DECLARE_DYNCREATE(CViewTestScreen)
};

// The test screen with one field naming a control the template lacks and one naming a column
// its grid lacks.
class CViewBrokenScreen : public CViewTestScreen {
 public:
  const SScreenSpec* GetScreenSpec() const override;
  DECLARE_DYNCREATE(CViewBrokenScreen)
};

// The framework's showcase screen (template 9810), declarations only besides its buttons' work:
// a record selector over three records of 16 bytes (a number 1 to 20 under a range rule with
// codes per flow, a flag shown on only when its word is 1, and one shown on for any word but 0,
// both keeping their stored word until the user changes the box, a code padded with 'x' to
// four bytes), an amount of two decimal places and a number whose empty text means "not set",
// and a grid of five named codes that its table file exports and imports. Its items are not in the fake host's store: a test puts them there (AddShowcaseItems).
constexpr DWORD kItemRecords = 0x10000110;  // 3 records of 16 bytes
constexpr DWORD kItemAmounts = 0x10000111;  // amount (2 places), number or -1
constexpr DWORD kItemTable = 0x10000112;    // 5 rows of 16 bytes: a name of 8 bytes, 4 code digits
constexpr int kShowcaseScreenId = 109;
constexpr int kRecordCount = 3;
constexpr int kTableRows = 5;
constexpr UINT kShowcaseCopyTemplate = 9811;

class CViewShowcaseScreen : public CViewFormBase {
 public:
  CViewShowcaseScreen();
  const SScreenSpec* GetScreenSpec() const override;
  // Copy of one record onto others, through the two-step copy-to dialog.
  void CopyRecords();
  // The table file: heading lines, then one line per row (its number, name and code).
  bool ExportTable(const std::string& path);
  // Lines name their row (1 to 5) in the first field; a row named twice, or no row, is refused.
  bool ImportTable(const std::string& path);
  const std::vector<SCsvProblem>& ImportProblems() const { return m_file.LastProblems(); }
  // ConfirmSave then refuses the commit (the save goes on): a screen that warns before it saves.
  bool refuseCommit = false;

 protected:
  bool ConfirmSave() override;

 private:
  CCsvTable m_file;
  DECLARE_DYNCREATE(CViewShowcaseScreen)
};

// The showcase screen's items with example values: record r holds number r + 1, flags 1 and 2,
// code "7"; amount 10.50 and number -1; rows "Row r" with code 100 + r.
void AddShowcaseItems(std::map<DWORD, std::vector<BYTE>>& store);

class FakeScreenHost : public CClsScreenHost {
 public:
  // Layout lengths scale for a display of `dpi` (96 in the tests: unscaled).
  explicit FakeScreenHost(unsigned int dpi = 96);
  ~FakeScreenHost() override;

  CClsWindowManager& GetWindowManager() override { return windows; }
  CClsScreenManager& GetScreenManager() override { return screens; }
  CMDIFrameWnd* GetMainFrame() override { return main; }
  CDocument* NewScreenDocument() override { return docTemplate ? docTemplate->OpenDocumentFile(nullptr) : nullptr; }
  int ReadItems(const CClsItemIdList& ids, void* buffer, BOOL shown) override;
  int WriteItems(const CClsItemIdList& ids, const void* buffer, BOOL shown) override;
  BOOL TakeLastError(int& resultCode, int& place) override;
  int GetItemSize(DWORD itemId) const override;
  int GetDataMajorVersion() const override { return 2; }
  void PostCommError(int resultCode, int siteCode) override { commErrors.push_back({resultCode, siteCode}); }
  void RebuildMenuBar() override { ++menuRebuilds; }
  void RescrollTabStrip() override { ++tabRescrolls; }
  void OnScreenOpened(int screenId) override { notices.push_back("open " + std::to_string(screenId)); }
  void OnScreenClosed(int screenId) override { notices.push_back("close " + std::to_string(screenId)); }
  IconHandle* GetScreenIcon(int) override { return nullptr; }
  int IsScreenOffered(int screenId) override { return refused.count(screenId) ? 0 : 1; }
  void ShowHelp(int helpId) override { helpShown.push_back(helpId); }
  int GetItemTexts(int screenId, int key, std::string& number, std::string& title) override;
  std::vector<int> noteKeysAsked;  // every key of GetItemTexts, in order

  // The data manager's store and what it answers next.
  std::map<DWORD, std::vector<BYTE>> store;
  int readResult = 1;
  int writeResult = 1;
  int reads = 0;
  int writes = 0;
  std::vector<std::pair<int, int>> commErrors;
  int menuRebuilds = 0;
  int tabRescrolls = 0;
  std::vector<std::string> notices;
  std::set<int> refused;
  std::vector<int> helpShown;
  // Program list rows that GetItemTexts answers besides the fixed one of key 100: the number
  // "[screen-key]" and this title.
  std::map<std::pair<int, int>, std::string> noteTitles;

  CClsWindowManager windows;
  CClsScreenManager screens;
  CMDIFrameWnd* main = nullptr;
  CDocTemplate* docTemplate = nullptr;  // owned by the application
};

}  // namespace fwtest
