// Frames, documents and views on the offscreen platform: the document template opens an MDI
// child with a form view made by runtime class, activation reaches the view, commands route
// from menus and accelerators, closing the child frame closes its document; and drawing on a
// memory DC and a PDF printer DC.
#include "platform/ui/App.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"
#include "tests/support/TempFolder.h"

namespace {

// COLORREF keeps red in its low byte while QRgb keeps blue there, so the colour is rebuilt channel
// by channel. Alpha is dropped.
COLORREF FromQColorForTest(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

// The menu, the accelerators and the title string share the number 9100, so one number passed to
// LoadFrame or to the document template finds them together. Command 32815 can come from the menu
// or from Ctrl+N; 32934 comes from F1 alone.
const char* const kFrameScript = R"(
9100 MENU
BEGIN
    POPUP "&File"
    BEGIN
        MENUITEM "&New", 32815
        MENUITEM SEPARATOR
        MENUITEM "E&xit", 57665
    END
END
9100 ACCELERATORS
BEGIN
    VK_F1, 32934, VIRTKEY
    "N", 32815, VIRTKEY, CONTROL
END
STRINGTABLE
BEGIN
    9100, "Frame Test"
END
)";

// Counts of live objects, raised in the constructors and lowered in the destructors. They are
// shared by the tests in this process, so a test that leaves a view behind also breaks the counts
// of the ones after it.
int g_documents = 0;
int g_views = 0;

// Made through its runtime class, which passes no arguments, so the default constructor has to
// stay.
class TestDoc : public CDocument {
 public:
  TestDoc() { ++g_documents; }
  ~TestDoc() override { --g_documents; }
  DECLARE_DYNCREATE(TestDoc)
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CFormView {
 public:
  // Number 141 is the dialog template that fills the view. The tests look up its controls 1007 and
  // 1013.
  TestView() : CFormView(141) { ++g_views; }
  ~TestView() override { --g_views; }
  int initialUpdates = 0;
  int activations = 0;
  int deactivations = 0;
  int helpCommands = 0;
  void OnInitialUpdate() override {
    CFormView::OnInitialUpdate();
    ++initialUpdates;
  }
  // Called for both sides of a change of active view. The flag says which counter to raise, and
  // the base class still gets the call.
  void OnActivateView(BOOL activate, CView* a, CView* d) override {
    (activate ? activations : deactivations)++;
    CFormView::OnActivateView(activate, a, d);
  }
  void OnHelp() { ++helpCommands; }
  DECLARE_DYNCREATE(TestView)
  DECLARE_MESSAGE_MAP()
};
// The runtime class registered here lets the template create the view and lets FromName find it by
// its text name.
IMPLEMENT_DYNCREATE(TestView, CFormView)
BEGIN_MESSAGE_MAP(TestView, CFormView)
  ON_COMMAND(32934, &TestView::OnHelp)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
 public:
  DECLARE_DYNCREATE(TestChild)
};
IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)

class TestMain : public CMDIFrameWnd {
 public:
  int newCommands = 0;
  void OnFileNew() { ++newCommands; }
  DECLARE_MESSAGE_MAP()
};
// Command 32815 is handled here and not in TestView, so it has to travel past the view to be
// counted.
BEGIN_MESSAGE_MAP(TestMain, CMDIFrameWnd)
  ON_COMMAND(32815, &TestMain::OnFileNew)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("frame test") {}
};

// Sets up the Qt application and the script's resources once for the whole suite.
class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    // The resources outlast the suite's set-up, so the script is parsed just when menu 9100 is not
    // there yet. A failed parse would leave every frame test without its menu.
    if (!AppResources().FindMenu(9100)) {
      ASSERT_TRUE(AppResources().ParseText(kFrameScript, "frame.rc", "."));
    }
  }
};

