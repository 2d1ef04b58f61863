// The MDI calls of the main frame: maximize and restore, cascade, tile either way, next and
// previous child; the child frames' places in the MDI client and the active child after each.
#include "platform/ui/App.h"

#include <QApplication>
#include <QMdiArea>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/platform/ui/UiTestMain.h"

namespace {

class CountingChild : public CMDIChildWnd {
 public:
  int activations = 0;
  int deactivations = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_MDIACTIVATE) (static_cast<HWND>(lParam) == m_hWnd ? activations : deactivations)++;
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }
};

class MdiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureUi(); }
  void SetUp() override {
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(9400));
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    for (int i = 0; i < 3; ++i) {
      auto* child = new CountingChild;
      ASSERT_TRUE(child->LoadFrame(9400, WS_CHILD | WS_OVERLAPPEDWINDOW, main));
      child->ActivateFrame();
      QApplication::processEvents();
      children.push_back(child);
    }
  }
  void TearDown() override {
    main->DestroyWindow();
    QApplication::processEvents();
  }
  QRect Place(CMDIChildWnd* child) const { return child->SubWindow()->geometry(); }
  QRect Client() const { return main->m_mdiClient->Area()->viewport()->rect(); }
  CMDIChildWnd* Active() const {
    QApplication::processEvents();
    return main->MDIGetActive();
  }
  CMDIFrameWnd* main = nullptr;
  std::vector<CountingChild*> children;
};

