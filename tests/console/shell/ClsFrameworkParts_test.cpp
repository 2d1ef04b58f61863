// The framework as the shell's screen part: screens opened through it with the application's
// hooks, dialogs and placements kept by the window manager, the level's check on every open.
#include "console/shell/ClsFrameworkParts.h"

#include "console/core/ClsSystemData.h"
#include "console/core/FakeDataStoreHost.h"
#include "console/core/StoreTestEnv.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/ClsModalStack.h"
#include "tests/console/shell/FrameworkTestSupport.h"

using namespace fwtest;

namespace {

// Runs the real CClsFrameworkParts over the fixture's fake host: the frame and documents come from
// host_, while two hooks only record, one counting menu bar rebuilds and one logging each screen
// opened or closed. SetUp builds the part without a data manager; a test that needs screens to
// load calls UseDataManager first, which replaces it.
class FrameworkParts : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // dataManager stays unset here, and the first test depends on that.
    SFrameworkHooks hooks;
    hooks.mainFrame = [this] { return host_->main; };
    hooks.newScreenDocument = [this] { return host_->docTemplate->OpenDocumentFile(nullptr); };
    hooks.rebuildMenuBar = [this] { ++rebuilds_; };
    hooks.screenOpenedOrClosed = [this](int id, bool open) { log_.push_back((open ? "open " : "close ") + std::to_string(id)); };
    parts_ = std::make_unique<CClsFrameworkParts>(std::move(hooks), 96);
    parts_->GetWindowManager().SetScreenInfoPath((dir_ / "ScreenInfo.ini").string());
  }
  void TearDown() override {
    if (parts_) parts_->CloseAllScreens(FALSE, TRUE);
    // Frames go away through the event loop, so it runs once more while the part they belong to
    // still exists.
    Pump();
    parts_.reset();
    // The part had made its own screen host the current one, so the fixture's host is put back
    // before the base class tears down.
    CClsScreenHost::Set(host_.get());
    ScreenFixture::TearDown();
  }
  // The real data manager offline (an opened document), with a size table of the test items.
  void UseDataManager() {
    // A row holds the first id, the last id and the byte size they share: kItemB to kItemC are 128
    // bytes each.
    static constexpr SItemSizeRange kSizes[] = {
        {kItemLabels, kItemLabels, 16}, {kItemA, kItemA, 32}, {kItemB, kItemC, 128}};
    app_.mode = 4;
    data_ = std::make_unique<CClsSystemData>(&storeHost_, nullptr);
    data_->GetCurrentStore().SelectSizeTable(kSizes);
    // The fake host's items are copied into the real store, so a screen shows the same values
    // whichever of the two it reads.
    for (const auto& [id, bytes] : host_->store)
      EXPECT_EQ(data_->GetCurrentStore().SetItem(id, bytes.data(), static_cast<int>(bytes.size())), 1);
    SFrameworkHooks hooks;
    hooks.dataManager = data_.get();
    hooks.mainFrame = [this] { return host_->main; };
    hooks.newScreenDocument = [this] { return host_->docTemplate->OpenDocumentFile(nullptr); };
    // Without this reset the assignment below would build the new part before destroying the old
    // one, and the two would overlap although there is one current screen host.
    parts_.reset();
    parts_ = std::make_unique<CClsFrameworkParts>(std::move(hooks), 96);
    parts_->GetWindowManager().SetScreenInfoPath((dir_ / "ScreenInfo.ini").string());
  }
  StoreTestDir storeDir_;
  // Members are destroyed in reverse order, so the part goes before the data manager its hooks
  // point to, and that one before the store host it was given.
  FakeDataStoreHost storeHost_;
  std::unique_ptr<CClsSystemData> data_;
  std::unique_ptr<CClsFrameworkParts> parts_;
  int rebuilds_ = 0;
  std::vector<std::string> log_;
};

TEST_F(FrameworkParts, OpensScreensThroughTheApplicationsHooks) {
  EXPECT_EQ(CClsScreenHost::Get(), &parts_->GetScreenHost()) << "the part is the screen host";
  // Without a data manager nothing loads: the frame goes again, no screen opens.
  EXPECT_EQ(parts_->OpenScreen(kTestScreenId, -1), 1);
  Pump();
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
  // OpenScreen returned 1 although nothing stayed open, so the count and not that result tells
  // whether a screen is there.
  EXPECT_EQ(parts_->GetOpenScreenCount(), 0);
  // The attempt still rebuilds the menu bar once, but the opened-or-closed hook stays silent for a
  // screen that never loaded.
  EXPECT_EQ(rebuilds_, 1);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(parts_->AnyScreenChanged(), FALSE);
  EXPECT_EQ(parts_->CloseAllScreens(TRUE, FALSE), TRUE);
}