TEST_F(AppTest, DocumentTemplateOpensAChildFrameWithItsViewAndClosesIt) {
  TestApp app;
  // Allocated with new because the frame deletes itself when its window is destroyed; on the stack
  // it would be destroyed twice.
  auto* main = new TestMain;
  ASSERT_TRUE(main->LoadFrame(9100));
  app.m_pMainWnd = main;
  main->ShowWindow(SW_SHOW);
  auto* tpl = new CMultiDocTemplate(9100, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(tpl);

  // A null path asks for a new document. That one call has to create the document, its child frame
  // and its view, and run the view's initial update exactly once.
  CDocument* doc = tpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(g_documents, 1);
  ASSERT_EQ(doc->GetViews().size(), 1u);
  auto* view = dynamic_cast<TestView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->initialUpdates, 1);
  // The form view holds the template's controls.
  EXPECT_NE(view->GetDlgItem(1007), nullptr);
  EXPECT_NE(view->GetDlgItem(1013), nullptr);
  // Lets queued window events run, so that the child is active before it is asked for.
  QApplication::processEvents();
  CMDIChildWnd* child = main->MDIGetActive();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetActiveView(), view);
  // At least one, since showing and focusing windows may activate the view more than once.
  EXPECT_GE(view->activations, 1);
  // Runtime classes are found by name too.
  ASSERT_NE(CRuntimeClass::FromName("TestView"), nullptr);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CFormView)));

  // A second document: activating the first again deactivates the second's view.
  CDocument* doc2 = tpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc2, nullptr);
  // Opening the second document makes its view the active one, so going back to the first child
  // must deactivate it.
  auto* view2 = dynamic_cast<TestView*>(doc2->GetFirstView());
  QApplication::processEvents();
  main->MDIActivate(child);
  QApplication::processEvents();
  EXPECT_EQ(main->MDIGetActive(), child);
  EXPECT_GE(view2->deactivations, 1);

  // Accelerators of the main frame work while a child is active; commands route to the view
  // first, then to the frames.
  MSG f1{};
  // The message names a control inside the view, as a real key press would, and goes straight to
  // PreTranslateMessage. The accelerator turns F1 into command 32934, which the view's own map
  // handles.
  f1.hwnd = view->GetDlgItem(1007)->m_hWnd;
  f1.message = WM_KEYDOWN;
  f1.wParam = VK_F1;
  EXPECT_TRUE(app.PreTranslateMessage(&f1));
  EXPECT_EQ(view->helpCommands, 1);
  // Ctrl+N typed in the view's control reaches the main frame's accelerator.
  QTest::keyClick(view->GetDlgItem(1007)->GetWidget(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(main->newCommands, 1);
  // Sends the command itself, without a key. The counter goes from 1 to 2, so the earlier Ctrl+N
  // ran the handler once and not twice.
  main->SendMessage(WM_COMMAND, 32815, 0);
  EXPECT_EQ(main->newCommands, 2);
  // The menu bar shows the frame's menu.
  ASSERT_FALSE(main->GetMainWindow()->menuBar()->actions().isEmpty());
  EXPECT_EQ(main->GetMainWindow()->menuBar()->actions().front()->text(), QStringLiteral("&File"));

  // WM_CLOSE on the child frame closes its document and view.
  child->SendMessage(WM_CLOSE);
  QApplication::processEvents();
  // The second document, its view and its child remain. The pointers doc, view and child refer to
  // closed objects from here on and must not be used.
  EXPECT_EQ(g_documents, 1);
  EXPECT_EQ(g_views, 1);
  EXPECT_EQ(main->GetMDIChildren().size(), 1u);

  main->DestroyWindow();  // closes the rest; the frame deletes itself
  QApplication::processEvents();
  // Destroying the main frame takes the remaining child, view and document with it and also clears
  // the application's pointer to the frame.
  EXPECT_EQ(g_documents, 0);
  EXPECT_EQ(g_views, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(AppTest, FormViewsScrollByTheirPageAndLineSizes) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "scroll", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  frame->ShowWindow(SW_SHOW);
  auto* view = new TestView;
  // Left empty: the view is created without a document or template, straight inside a plain frame.
  CCreateContext context;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 120}, frame, AFX_IDW_PANE_FIRST, &context));
  // Page and line sizes are not given, so they are derived: a page is a tenth of the total and a
  // line a tenth of a page. For the height of 800 that is 80 and 8, for the width of 1000 it is
  // 100 and 10.
  view->SetScrollSizes(MM_TEXT, SIZE{1000, 800});
  QApplication::processEvents();
  int mode = 0;
  SIZE total{};
  SIZE page{};
  SIZE line{};
  view->GetDeviceScrollSizes(mode, total, page, line);
  EXPECT_EQ(mode, MM_TEXT);
  EXPECT_EQ(total.cy, 800);
  EXPECT_EQ(page.cy, 80);
  EXPECT_EQ(line.cy, 8);
  CWnd* ok = view->GetDlgItem(1007);
  ASSERT_NE(ok, nullptr);
  // Screen position before any scrolling, the base for the comparison further down.
  RECT before;
  ok->GetWindowRect(&before);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(view->GetScrollPosition().y, 8);
  view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  view->SendMessage(WM_HSCROLL, SB_PAGEDOWN);
  // One line and one page down make 8 + 80 = 88; one page to the right makes 100.
  EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 88));
  // On the screen the controls move with the scrolling; in the view they keep their places.
  RECT after;
  ok->GetWindowRect(&after);
  EXPECT_EQ(after.top, before.top - 88);
  EXPECT_EQ(after.left, before.left - 100);
  view->SendMessage(WM_VSCROLL, SB_PAGEUP);
  view->SendMessage(WM_VSCROLL, SB_LINEUP);
  // From 88, a page up gives 8 and the first line up gives 0. This second one would give -8 and
  // has to be held at 0.
  view->SendMessage(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(view->GetScrollPosition().y, 0) << "no scrolling past the top";
  view->SendMessage(WM_VSCROLL, SB_BOTTOM);
  // The lowest position depends on how much of the view is visible, so the test takes whatever it
  // is and checks that one more line does not change it.
  int bottom = view->GetScrollPosition().y;
  EXPECT_GT(bottom, 0);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(view->GetScrollPosition().y, bottom) << "nor past the bottom";
  frame->DestroyWindow();
  QApplication::processEvents();
  // The view was made with new and is not deleted here: destroying the parent frame has to delete
  // it.
  EXPECT_EQ(g_views, 0);
}

