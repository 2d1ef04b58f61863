// The outlook-style side bar: the owner learns of chosen items and folders, the parent of a
// right click, and folders and items can be relabelled in place.
#include "platform/outbar/GfxOutBarCtrl.h"

#include <memory>

#include "platform/grid/GuiTestSupport.h"

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. The initialiser runs
// before main, in time for the environment's set-up to come ahead of the first test.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

class OutBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests check the size of messages and index it by position, which works as long as just
    // these two kinds are recorded.
    parent.watched = {WM_OUTBAR_NOTIFY, WM_CONTEXTMENU};
    ASSERT_TRUE(parent.Make(200, 420));
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 160, 400}, &parent, 101, 1020));
    EXPECT_EQ(bar.GetFlags(), 1020u);
    EXPECT_EQ(bar.AddFolder("1.System", 1100), 0);
    EXPECT_EQ(bar.AddFolder("2.Extension", 1200), 1);
    // Index -1 appends: "2.Main" with data 1102 is found at index 1 in the first test.
    bar.InsertItem(0, -1, "1.Date & Time", 0, 1101);
    bar.InsertItem(0, -1, "2.Main", 1, 1102);
    bar.InsertItem(1, -1, "1.Main", 2, 1201);
    PumpEvents();
  }
  void TearDown() override {
    bar.DestroyWindow();
    parent.DestroyWindow();
  }
  // Clicks the centre of rc: {0, 20, 100, 60} gives (50, 40). With up == 0 no release is sent, for
  // cases where the press alone must act. SendMessage returns after the bar has handled the
  // message, so callers can check the results at once.
  void Press(UINT down, UINT up, const RECT& rc) {
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    bar.SendMessage(down, 0, at);
    if (up) bar.SendMessage(up, 0, at);
  }
  RecordingParent parent;
  CGfxOutBarCtrl bar;
};

TEST_F(OutBarTest, ClicksTellTheOwnerTheChosenItemAndFolder) {
  EXPECT_EQ(bar.GetSelFolder(), 0);
  RECT rc{};
  ASSERT_TRUE(bar.GetItemRect(1, &rc));
  Press(WM_LBUTTONDOWN, WM_LBUTTONUP, rc);
  ASSERT_EQ(parent.messages.size(), 1u);
  EXPECT_EQ(parent.messages[0].wParam, NM_OB_ITEMCLICK);
  EXPECT_EQ(parent.messages[0].lParam, 1);
  // Without a folder index the call reads the selected folder, still 0, whose second item carries
  // 1102.
  EXPECT_EQ(bar.GetItemData(1), 1102u);

  ASSERT_TRUE(bar.GetFolderRect(1, &rc));
  Press(WM_LBUTTONDOWN, WM_LBUTTONUP, rc);
  ASSERT_EQ(parent.messages.size(), 2u);
  EXPECT_EQ(parent.messages[1].wParam, NM_FOLDERCHANGE);
  EXPECT_EQ(parent.messages[1].lParam, 1);
  EXPECT_EQ(bar.GetSelFolder(), 1);
  EXPECT_EQ(bar.GetFolderData(), 1200u);
  EXPECT_EQ(bar.GetItemCount(), 1);

  // A press that ends elsewhere chooses nothing; selecting by code does not notify.
  ASSERT_TRUE(bar.GetItemRect(0, &rc));
  bar.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
  // The bar is 390 high (400 - 10), so y = 395 lies below it and the release hits no item.
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 395));
  bar.SetSelFolder(0);
  EXPECT_EQ(parent.messages.size(), 2u);

  // The owner window gets the notifications when it is not the parent.
  RecordingParent owner;
  owner.watched = {WM_OUTBAR_NOTIFY};
  ASSERT_TRUE(owner.Make(50, 50));
  bar.SetOwner(&owner);
  ASSERT_TRUE(bar.GetItemRect(0, &rc));
  Press(WM_LBUTTONDOWN, WM_LBUTTONUP, rc);
  EXPECT_EQ(owner.messages.size(), 1u);
  EXPECT_EQ(parent.messages.size(), 2u);
  // The owner is a local window, so the bar must let go of it before it is destroyed.
  bar.SetOwner(nullptr);
  owner.DestroyWindow();
}

TEST_F(OutBarTest, RightClickTellsTheParentAndRemembersTheItem) {
  RECT rc{};
  ASSERT_TRUE(bar.GetItemRect(1, &rc));
  // The right press alone has to raise WM_CONTEXTMENU; no button-up follows.
  Press(WM_RBUTTONDOWN, 0, rc);
  ASSERT_EQ(parent.messages.size(), 1u);
  EXPECT_EQ(parent.messages[0].message, static_cast<UINT>(WM_CONTEXTMENU));
  EXPECT_EQ(static_cast<HWND>(parent.messages[0].wParam), bar.GetSafeHwnd());
  EXPECT_EQ(bar.GetRightClickItem(), 1);
  ASSERT_TRUE(bar.GetFolderRect(1, &rc));
  Press(WM_RBUTTONDOWN, 0, rc);
  // A right click on a folder clears the item remembered from the click before, which would
  // otherwise still read 1.
  EXPECT_EQ(bar.GetRightClickItem(), -1);
}

TEST_F(OutBarTest, RelabellingKeepsTheSelectionAndSmallIconsKeepHitTests) {
  bar.SetSelFolder(1);
  EXPECT_TRUE(bar.SetFolderText(0, "1.Sys"));
  EXPECT_TRUE(bar.SetItemText(0, 0, "1.Date"));
  EXPECT_TRUE(bar.SetItemText(0, "1.Ext"));  // the selected folder's item
  EXPECT_FALSE(bar.SetItemText(0, 5, "x"));
  EXPECT_EQ(bar.GetFolderText(0), "1.Sys");
  EXPECT_EQ(bar.GetItemText(0, 0), "1.Date");
  EXPECT_EQ(bar.GetItemText(0), "1.Ext");
  EXPECT_EQ(bar.GetSelFolder(), 1);

  // Folder 0 still has two items, so index 1 is valid here; in folder 1 it would not be.
  bar.SetSelFolder(0);
  RECT large{}, small{};
  ASSERT_TRUE(bar.GetItemRect(1, &large));
  bar.SetSmallIconView(TRUE);
  EXPECT_TRUE(bar.IsSmallIconView());
  ASSERT_TRUE(bar.GetItemRect(1, &small));
  EXPECT_LT(small.bottom - small.top, large.bottom - large.top);
  EXPECT_EQ(bar.HitTestItem(POINT{(small.left + small.right) / 2, (small.top + small.bottom) / 2}), 1);

  // Removing the selected folder selects a neighbour; removing all leaves none.
  EXPECT_TRUE(bar.RemoveItem(0, 0));
  EXPECT_EQ(bar.GetItemCount(0), 1);
  EXPECT_TRUE(bar.RemoveFolder(0));
  // The former folder 1 slides down to index 0 and becomes the selection; its data 1200 tells it
  // apart from the removed one.
  EXPECT_EQ(bar.GetSelFolder(), 0);
  EXPECT_EQ(bar.GetFolderData(), 1200u);
  EXPECT_TRUE(bar.RemoveFolder(0));
  EXPECT_EQ(bar.GetSelFolder(), -1);
  EXPECT_FALSE(bar.RemoveFolder(0));
}

}  // namespace
