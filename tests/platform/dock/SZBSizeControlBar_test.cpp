// The resizable docking bars: a bar docks on either allowed side of the frame, floats, reports
// where it stands and takes a stored place back; a dialog bar holds its template's controls.
#include "platform/dock/SZBMDIFrameWndSizeDock.h"
#include "platform/dock/SZBSizeDialogBar.h"

#include <QApplication>

#include "platform/grid/GuiTestSupport.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Records the client sizes that WM_SIZE reports.
class SizedBar : public CSZBSizeDialogBar {
 public:
  std::vector<SIZE> sizes;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = CSZBSizeDialogBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
      sizes.push_back(SIZE{LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam))});
    return r;
  }
};

class DockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CSZBMDIFrameWndSizeDock;  // deletes itself when destroyed
    ASSERT_TRUE(frame->Create(nullptr, "Dock test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 900, 600}));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    PumpEvents();
  }
  void TearDown() override {
    if (frame) frame->DestroyWindow();
    PumpEvents();
  }
  CSZBMDIFrameWndSizeDock* frame = nullptr;
};

TEST_F(DockTest, BarDocksOnEitherAllowedSideFloatsAndReportsItsPlace) {
  CSZBSizeControlBar bar;
  ASSERT_TRUE(bar.Create("Side", frame, CSize(165, 400), TRUE, 59000, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT));
  bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  const RECT wide{0, 0, 180, 400};
  ASSERT_TRUE(frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT, &wide));
  PumpEvents();
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_EQ(bar.m_szVert.cx, 180);

  ASSERT_TRUE(frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT));
  PumpEvents();
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_RIGHT);
  // A side the bar does not allow is refused and the bar stays where it is.
  EXPECT_FALSE(frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP));
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_RIGHT);

  ASSERT_TRUE(frame->FloatControlBar(&bar, POINT{120, 80}));
  PumpEvents();
  EXPECT_TRUE(bar.IsFloating());
  EXPECT_EQ(bar.GetDockSide(), 0u);
  SZBBarPlacement place;
  ASSERT_TRUE(bar.GetPlacement(&place));
  EXPECT_TRUE(place.bFloating);
  EXPECT_EQ(place.dwDockSide, CBRS_ALIGN_RIGHT);  // where it docks again

  // A stored place comes back: docked left at its width, and hidden or shown in place.
  SZBBarPlacement stored;
  stored.dwDockSide = CBRS_ALIGN_LEFT;
  stored.bFloating = FALSE;
  stored.nDockedWidth = 200;
  ASSERT_TRUE(bar.SetPlacement(stored));
  PumpEvents();
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_EQ(bar.m_szVert.cx, 200);
  frame->ShowControlBar(&bar, FALSE, FALSE);
  EXPECT_FALSE(bar.IsVisible());
  frame->ShowControlBar(&bar, TRUE, FALSE);
  EXPECT_TRUE(bar.IsVisible());
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_LEFT);
  bar.DestroyWindow();
}

TEST_F(DockTest, DialogBarHoldsItsTemplateControlsAndReportsItsClientSize) {
  ASSERT_TRUE(AppResources().ParseText(
      "4133 DIALOGEX 0, 0, 110, 200\n"
      "STYLE WS_CHILD\n"
      "CAPTION \"System Menu\"\n"
      "FONT 9, \"Arial\"\n"
      "BEGIN\n"
      "    LTEXT \"Note\", 1001, 5, 5, 50, 10\n"
      "END\n",
      "dock-test.rc", "."));
  SizedBar bar;
  ASSERT_TRUE(bar.Create(frame, 4133, 0x1400, 59001));
  EXPECT_GT(bar.GetTemplateSize().cx, 110);  // dialog units became pixels
  EXPECT_EQ(bar.m_szFloat, bar.GetTemplateSize());
  ASSERT_NE(bar.GetPage(), nullptr);
  EXPECT_NE(bar.GetPage()->GetDlgItem(1001), nullptr);
  EXPECT_EQ(bar.GetDockSide(), CBRS_ALIGN_LEFT);
  EXPECT_FALSE(bar.GetStyle() & WS_CAPTION);

  bar.sizes.clear();
  const RECT wide{0, 0, 190, 400};
  ASSERT_TRUE(frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT, &wide));
  PumpEvents();
  ASSERT_FALSE(bar.sizes.empty());
  RECT client{};
  bar.GetClientRect(&client);
  EXPECT_EQ(bar.sizes.back().cx, client.right);
  EXPECT_EQ(bar.sizes.back().cy, client.bottom);
  EXPECT_GT(client.right, 100);

  CSZBSizeDialogBar missing;
  EXPECT_FALSE(missing.Create(frame, 4999, 0x1400, 59002));
  bar.DestroyWindow();
}

}  // namespace