TEST_F(AppTest, MemoryDcDrawsAndMeasures) {
  CBitmap bmp;  // outlives the DC it is selected into
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 40, 20));
  dc.SelectObject(&bmp);
  RECT all{0, 0, 40, 20};
  dc.FillSolidRect(&all, RGB(255, 255, 255));
  CBrush red(RGB(255, 0, 0));
  // The outline is one pixel wide and covers 5 to 14 in each direction, so (14, 14) is red, (10,
  // 10) keeps the white fill and (15, 15) lies outside.
  RECT frame{5, 5, 15, 15};
  dc.FrameRect(&frame, &red);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(14, 14), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 255, 255)) << "right and bottom are outside";
  LOGFONT lf{};
  // A negative height asks for the height of the characters, a positive one for that of the whole
  // cell.
  lf.lfHeight = -12;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  dc.SelectObject(&font);
  CSize one = dc.GetTextExtent("W");
  CSize two = dc.GetTextExtent("WW");
  EXPECT_GT(one.cx, 0);
  // Exact equality holds when widths simply add up, with no extra space before, after or between
  // the letters.
  EXPECT_EQ(two.cx, 2 * one.cx);
  // Fixes just the width to wrap at. With DT_CALCRECT nothing is drawn, and the returned height
  // covers the wrapped lines, so it exceeds the height of one.
  RECT calc{0, 0, 30, 0};
  int h = dc.DrawText("word word word word", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(h, one.cy) << "word break wraps to more lines";
}

// Dialogs and form views fill with the button face wherever no control stands.
TEST_F(AppTest, DialogsAndFormViewsFillWithTheButtonFace) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "faces", WS_OVERLAPPEDWINDOW, RECT{0, 0, 900, 700}));
  frame->ShowWindow(SW_SHOW);
  auto* view = new TestView;
  CCreateContext context;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, frame, AFX_IDW_PANE_FIRST, &context));
  CDialog page;
  // Uses the same template as the view and sits to its right, at 450 where the view ends at 400,
  // so neither covers the other's corner.
  ASSERT_TRUE(page.Create(141, frame));
  page.MoveWindow(450, 0, 400, 300);
  page.ShowWindow(SW_SHOW);
  QApplication::processEvents();
  for (CWnd* wnd : {static_cast<CWnd*>(view), static_cast<CWnd*>(&page)}) {
    const QImage image = wnd->GetWidget()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The bottom right corner: below and beside the template's controls.
    const QColor corner = image.pixelColor(image.width() - 3, image.height() - 3);
    EXPECT_EQ(FromQColorForTest(corner), GetSysColor(COLOR_BTNFACE)) << wnd->GetRuntimeClass()->m_lpszClassName;
  }
  // The dialog object is a local, so its window is taken down here, before the parent frame goes.
  page.DestroyWindow();
  frame->DestroyWindow();
  QApplication::processEvents();
}