TEST_F(MdiTest, MaximizeFillsTheClientAndRestoreGivesThePlaceBack) {
  CountingChild* b = children[1];
  EXPECT_EQ(Active(), children[2]);
  main->MDIActivate(b);
  EXPECT_EQ(Active(), b);
  QRect before = Place(b);
  main->MDIMaximize(b);
  QApplication::processEvents();
  BOOL maximized = FALSE;
  EXPECT_EQ(main->MDIGetActive(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(b->IsZoomed());
  EXPECT_TRUE(Place(b).contains(Client())) << "a maximised child covers the whole client area";
  main->MDIRestore(b);
  QApplication::processEvents();
  EXPECT_FALSE(b->IsZoomed());
  EXPECT_EQ(Place(b), before);
  EXPECT_EQ(main->MDIGetActive(&maximized), b);
  EXPECT_FALSE(maximized);
}

TEST_F(MdiTest, CascadeAndTileArrangeEveryChild) {
  main->MDIMaximize(children[0]);
  QApplication::processEvents();
  main->MDICascade();
  QApplication::processEvents();
  // Cascaded: none maximised, each one further right and down, all inside the client.
  std::vector<QRect> places;
  for (CMDIChildWnd* c : children) {
    EXPECT_FALSE(c->IsZoomed());
    places.push_back(Place(c));
    EXPECT_TRUE(Client().contains(places.back())) << places.size();
  }
  std::sort(places.begin(), places.end(), [](const QRect& l, const QRect& r) { return l.top() < r.top(); });
  for (size_t i = 1; i < places.size(); ++i) {
    EXPECT_GT(places[i].top(), places[i - 1].top());
    EXPECT_GT(places[i].left(), places[i - 1].left());
  }

  // Horizontal: one above the other, each as wide as the client; vertical: side by side.
  for (UINT how : {MDITILE_HORIZONTAL, MDITILE_VERTICAL}) {
    main->MDIMaximize(children[1]);
    QApplication::processEvents();
    main->MDITile(how);
    QApplication::processEvents();
    int covered = 0;
    for (CMDIChildWnd* c : children) {
      QRect r = Place(c);
      EXPECT_FALSE(c->IsZoomed()) << how;
      if (how == MDITILE_HORIZONTAL) {
        EXPECT_EQ(r.width(), Client().width()) << how;
        covered += r.height();
      } else {
        EXPECT_EQ(r.height(), Client().height()) << how;
        covered += r.width();
      }
      for (CMDIChildWnd* other : children) {
        if (other != c) {
          EXPECT_FALSE(r.intersects(Place(other))) << how;
        }
      }
    }
    EXPECT_EQ(covered, how == MDITILE_HORIZONTAL ? Client().height() : Client().width());
  }
}

TEST_F(MdiTest, NextAndPreviousVisitEveryChildInTurn) {
  CountingChild* a = children[0];
  CountingChild* b = children[1];
  CountingChild* c = children[2];
  for (CMDIChildWnd* child : children) main->MDIActivate(child);
  ASSERT_EQ(Active(), c);
  // Next sends the active one to the back: c, b, a, c ...
  for (CMDIChildWnd* expected : {static_cast<CMDIChildWnd*>(b), static_cast<CMDIChildWnd*>(a), static_cast<CMDIChildWnd*>(c), static_cast<CMDIChildWnd*>(b)}) {
    main->MDINext();
    EXPECT_EQ(Active(), expected);
  }
  // Previous brings the back one forward, the other way round.
  main->MDIActivate(a);
  main->MDIActivate(b);
  main->MDIActivate(c);
  ASSERT_EQ(Active(), c);
  for (CMDIChildWnd* expected : {static_cast<CMDIChildWnd*>(a), static_cast<CMDIChildWnd*>(b), static_cast<CMDIChildWnd*>(c)}) {
    main->SendMessage(WM_COMMAND, ID_PREV_PANE);
    EXPECT_EQ(Active(), expected);
  }
  // Each change told the child that came and the one that went.
  int before = c->deactivations;
  main->MDINext();
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(c->deactivations, before + 1);
  EXPECT_GE(b->activations, 1);
}

TEST_F(MdiTest, PlacementsOfChildFramesAreWhatTheScreenFilesStore) {
  CountingChild* a = children[0];
  // A normal child: its place in the MDI client, shown or hidden alike.
  WINDOWPLACEMENT p;
  ASSERT_TRUE(a->GetWindowPlacement(&p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  WINDOWPLACEMENT set;
  set.showCmd = SW_SHOWNORMAL;
  set.rcNormalPosition = RECT{22, 44, 422, 344};
  ASSERT_TRUE(a->SetWindowPlacement(&set));
  a->ShowWindow(SW_HIDE);
  ASSERT_TRUE(a->GetWindowPlacement(&p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL)) << "hidden is no show state of a placement";
  EXPECT_EQ(p.rcNormalPosition.left, 22);
  EXPECT_EQ(p.rcNormalPosition.bottom, 344);
  a->ShowWindow(SW_SHOW);

  // Maximised: the normal place is kept for the next start.
  set.showCmd = SW_SHOWMAXIMIZED;
  set.rcNormalPosition = RECT{10, 20, 310, 220};
  ASSERT_TRUE(a->SetWindowPlacement(&set));
  QApplication::processEvents();
  EXPECT_TRUE(a->IsZoomed());
  ASSERT_TRUE(a->GetWindowPlacement(&p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(p.rcNormalPosition.left, 10);
  EXPECT_EQ(p.rcNormalPosition.top, 20);
  EXPECT_EQ(p.rcNormalPosition.right, 310);
  EXPECT_EQ(p.rcNormalPosition.bottom, 220);

  // A child made (hidden) while the active one is maximised comes up maximised.
  main->MDIActivate(a);
  QApplication::processEvents();
  auto* hidden = new CountingChild;
  ASSERT_TRUE(hidden->LoadFrame(9400, WS_CHILD | WS_OVERLAPPEDWINDOW, main));
  ASSERT_FALSE(hidden->IsWindowVisible());
  ASSERT_TRUE(hidden->GetWindowPlacement(&p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  main->MDIRestore(a);
  QApplication::processEvents();
  ASSERT_TRUE(hidden->GetWindowPlacement(&p));
  EXPECT_EQ(p.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
}

// A child frame that counts its WM_DESTROY in a counter outside it (the frame deletes itself).
class DestroyCountingChild : public CMDIChildWnd {
 public:
  explicit DestroyCountingChild(int* destroyed) : destroyed_(destroyed) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) ++*destroyed_;
    return CMDIChildWnd::WindowProc(message, wParam, lParam);
  }

 private:
  int* destroyed_;
};

// The console's tab bar subclasses the MDI client; child frames made afterwards name the frame's
// own client object as their parent. Destroying the main frame destroys every child frame all the
// same, while the client stays subclassed and after it was handed back.
TEST(MdiSubclassedClient, DestroyingTheFrameDestroysEveryChildFrame) {
  EnsureUi();
  for (bool handBack : {false, true}) {
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(9400));
    int destroyed = 0;
    std::vector<HWND> frames;
    auto makeChild = [&] {
      auto* child = new DestroyCountingChild(&destroyed);
      ASSERT_TRUE(child->LoadFrame(9400, WS_CHILD | WS_OVERLAPPEDWINDOW, main));
      frames.push_back(child->m_hWnd);
    };
    makeChild();  // made before the client is subclassed
    {
      CWnd tabs;
      ASSERT_TRUE(tabs.SubclassWindow(main->m_hWndMDIClient));
      makeChild();
      makeChild();
      ASSERT_EQ(CWnd::FromHandle(frames[1])->GetParent(), &tabs) << handBack;
      if (!handBack) {
        main->DestroyWindow();
        QApplication::processEvents();
      }
    }
    if (handBack) {
      EXPECT_EQ(CWnd::FromHandle(frames[2])->GetParent(), CWnd::FromHandle(main->m_hWndMDIClient));
      main->DestroyWindow();
      QApplication::processEvents();
    }
    EXPECT_EQ(destroyed, 3) << handBack;
    for (HWND h : frames) EXPECT_EQ(CWnd::FromHandle(h), nullptr) << handBack;
  }
}

// A window that is gone is not reached through its widgets, which live on until the event loop
// deletes them: a grab of such a widget (a harness without an event loop) resizes and shows it,
// and the frame's layout is not run for a frame object that may be deleted.
template <class Frame>
class LayoutCountingFrame : public Frame {
 public:
  int layouts = 0;
  void RecalcLayout(BOOL notify = TRUE) override {
    ++layouts;
    Frame::RecalcLayout(notify);
  }
  void PostNcDestroy() override {}  // kept, so that a call after the destroy is counted, not a crash
};

TEST(DestroyedWindow, ItsWidgetsNoLongerReachTheFrame) {
  EnsureUi();
  auto* main = new CMDIFrameWnd;
  ASSERT_TRUE(main->LoadFrame(9400));
  LayoutCountingFrame<CFrameWnd> frame;
  ASSERT_TRUE(frame.LoadFrame(9400));
  LayoutCountingFrame<CMDIChildWnd> child;
  ASSERT_TRUE(child.LoadFrame(9400, WS_CHILD | WS_OVERLAPPEDWINDOW, main));
  struct {
    const char* name;
    CFrameWnd* wnd;
    int* layouts;
  } cases[] = {{"frame", &frame, &frame.layouts}, {"MDI child", &child, &child.layouts}};
  for (const auto& c : cases) {
    c.wnd->ShowWindow(SW_SHOW);
    QPointer<QMainWindow> widget = c.wnd->GetMainWindow();
    ASSERT_TRUE(widget) << c.name;
    c.wnd->DestroyWindow();
    *c.layouts = 0;
    ASSERT_TRUE(widget) << c.name;  // deleted by the event loop only
    widget->centralWidget()->resize(widget->centralWidget()->width() + 20, widget->centralWidget()->height() + 20);
    widget->grab();
    EXPECT_EQ(*c.layouts, 0) << c.name;
  }
  main->DestroyWindow();
  QApplication::processEvents();
}

}  // namespace
