// The framework with customisation, help, language and program list as the shell's part: the
// installer's choices decide which screens open at the user level, from the menus and from the
// program list alike.
#include "console/shell/ClsExtrasParts.h"

#include <fstream>
#include <string>
#include <vector>

#include "console/core/ClsSystemData.h"
#include "console/core/FakeDataStoreHost.h"
#include "console/core/StoreTestEnv.h"
#include "console/shell/DlgProgramList.h"
#include "console/shell/DlgScreenCustomize.h"
#include "tests/console/shell/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

// Runs the extras parts against real files in a temporary folder and an offline data manager, so
// that the tests can follow a customisation choice through to an opened screen. SetUp writes the
// customisation and help tables, fills the data store from the screen fixture, wires the hooks and
// loads both the customisation and the program list. The tests then change app_.level and ask the
// parts what is offered. Help never starts a program here: the page names collect in pages_, and
// ids without a page in missingPages_.
class ExtrasParts : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // Each row is kind, shown flag, node id. Only 1108 is switched off, which is why the test
    // screen opens at level 1 but not at level 2.
    std::ofstream(Dir() + "/ScreenCustomize.ini") << "0,1,1100\n0,1,1101\n0,0,1108\n";
    std::ofstream(Dir() + "/Screenhelp.ini") << "1,main.htm\n4001,list.htm\n108,carrier.htm\n";
    for (const char* page : {"main.htm", "list.htm", "carrier.htm"}) std::ofstream(Dir() + "/" + page) << "<html></html>";
    // The real data manager offline, holding the test screen's items.
    static constexpr SItemSizeRange kSizes[] = {
        {kItemLabels, kItemLabels, 16}, {kItemA, kItemA, 32}, {kItemB, kItemC, 128}};
    app_.mode = 4;
    data_ = std::make_unique<CClsSystemData>(&storeHost_, nullptr);
    data_->GetCurrentStore().SelectSizeTable(kSizes);
    // A fatal assertion leaves SetUp only; TearDown still runs, hence its null check on parts_.
    for (const auto& [id, bytes] : host_->store)
      ASSERT_NE(data_->GetCurrentStore().SetItem(id, bytes.data(), static_cast<int>(bytes.size())), 0);
    SFrameworkHooks framework;
    framework.dataManager = data_.get();
    framework.mainFrame = [this] { return host_->main; };
    framework.newScreenDocument = [this] { return host_->docTemplate->OpenDocumentFile(nullptr); };
    SExtrasHooks extras;
    extras.customizePath = [this] { return Dir() + "/ScreenCustomize.ini"; };
    extras.helpFolder = [this] { return Dir(); };
    extras.noHelpPage = [this](int helpId) { missingPages_.push_back(helpId); };
    parts_ = std::make_unique<CClsExtrasParts>(std::move(framework), std::move(extras), 96);
    parts_->GetHelpLauncher().SetFinder([](const std::string&) { return std::string("/usr/bin/browser"); });
    parts_->GetHelpLauncher().SetRunner([this](const std::string&, const std::vector<std::string>& args) {
      pages_.push_back(args.at(0).substr(args.at(0).rfind('/') + 1));
      return true;
    });
    ASSERT_TRUE(parts_->LoadCustomization());
    parts_->RebuildProgramList();
  }
  void TearDown() override {
    if (parts_) parts_->CloseAllScreens(FALSE, TRUE);
    // Handles events still queued from closing the screens while parts_ exists.
    Pump();
    parts_.reset();
    CClsScreenHost::Set(host_.get());
    ScreenFixture::TearDown();
  }
  // The level stays set after the call, so later checks in a test run at the level asked last.
  bool OpensAtLevel(int level) {
    app_.level = level;
    const int offered = parts_->GetScreenHost().IsScreenOffered(kTestScreenId);
    return offered == 1;
  }
  // Members are destroyed in reverse order: parts_ holds a pointer to data_, and data_ one to
  // storeHost_, so the owners must stay declared first.
  StoreTestDir storeDir_;
  FakeDataStoreHost storeHost_;
  std::unique_ptr<CClsSystemData> data_;
  std::unique_ptr<CClsExtrasParts> parts_;
  std::vector<std::string> pages_;
  std::vector<int> missingPages_;
};

TEST_F(ExtrasParts, TheCustomisationDecidesWhatTheUserLevelOpens) {
  EXPECT_TRUE(OpensAtLevel(1));
  EXPECT_FALSE(OpensAtLevel(2));
  EXPECT_EQ(parts_->IsNodeShown(0, 1101, 2), 1);
  app_.level = 2;
  EXPECT_EQ(parts_->OpenScreen(kTestScreenId, -1), 0) << "refused as the menus refuse it";

  // The installer switches the screen on in the dialog.
  app_.level = 1;
  // Context object of the timers: once it is gone, no pending shot can call look with dangling
  // references.
  QObject guard;
  // RunScreenCustomizeDialog blocks until the dialog ends, so this runs from timers inside its
  // modal loop and retries every 5 ms until the dialog is registered and modal.
  std::function<void()> look = [&] {
    auto it = app_.keyedDialogs.find(CDlgScreenCustomize::kWindowKey);
    auto* d = it == app_.keyedDialogs.end() ? nullptr : dynamic_cast<CDlgScreenCustomize*>(CWnd::FromHandle(it->second));
    if (d == nullptr || !d->IsModal()) {
      QTimer::singleShot(5, &guard, look);
      return;
    }
    d->ToggleNode(CDlgScreenCustomize::kScreenTree, 1108);
    d->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  QTimer::singleShot(0, &guard, look);
  EXPECT_EQ(parts_->RunScreenCustomizeDialog(host_->main), IDOK);
  EXPECT_TRUE(OpensAtLevel(2));

  // The program list opens it at the user level now, through the same check.
  app_.level = 2;
  ASSERT_EQ(parts_->ShowProgramList(TRUE), 1);
  CDlgProgramList* list = parts_->GetProgramListDialog();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsWindowVisible());
  std::string number, title;
  ASSERT_EQ(parts_->GetProgramItemTexts(kTestScreenId, 100, number, title), 1);
  CGridCtrlEx* grid = list->GetGrid(CDlgProgramList::kAllGrid);
  int row = 0;
  // Row 0 is skipped and doubles as "not found"; the first row matching both number and title
  // wins.
  for (int r = 1; r < grid->GetRowCount() && row == 0; ++r)
    if (grid->GetItemText(r, 0) == number && grid->GetItemText(r, 1) == title) row = r;
  ASSERT_NE(row, 0);
  list->SelectRow(CDlgProgramList::kAllGrid, row);
  list->OnJump();
  Pump();
  EXPECT_NE(parts_->GetWindowManager().FindScreen(kTestScreenId), HWND(0));
  parts_->ShowProgramList(FALSE);
  EXPECT_FALSE(list->IsWindowVisible());
}

// The order of the three calls fixes the order in pages_.
TEST_F(ExtrasParts, HelpOpensThePagesOfTheLanguagesHelpFolder) {
  parts_->ShowHelp(1);
  parts_->ShowHelp(kTestScreenId);
  parts_->ShowHelp(CDlgProgramList::kHelpId);
  EXPECT_EQ(pages_, (std::vector<std::string>{"main.htm", "carrier.htm", "list.htm"}));
  EXPECT_TRUE(missingPages_.empty());
  // None listed: the user is told, and no program starts.
  parts_->ShowHelp(999);
  EXPECT_EQ(pages_.size(), 3u);
  EXPECT_EQ(missingPages_, std::vector<int>{999});
}

}  // namespace