// Text drawn without a background is laid out once: what it reports is what measuring gives.
TEST_F(AppTest, DrawnTextReportsTheHeightThatMeasuringGives) {
  CBitmap bmp;
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 60, 80));
  dc.SelectObject(&bmp);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
  dc.SelectObject(&font);
  const char* text = "word word word word";
  for (UINT format : {static_cast<UINT>(DT_WORDBREAK), static_cast<UINT>(DT_SINGLELINE | DT_VCENTER)}) {
    // Measuring starts from a rectangle of no height, while the drawing below gets 80 pixels. The
    // result may depend on the text and the width but not on the spare height, which matters for
    // DT_VCENTER, where the text is moved down.
    RECT calc{0, 0, 30, 0};
    const int measured = dc.DrawText(text, -1, &calc, format | DT_CALCRECT);
    // Both background modes are run, as text with and without a background may be drawn along
    // different paths that must agree.
    for (int mode : {TRANSPARENT, OPAQUE}) {
      dc.SetBkMode(mode);
      RECT r{0, 0, 30, 80};
      EXPECT_EQ(dc.DrawText(text, -1, &r, format), measured) << format << " " << mode;
    }
  }
}

// The key colour leaves the target as it is; other pixels are copied, a half-transparent one
// blended, also when the copy is stretched.
TEST_F(AppTest, TransparentCopyLeavesTheKeyColourOut) {
  CBitmap picture;
  ASSERT_TRUE(picture.CreateCompatibleBitmap(nullptr, 4, 1));
  // A reference to the bitmap's own pixels, so the lines below paint the picture itself: the key
  // colour, red, half-transparent blue and green.
  QImage& image = picture.Image();
  image.setPixel(0, 0, qRgb(255, 0, 255));
  image.setPixel(1, 0, qRgb(255, 0, 0));
  image.setPixel(2, 0, qRgba(0, 0, 255, 128));
  image.setPixel(3, 0, qRgb(0, 128, 0));
  CDC source;
  ASSERT_TRUE(source.CreateCompatibleDC(nullptr));
  source.SelectObject(&picture);
  struct {
    int width;
    // A 0 marks the blended pixel, which is compared with a tolerance. Black is also 0 as a
    // COLORREF, so this table cannot expect a black pixel.
    std::vector<COLORREF> expected;  // the blend is checked apart
  } cases[] = {
      {4, {RGB(255, 255, 255), RGB(255, 0, 0), 0, RGB(0, 128, 0)}},
      {8, {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 0, 0), 0, 0, RGB(0, 128, 0), RGB(0, 128, 0)}},
  };
  for (const auto& c : cases) {
    CBitmap target;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(target.CreateCompatibleBitmap(&dc, c.width, 1));
    dc.SelectObject(&target);
    // White underneath makes a skipped key pixel show as white and gives the blend a known base.
    dc.FillSolidRect(0, 0, c.width, 1, RGB(255, 255, 255));
    ASSERT_TRUE(dc.TransparentBlt(0, 0, c.width, 1, &source, 0, 0, 4, 1, RGB(255, 0, 255)));
    // At width 8 each source pixel covers two target pixels: 0 and 1 keep the white, 2 and 3 are
    // red, 4 and 5 the blend, 6 and 7 green.
    for (int x = 0; x < c.width; ++x) {
      const COLORREF got = dc.GetPixel(x, 0);
      if (c.expected[static_cast<size_t>(x)] != 0) {
        EXPECT_EQ(got, c.expected[static_cast<size_t>(x)]) << c.width << " " << x;
      } else {
        // Blue at alpha 128 over white leaves 255 * (255 - 128) / 255 = 127 in red and green,
        // while blue stays at 255. The margin of 2 allows for rounding.
        EXPECT_NEAR(GetRValue(got), 127, 2) << c.width << " " << x;
        EXPECT_NEAR(GetGValue(got), 127, 2) << c.width << " " << x;
        EXPECT_EQ(GetBValue(got), 255) << c.width << " " << x;
      }
    }
  }
}

// Bitmaps loaded by one resource number are each their own: drawing on one leaves the others
// and the next one loaded as the resource is.
TEST_F(AppTest, BitmapsOfOneResourceAreEachTheirOwn) {
  CBitmap first;
  CBitmap second;
  ASSERT_TRUE(first.LoadBitmap(128));
  ASSERT_TRUE(second.LoadBitmap(128));
  // Read through a DC that ends with the lambda, so the second bitmap is no longer selected
  // anywhere when it is selected again below.
  const COLORREF original = [&] {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&second);
    return dc.GetPixel(1, 1);
  }();
  // Picks a colour that differs from the resource's own pixel; with an equal one a shared bitmap
  // would go unnoticed.
  const COLORREF paint = original == RGB(1, 2, 3) ? RGB(4, 5, 6) : RGB(1, 2, 3);
  {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SelectObject(&first);
    dc.FillSolidRect(0, 0, 4, 4, paint);
    EXPECT_EQ(dc.GetPixel(1, 1), paint);
  }
  // Loaded after the drawing, so it also shows that a stored copy of the resource, if one is kept,
  // was not painted on.
  CBitmap third;
  ASSERT_TRUE(third.LoadBitmap(128));
  for (CBitmap* b : {&second, &third}) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(b);
    EXPECT_EQ(dc.GetPixel(1, 1), original);
  }
}

