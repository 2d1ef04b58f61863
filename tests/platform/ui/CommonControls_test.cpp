// The up-down control with its number buddy (UDN_DELTAPOS, range, position, the buddy's text
// and what the user typed there) and the animation control playing the console's clips.
#include "platform/ui/Controls.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"

namespace {

const char* const kSpinScript = R"(
9300 DIALOG 0, 0, 200, 100
STYLE WS_POPUP | WS_CAPTION
FONT 9, "Arial"
BEGIN
    EDITTEXT        3001, 10, 10, 60, 12, ES_NUMBER
    CONTROL         "", 3002, "msctls_updown32", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 10, 12
    EDITTEXT        3003, 10, 30, 60, 12
    CONTROL         "", 3004, "msctls_updown32", UDS_SETBUDDYINT | UDS_WRAP, 80, 30, 10, 12
    CONTROL         "", 3005, "SysAnimate32", ACS_CENTER, 10, 50, 40, 40
END
)";

struct Delta {
  int pos;
  int delta;
};

class SpinDialog : public CDialog {
 public:
  SpinDialog() : CDialog(9300) {}
  std::vector<Delta> deltas;
  std::vector<std::pair<UINT, int>> scrolls;  // (scroll code, position)
  LRESULT answer = 0;     // nonzero cancels the step
  int changeDelta = 0;    // nonzero replaces the proposed delta
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->code == UDN_DELTAPOS) {
      auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
      deltas.push_back({nm->iPos, nm->iDelta});
      if (changeDelta) nm->iDelta = changeDelta;
      *result = answer;
      return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) scrolls.emplace_back(LOWORD(static_cast<DWORD>(wParam)), static_cast<SHORT>(HIWORD(static_cast<DWORD>(wParam))));
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

class CommonControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    if (!AppResources().FindDialog(9300)) {
      ASSERT_TRUE(AppResources().ParseText(kSpinScript, "spin.rc", "."));
    }
  }
  void SetUp() override {
    ASSERT_TRUE(dlg.Create(9300, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QApplication::processEvents();
  }
  void TearDown() override { dlg.DestroyWindow(); }
  CSpinButtonCtrl* Spin(int id) { return dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(id)); }
  SpinDialog dlg;
};

TEST_F(CommonControlsTest, UpDownStepsAskTheParentAndShowThePositionInTheBuddy) {
  CSpinButtonCtrl* spin = Spin(3002);
  ASSERT_NE(spin, nullptr);
  CWnd* edit = dlg.GetDlgItem(3001);
  // The automatic buddy is the edit made before it; the arrows sit at its right edge.
  ASSERT_EQ(spin->GetBuddy(), edit);
  RECT er;
  RECT sr;
  edit->GetWindowRect(&er);
  spin->GetWindowRect(&sr);
  EXPECT_EQ(sr.left, er.right);
  EXPECT_EQ(sr.top, er.top);
  EXPECT_EQ(edit->GetWindowTextString(), "0");

  spin->SetRange32(0, 20);
  spin->SetPos32(5);
  EXPECT_EQ(edit->GetWindowTextString(), "5");
  spin->Step(1);
  ASSERT_EQ(dlg.deltas.size(), 1u);
  EXPECT_EQ(dlg.deltas[0].pos, 5);
  EXPECT_EQ(dlg.deltas[0].delta, 1);
  EXPECT_EQ(spin->GetPos32(), 6);
  EXPECT_EQ(edit->GetWindowTextString(), "6");
  ASSERT_FALSE(dlg.scrolls.empty());
  EXPECT_EQ(dlg.scrolls.front(), std::make_pair(static_cast<UINT>(SB_THUMBPOSITION), 6));

  // The parent's answer: nonzero cancels, a changed delta is used.
  dlg.answer = 1;
  spin->Step(1);
  EXPECT_EQ(spin->GetPos32(), 6);
  dlg.answer = 0;
  dlg.changeDelta = 4;
  spin->Step(1);
  EXPECT_EQ(spin->GetPos32(), 10);
  dlg.changeDelta = 0;

  // The range holds without UDS_WRAP.
  spin->SetPos32(20);
  spin->Step(1);
  EXPECT_EQ(spin->GetPos32(), 20);
  EXPECT_EQ(spin->SetPos32(99), 20);
  EXPECT_EQ(spin->GetPos32(), 20);

  // What the user typed in the buddy is the position the next step starts from.
  edit->SetWindowText("12");
  BOOL error = TRUE;
  EXPECT_EQ(spin->GetPos32(&error), 12);
  EXPECT_FALSE(error);
  spin->Step(-1);
  EXPECT_EQ(dlg.deltas.back().pos, 12);
  EXPECT_EQ(edit->GetWindowTextString(), "11");
  // A buddy text that is no position of the range is an error; the last position stays.
  for (const char* bad : {"abc", "", "21"}) {
    edit->SetWindowText(bad);
    EXPECT_EQ(spin->GetPos32(&error), 11) << bad;
    EXPECT_TRUE(error) << bad;
    EXPECT_EQ(HIWORD(static_cast<DWORD>(spin->SendMessage(UDM_GETPOS))), 1) << bad;
  }

  // Arrow keys in the buddy step it (UDS_ARROWKEYS).
  edit->SetWindowText("11");
  QTest::keyClick(edit->GetWidget(), Qt::Key_Up);
  EXPECT_EQ(spin->GetPos32(), 12);
  QTest::keyClick(edit->GetWidget(), Qt::Key_Down);
  EXPECT_EQ(spin->GetPos32(), 11);
}