TEST_F(FrameworkParts, AScreenReadsAndWritesTheOpenDocumentThroughTheDataManager) {
  UseDataManager();
  ASSERT_EQ(parts_->OpenScreen(kTestScreenId, -1), 1);
  Pump();
  auto* v = dynamic_cast<CViewTestScreen*>(CWnd::FromHandle(parts_->GetWindowManager().FindScreen(kTestScreenId)));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(parts_->GetOpenScreenCount(), 1);
  EXPECT_EQ(v->GetGrid(100)->GetItemText(1, 1), "100");
  EXPECT_FALSE(parts_->AnyScreenChanged());
  v->GetGrid(101)->SetItemText(3, 1, "5150");
  EXPECT_TRUE(parts_->AnyScreenChanged());
  // Cleared first, so that the modified flag checked below can only come from the commit.
  data_->SetModified(FALSE);
  EXPECT_TRUE(parts_->CommitChangedScreens());
  std::vector<BYTE> c(128);
  ASSERT_EQ(data_->GetCurrentStore().GetItem(kItemC, c.data(), 128), 1);
  // The string is read up to its first zero byte, so this also checks that "5150" in bytes 32 to
  // 35 is followed by a terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data() + 32)), "5150");
  EXPECT_TRUE(data_->IsModified()) << "the document is marked changed";
  EXPECT_TRUE(parts_->CloseAllScreens(TRUE, FALSE));
  EXPECT_TRUE(WaitFor([&] { return OpenFrames() == 0; }));
}

TEST_F(FrameworkParts, KeepsDialogsAndTheMainFramesPlacementInTheScreenFiles) {
  // Key 0 stands for a dialog without an id and returns a serial, 1 for the first; a keyed dialog
  // returns 0. Unregistering takes the key and that serial.
  EXPECT_EQ(parts_->RegisterDialog(0, 71), 1);
  EXPECT_EQ(parts_->RegisterDialog(2, 72), 0);
  EXPECT_EQ(parts_->GetRegisteredDialogCount(), 2);
  EXPECT_TRUE(parts_->IsDialogRegistered(2));
  parts_->UnregisterDialog(2, 0);
  EXPECT_FALSE(parts_->IsDialogRegistered(2));
  parts_->UnregisterDialog(0, 1);
  EXPECT_EQ(parts_->GetRegisteredDialogCount(), 0);

  WINDOWPLACEMENT p;
  EXPECT_FALSE(parts_->ReadPlacement(1, p)) << "nothing stored yet";
  p.showCmd = SW_SHOWMAXIMIZED;
  p.rcNormalPosition = RECT{10, 20, 810, 620};
  EXPECT_TRUE(parts_->WritePlacement(1, p));
  EXPECT_FALSE(parts_->WritePlacement(108, p)) << "screens store their own placements";
  // A second structure, so that the values compared below must have come from the file.
  WINDOWPLACEMENT back;
  ASSERT_TRUE(parts_->ReadPlacement(1, back));
  EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(back.rcNormalPosition.right, 810);
  EXPECT_FALSE(parts_->ReadPlacement(2, back));
}

TEST_F(FrameworkParts, ACommunicationFailureEndsNestedDialogsOfOneScreenInnermostFirst) {
  UseDataManager();
  ASSERT_EQ(parts_->OpenScreen(kTestScreenId, -1), 1);
  Pump();
  auto* v = dynamic_cast<CViewTestScreen*>(CWnd::FromHandle(parts_->GetWindowManager().FindScreen(kTestScreenId)));
  ASSERT_NE(v, nullptr);
  CDlgMessageDialog outer(v), inner(v);
  for (CDlgMessageDialog* d : {&outer, &inner}) d->SetStyle(0, 0, 0);
  std::vector<std::string> ended;
  int depth = 0;
  INT_PTR innerResult = 0;
  // Context of the timers: it is destroyed before the dialogs and results declared above it, which
  // drops a pending rescue instead of letting it run on dead locals.
  QObject guard;
  // Whatever is still open after the failure is ended here, so that a fault fails and never hangs.
  auto rescue = [&] {
    // Ends with IDOK, unlike the failure path, so a dialog that needed rescuing fails the IDCANCEL
    // checks.
    if (inner.m_hWnd) inner.EndDialog(IDOK);
    if (outer.m_hWnd) outer.EndDialog(IDOK);
  };
  // The first timer fires in the outer dialog's loop and blocks there running the inner dialog.
  // The second is armed before that, so it fires inside the inner loop, when both dialogs are on
  // the modal stack.
  QTimer::singleShot(30, &guard, [&] {
    QTimer::singleShot(30, &guard, [&] {
      depth = CClsModalStack::Instance().Depth();
      parts_->EndRegisteredDialogs(FALSE);
      QTimer::singleShot(1000, &guard, rescue);
    });
    innerResult = v->RunModalDialog(inner, 4002);  // a dialog the first one opens, of the same screen
    ended.push_back("inner");
  });
  // Blocks until the outer dialog ends, so the timers must be armed before it. The inner call has
  // to return first, which gives the order inner, outer.
  const INT_PTR outerResult = v->RunModalDialog(outer, 4001);
  ended.push_back("outer");
  EXPECT_EQ(depth, 2);
  EXPECT_EQ(innerResult, IDCANCEL);
  EXPECT_EQ(outerResult, IDCANCEL);
  EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(CClsModalStack::Instance().Depth(), 0);
  EXPECT_EQ(parts_->GetRegisteredDialogCount(), 0);
  EXPECT_EQ(parts_->GetWindowManager().GetHelpId(), kTestScreenId) << "the screen's help is current again";
}

}  // namespace