// A menu bar takes every menu set on its frame: the entries, the commands of its own items and,
// when a popup opens, the popup's items of the menu in force; the popups of the menus before
// are gone.
TEST_F(AppTest, TheMenuBarFollowsEveryMenuSetAndKeepsNoOldPopups) {
  // Notes the number of each command that arrives and passes the message on, so the frame behaves
  // as usual.
  struct Frame : CFrameWnd {
    std::vector<UINT> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_COMMAND) commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
      return CFrameWnd::WindowProc(message, wParam, lParam);
    }
  };
  auto* frame = new Frame;
  ASSERT_TRUE(frame->Create(nullptr, "menus", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  frame->ShowWindow(SW_SHOW);
  QMenuBar* bar = frame->GetMainWindow()->menuBar();
  // SetMenu gets a plain pointer, so each menu is kept alive here until the test ends. Moving the
  // unique_ptr into the vector does not move the menu itself.
  std::vector<std::unique_ptr<CMenu>> menus;
  // Builds and sets a menu whose numbers carry n: for 19 the popup item is 40019 and the direct
  // item 41019. An old menu's entry is thus told apart from the current one.
  auto makeMenu = [&](int n, bool twoPopups) {
    auto popup = std::make_unique<CMenu>();
    popup->CreatePopupMenu();
    popup->AppendMenu(MF_STRING, static_cast<UINT_PTR>(40000 + n), ("Item " + std::to_string(n)).c_str());
    auto menu = std::make_unique<CMenu>();
    menu->CreateMenu();
    // The popup travels as a number in the item argument, and release() keeps the unique_ptr from
    // deleting it while the menu still refers to it.
    menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.release()), "&File");
    if (twoPopups) {
      auto view = std::make_unique<CMenu>();
      view->CreatePopupMenu();
      view->AppendMenu(MF_STRING, 42000, "Toolbar");
      menu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.release()), "&View");
    }
    menu->AppendMenu(MF_STRING, static_cast<UINT_PTR>(41000 + n), "&Go");
    frame->SetMenu(menu.get());
    menus.push_back(std::move(menu));
  };
  auto texts = [](const QList<QAction*>& actions) {
    QStringList out;
    for (QAction* a : actions) out << a->text();
    return out;
  };
  // Menu 10 alone has the second popup, and nine menus follow it, so a leftover "&View" would show
  // up in the checks.
  for (int n = 0; n < 20; ++n) makeMenu(n, n == 10);
  QApplication::processEvents();
  // Objects given to deleteLater may survive processEvents. Their deletion is forced here, so the
  // count of popups below sees just those still in use.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(texts(bar->actions()), (QStringList{"&File", "&Go"}));
  EXPECT_EQ(bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly).size(), 1);
  QMenu* file = bar->actions().front()->menu();
  ASSERT_NE(file, nullptr);
  file->popup(QPoint(0, 0));
  // The item has to be the one of menu 19, the last one set, and there must be no items of earlier
  // menus beside it.
  EXPECT_EQ(texts(file->actions()), (QStringList{"Item 19"}));
  file->hide();
  bar->actions().back()->trigger();
  QApplication::processEvents();
  // The whole list is compared, so a command sent twice, or one from an earlier menu, fails as
  // well.
  EXPECT_EQ(frame->commands, (std::vector<UINT>{41019}));
  makeMenu(20, true);
  EXPECT_EQ(texts(bar->actions()), (QStringList{"&File", "&View", "&Go"}));
  // Takes the menu off the frame before the window goes, while the menu objects still exist.
  frame->SetMenu(nullptr);
  frame->DestroyWindow();
  QApplication::processEvents();
}