TEST_F(CommonControlsTest, UpDownWrapsAndFollowsTheDirectionOfItsRange) {
  CSpinButtonCtrl* spin = Spin(3004);
  ASSERT_NE(spin, nullptr);
  CWnd* edit = dlg.GetDlgItem(3003);
  EXPECT_EQ(spin->GetBuddy(), nullptr);
  spin->SendMessage(UDM_SETBUDDY, edit->m_hWnd);
  ASSERT_EQ(spin->GetBuddy(), edit);
  spin->SetRange32(1, 3);
  spin->SetPos32(3);
  spin->Step(1);
  EXPECT_EQ(spin->GetPos32(), 1);
  spin->Step(-1);
  EXPECT_EQ(spin->GetPos32(), 3);
  EXPECT_EQ(edit->GetWindowTextString(), "3");

  // A range that runs downwards: the up arrow proposes -1.
  spin->SetRange32(10, 0);
  spin->SetPos32(5);
  dlg.deltas.clear();
  QWidget* up = nullptr;
  for (QWidget* child : spin->GetWidget()->findChildren<QWidget*>()) {
    if (child->geometry().top() == 0) up = child;
  }
  ASSERT_NE(up, nullptr);
  QTest::mouseClick(up, Qt::LeftButton);
  ASSERT_EQ(dlg.deltas.size(), 1u);
  EXPECT_EQ(dlg.deltas[0].delta, -1);
  EXPECT_EQ(spin->GetPos32(), 4);
}

TEST_F(CommonControlsTest, AnimationPlaysAClipByResourceNumberOnATimer) {
  auto* anim = dynamic_cast<CAnimateCtrl*>(dlg.GetDlgItem(3005));
  ASSERT_NE(anim, nullptr);
  EXPECT_FALSE(anim->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1))) << "nothing opened";
  EXPECT_FALSE(anim->Open(9999));
  ASSERT_TRUE(anim->Open(213));
  EXPECT_EQ(anim->GetFrameCount(), 8);  // a strip of square frames
  EXPECT_EQ(anim->GetCurrentFrame(), 0);
  ASSERT_TRUE(anim->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return anim->GetCurrentFrame() >= 2; }, 5000)) << "frames advance";
  // Played forever, it starts over after the last frame.
  EXPECT_TRUE(QTest::qWaitFor([&] { return anim->GetCurrentFrame() == 0; }, 5000));
  ASSERT_TRUE(anim->Stop());
  int stopped = anim->GetCurrentFrame();
  QTest::qWait(300);
  EXPECT_EQ(anim->GetCurrentFrame(), stopped);

  // Played once over part of the clip, it ends on the last frame of that part.
  ASSERT_TRUE(anim->Play(5, 7, 1));
  EXPECT_EQ(anim->GetCurrentFrame(), 5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return anim->GetCurrentFrame() == 7; }, 5000));
  QTest::qWait(300);
  EXPECT_EQ(anim->GetCurrentFrame(), 7);

  // Seek -1 is the last frame; reopening while playing restarts cleanly; closing empties it.
  ASSERT_TRUE(anim->Seek(static_cast<UINT>(-1)));
  EXPECT_EQ(anim->GetCurrentFrame(), 7);
  anim->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  ASSERT_TRUE(anim->Open(280));
  EXPECT_GT(anim->GetFrameCount(), 1);
  EXPECT_EQ(anim->GetCurrentFrame(), 0);
  QTest::qWait(250);
  EXPECT_EQ(anim->GetCurrentFrame(), 0) << "opening stops the clip played before";
  anim->GetWidget()->repaint();
  ASSERT_TRUE(anim->Close());
  EXPECT_EQ(anim->GetFrameCount(), 0);
  anim->GetWidget()->repaint();
}

}  // namespace
