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