TEST_F(AppTest, PdfPrinterGivesPageMetricsAndWritesTheFile) {
  // Declared before the DC, so the folder is removed after the DC that writes into it is gone.
  const TempFolder temp("vrlm-ui-print");
  std::string path = temp.File("ui_print_test.pdf");
  SetPdfPrinterFile(path);
  CDC dc;
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME));
  int horzMm = dc.GetDeviceCaps(HORZSIZE);
  int vertMm = dc.GetDeviceCaps(VERTSIZE);
  int horzRes = dc.GetDeviceCaps(HORZRES);
  int dpi = dc.GetDeviceCaps(LOGPIXELSX);
  EXPECT_GT(horzMm, 150);  // A4 less the margins
  EXPECT_LT(horzMm, 211);
  EXPECT_GT(vertMm, 240);
  // Pixels and millimetres must describe the same width. The size is in whole millimetres, and one
  // is about 24 pixels at 600 dpi, so the margin there is 62 pixels.
  EXPECT_NEAR(horzRes, horzMm * dpi / 25.4, dpi / 10.0 + 2);
  ASSERT_GT(dc.StartDoc("test"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  RECT r{100, 100, 600, 300};
  dc.DrawText("Printed", -1, &r, DT_LEFT | DT_WORDBREAK);
  dc.EndPage();
  dc.EndDoc();
  // Read after EndDoc, which has to complete the file even though the DC still exists.
  std::ifstream in(path, std::ios::binary);
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
  SetPdfPrinterFile("");
  EXPECT_NE(EnumPrinterNames().back(), "");
}

TEST_F(AppTest, PrinterFontsAreSizedInThePrintersPixels) {
  const TempFolder temp("vrlm-ui-print");
  SetPdfPrinterFile(temp.File("ui_print_font_test.pdf"));
  CDC dc;
  // The second argument asks for landscape, which has to make the page wider than it is high.
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE));
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_GT(dc.GetDeviceCaps(HORZSIZE), dc.GetDeviceCaps(VERTSIZE)) << "landscape";
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
  // More than the screen's 96, so a font sized by the screen by mistake would miss the values
  // below.
  ASSERT_GT(dpi, 96);
  ASSERT_GT(dc.StartDoc("fonts"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  // An 8-point font made for the printer, from a LOGFONT whose height is in tenths of a point.
  LOGFONT lf{};
  lf.lfHeight = 80;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
  CFont font;
  ASSERT_TRUE(font.CreatePointFontIndirect(&lf, &dc));
  LOGFONT made{};
  font.GetLogFont(&made);
  // An inch has 720 tenths of a point, and the added 360 rounds to the nearest pixel. At 600 dpi
  // this is -(48000 + 360) / 720 = -67, negative because it is a character height.
  EXPECT_EQ(made.lfHeight, -(80 * dpi + 360) / 720);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  CFont* old = dc.SelectObject(&font);
  TEXTMETRIC tm;
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  // The character height is 8 points of the printer; the cell about 1.15 times that (Arial).
  const double em = 8.0 * dpi / 72.0;
  EXPECT_NEAR(tm.tmHeight, em * 1.15, em * 0.1);
  CSize extent = dc.GetTextExtent("MMMM");
  // A bold Arial M is 0.833 of the character height wide. At 600 dpi four of them come to about
  // 222 pixels, give or take 27.
  EXPECT_NEAR(extent.cx, 4 * 0.833 * em, em * 0.4);
  // The font is declared after the DC and so destroyed before it; putting the old one back keeps
  // the DC from holding a font that is gone.
  dc.SelectObject(old);
  dc.EndPage();
  dc.EndDoc();
  SetPdfPrinterFile("");
}

TEST_F(AppTest, DisplayDpiSnapOptionAndPointerPosition) {
  CDC display;
  ASSERT_TRUE(display.CreateDC("DISPLAY"));
  EXPECT_EQ(display.GetDeviceCaps(LOGPIXELSX), GetDisplayDpi());
  EXPECT_EQ(GetDisplayDpi(), 96);
  BOOL snap = TRUE;
  ::setenv("VRLM_SNAP_TO_DEFAULT_BUTTON", "1", 1);
  ASSERT_TRUE(SystemParametersInfo(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0));
  EXPECT_TRUE(snap);
  ::unsetenv("VRLM_SNAP_TO_DEFAULT_BUTTON");
  // The variable is gone now, and the answer must follow: the option is looked up at each call and
  // not remembered from the first.
  ASSERT_TRUE(SystemParametersInfo(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0));
  EXPECT_FALSE(snap);
  // An unknown action has to be refused, not reported as done.
  EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &snap, 0));
  ASSERT_TRUE(SetCursorPos(123, 77));
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 77);
}

TEST_F(AppTest, ClipboardKeepsCodePageTextAndCustomFormats) {
  UINT row = RegisterClipboardFormat("GridRow");
  // Registered formats have numbers from 0xC000 up, clear of the predefined ones such as CF_TEXT.
  // The same name always has to give the same number.
  EXPECT_GE(row, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("GridRow"), row);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The 11 characters are stored with their terminating NUL, and all 12 bytes have to come back.
  SetClipboardData(CF_TEXT, std::string("108\t1\t72\tON", 11) + '\0');
  // The length is given because the data holds a zero byte, at which a plain C string would end.
  SetClipboardData(row, std::string("\x01\x00\xFF", 3));
  CloseClipboard();
  std::string text;
  ASSERT_TRUE(GetClipboardData(CF_TEXT, text));
  EXPECT_EQ(text, std::string("108\t1\t72\tON", 11) + '\0');
  std::string raw;
  ASSERT_TRUE(GetClipboardData(row, raw));
  EXPECT_EQ(raw, std::string("\x01\x00\xFF", 3));
  // Registering a name gives it a number but puts no data on the clipboard.
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Other")));
}

TEST_F(AppTest, HelpPagesAndProgramsStartWithArgumentsAsAList) {
  std::string program;
  std::vector<std::string> args;
  // The hook takes the place of starting a program, so nothing is launched and the test sees what
  // would have been.
  SetShellHookForTest([&](const std::string& p, const std::vector<std::string>& a) {
    program = p;
    args = a;
    return TRUE;
  });
  EXPECT_TRUE(OpenInBrowser("/help/page one.html; rm -rf ~"));
  // No program is named for a page: the target comes alone in the argument list.
  EXPECT_EQ(program, "");
  ASSERT_EQ(args.size(), 1u);
  // The spaces and the semicolon arrive unchanged in one argument, so no shell has split or read
  // them.
  EXPECT_EQ(args[0], "/help/page one.html; rm -rf ~");
  EXPECT_TRUE(StartProgram("/usr/bin/xdg-open", {"a b", "$(x)"}));
  EXPECT_EQ(program, "/usr/bin/xdg-open");
  EXPECT_EQ(args, (std::vector<std::string>{"a b", "$(x)"}));
  // The hook refers to this test's local variables and has to be removed before they go out of
  // scope.
  SetShellHookForTest({});
}

TEST_F(AppTest, SecondInstanceHandsItsFileToTheFirst) {
  // The process number keeps test runs going on at the same time from sharing one channel.
  std::string name = "vrlm-ui-test-" + std::to_string(::getpid());
  CSingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  std::string received;
  first.SetHandOverHandler([&](const std::string& m) { received = m; });
  // The first instance still holds the name, so the second must fail to acquire it.
  CSingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
  // Other programs of the user may reach the channel: a message longer than the limit, one cut
  // short and a length alone are dropped without an answer or a call, and the channel still serves.
  const std::vector<std::string> broken = {std::string("\x01\x00\x01\x00", 4) + std::string(70000, 'x'),
                                           std::string("\x10\x00\x00\x00/da", 7), std::string("\x05\x00", 2)};
  for (const std::string& bytes : broken) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = first.ChannelName();
    // Strictly less, so that the zeroed address keeps a NUL after the path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.data(), path.size());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    // Sent from a thread because a large message can block until the listener reads, and the
    // listener needs this thread's event loop. MSG_NOSIGNAL turns an early close by the listener
    // into an error instead of a signal that ends the test, and the shutdown tells it that nothing
    // more will come.
    std::thread writer([&] { (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); ::shutdown(fd, SHUT_WR); });
    // Starts at -2, which recv cannot return: it gives -1 for an error, 0 for a close and a
    // positive count for data.
    std::atomic<ssize_t> got{-2};
    std::thread reader([&] {
      char answer = 0;
      const ssize_t r = ::recv(fd, &answer, 1, 0);
      got = r < 0 && errno == ECONNRESET ? 0 : r;  // closed with bytes unread: a reset
    });
    // qWait keeps events running, so the first instance can serve the connection. 1000 rounds of 5
    // ms are about 5 seconds, as long as the socket's own receive limit.
    for (int i = 0; i < 1000 && got == -2; ++i) QTest::qWait(5);
    // Both threads use the socket and this round's variables, so they are joined before it is
    // closed.
    writer.join();
    reader.join();
    ::close(fd);
    EXPECT_EQ(got, 0) << "answered (or kept open) a broken message of " << bytes.size() << " bytes";
  }
  EXPECT_TRUE(received.empty());
  // The hand-over blocks this thread, so it runs on a worker while the first instance listens.
  BOOL ok = FALSE;
  std::thread sender([&] { ok = CSingleInstance::HandOver(name, "/data/file.vzd"); });
  for (int i = 0; i < 2000 && received.empty(); ++i) QTest::qWait(5);
  // The result is a plain variable written by the worker, so it may be read just after the join.
  sender.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(received, "/data/file.vzd");
}

}  // namespace

namespace {

TEST_F(AppTest, ImagesComeByResourceNumberWithTheirMaskColourTransparent) {
  for (UINT id : {137u, 138u, 139u, 270u, 226u, 287u}) {
    SCOPED_TRACE(id);
    HICON icon = LoadIconResource(id);
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(GetIconSize(icon).cx, 0);
  }
  // An unknown number gives a null icon, not an empty one.
  EXPECT_EQ(LoadIconResource(9999), nullptr);
  CImageList large;
  // Cuts the bitmap into images 32 pixels wide and makes the given colour transparent. The corner
  // of the first image has that colour, its middle does not.
  ASSERT_TRUE(large.Create(134, 32, 1, RGB(0, 0, 204)));
  EXPECT_EQ(large.GetImageCount(), 48);
  ASSERT_NE(large.Image(0), nullptr);
  EXPECT_EQ(qAlpha(large.Image(0)->pixel(0, 0)), 0) << "the mask colour is transparent";
  EXPECT_EQ(qAlpha(large.Image(0)->pixel(16, 16)), 255);
}

}  // namespace

namespace {

// Ends an open file dialog from outside, as the communication failure handler does.
class Canceller : public CWnd {
 public:
  CFileDialog* dialog = nullptr;
  bool sawDialog = false;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 9) {
      // Noted before the cancel, so the test can tell that the dialog was really open and not
      // refused from the start.
      sawDialog = dialog->m_hWnd != 0;
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(AppTest, AnOpenFileDialogCanBeCancelledByOtherCode) {
  Canceller canceller;
  // A real window is needed, even an empty one, as a posted message is delivered to a window.
  ASSERT_TRUE(canceller.CreateEx(0, "C", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  CFileDialog dlg(TRUE, "vzd", nullptr, OFN_FILEMUSTEXIST, "System Data Files (*.vzd)|*.vzd|All Files (*.*)|*.*||");
  canceller.dialog = &dlg;
  // Posted, not sent: the message waits in the queue until DoModal runs its own loop, by which
  // time the dialog exists. Sent directly, it would arrive before there is a window to cancel.
  canceller.PostMessage(WM_USER + 9);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(canceller.sawDialog);
  // Qt separates filters with two semicolons and takes the pattern from the brackets. "*.*"
  // becomes "*", since in Qt the former would leave out names without a dot.
  EXPECT_EQ(CFileDialog::ConvertFilter("System Data Files (*.vzd)|*.vzd|All Files (*.*)|*.*||"),
            "System Data Files (*.vzd);;All Files (*)");
  canceller.DestroyWindow();
}

// Save As through the dialog: the chosen name reaches open() as the file system's bytes.
TEST_F(AppTest, SaveAsWritesTheNameTheUserChose) {
  const TempFolder temp("vrlm-names");
  const std::string dir = temp.String();
  // The first name is written as two literals because the "e" after the last escape is a
  // hexadecimal digit and would be taken into it. A backslash is an ordinary character in a file
  // name here, not a separator.
  const std::string names[] = {
      "Gr\xC3\xBC\xC3\x9F" "e.vzd",                                     // German
      "\xD0\xA1\xD0\xB0\xD0\xB9\xD1\x82.vzd",                           // Cyrillic
      "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.vzd",           // Cyrillic, as long
      "a\\b.vzd",                                                       // a backslash
  };
  for (const std::string& name : names) {
    CFileDialog dlg(FALSE, "vzd", nullptr, 0, "System Data Files (*.vzd)|*.vzd||");
    dlg.SetInitialDir(dir.c_str());
    // Queued before DoModal blocks and run by the dialog's own loop, where it plays the user: it
    // finds the visible dialog, picks the name and accepts.
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
          fd->selectFile(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
          // Called by its name because accept is a protected slot of QFileDialog.
          QMetaObject::invokeMethod(fd, "accept");
        }
      }
    });
    ASSERT_EQ(dlg.DoModal(), IDOK) << name;
    EXPECT_EQ(dlg.GetPathName(), dir + "/" + name);
    EXPECT_EQ(dlg.GetFileName(), name);
    // Each file holds its own name, which lets the loop below tell the files apart.
    std::ofstream(dlg.GetPathName(), std::ios::binary) << name;
  }
  // Runs after all the files are written: had two names ended up as one file, the later text would
  // have replaced the earlier one and the comparison would fail.
  for (const std::string& name : names) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, name);  // each its own file
  }
}

}  // namespace
