// Frames, documents and views on the offscreen platform: the document template opens an MDI
// child with a form view made by runtime class, activation reaches the view, commands route
// from menus and accelerators, closing the child frame closes its document; and drawing on a
// memory DC and a PDF printer DC.
#include "platform/ui/App.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"
#include "tests/support/TempFolder.h"

namespace {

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

int g_documents = 0;
int g_views = 0;

class TestDoc : public CDocument {
 public:
  TestDoc() { ++g_documents; }
  ~TestDoc() override { --g_documents; }
  DECLARE_DYNCREATE(TestDoc)
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)

class TestView : public CFormView {
 public:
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
  void OnActivateView(BOOL activate, CView* a, CView* d) override {
    (activate ? activations : deactivations)++;
    CFormView::OnActivateView(activate, a, d);
  }
  void OnHelp() { ++helpCommands; }
  DECLARE_DYNCREATE(TestView)
  DECLARE_MESSAGE_MAP()
};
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
BEGIN_MESSAGE_MAP(TestMain, CMDIFrameWnd)
  ON_COMMAND(32815, &TestMain::OnFileNew)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
 public:
  TestApp() : CWinApp("frame test") {}
};

class AppTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EnsureUi();
    if (!AppResources().FindMenu(9100)) {
      ASSERT_TRUE(AppResources().ParseText(kFrameScript, "frame.rc", "."));
    }
  }
};

TEST_F(AppTest, DocumentTemplateOpensAChildFrameWithItsViewAndClosesIt) {
  TestApp app;
  auto* main = new TestMain;
  ASSERT_TRUE(main->LoadFrame(9100));
  app.m_pMainWnd = main;
  main->ShowWindow(SW_SHOW);
  auto* tpl = new CMultiDocTemplate(9100, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
  app.AddDocTemplate(tpl);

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
  QApplication::processEvents();
  CMDIChildWnd* child = main->MDIGetActive();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetActiveView(), view);
  EXPECT_GE(view->activations, 1);
  // Runtime classes are found by name too.
  ASSERT_NE(CRuntimeClass::FromName("TestView"), nullptr);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CFormView)));

  // A second document: activating the first again deactivates the second's view.
  CDocument* doc2 = tpl->OpenDocumentFile(nullptr);
  ASSERT_NE(doc2, nullptr);
  auto* view2 = dynamic_cast<TestView*>(doc2->GetFirstView());
  QApplication::processEvents();
  main->MDIActivate(child);
  QApplication::processEvents();
  EXPECT_EQ(main->MDIGetActive(), child);
  EXPECT_GE(view2->deactivations, 1);

  // Accelerators of the main frame work while a child is active; commands route to the view
  // first, then to the frames.
  MSG f1{};
  f1.hwnd = view->GetDlgItem(1007)->m_hWnd;
  f1.message = WM_KEYDOWN;
  f1.wParam = VK_F1;
  EXPECT_TRUE(app.PreTranslateMessage(&f1));
  EXPECT_EQ(view->helpCommands, 1);
  // Ctrl+N typed in the view's control reaches the main frame's accelerator.
  QTest::keyClick(view->GetDlgItem(1007)->GetWidget(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(main->newCommands, 1);
  main->SendMessage(WM_COMMAND, 32815, 0);
  EXPECT_EQ(main->newCommands, 2);
  // The menu bar shows the frame's menu.
  ASSERT_FALSE(main->GetMainWindow()->menuBar()->actions().isEmpty());
  EXPECT_EQ(main->GetMainWindow()->menuBar()->actions().front()->text(), QStringLiteral("&File"));

  // WM_CLOSE on the child frame closes its document and view.
  child->SendMessage(WM_CLOSE);
  QApplication::processEvents();
  EXPECT_EQ(g_documents, 1);
  EXPECT_EQ(g_views, 1);
  EXPECT_EQ(main->GetMDIChildren().size(), 1u);

  main->DestroyWindow();  // closes the rest; the frame deletes itself
  QApplication::processEvents();
  EXPECT_EQ(g_documents, 0);
  EXPECT_EQ(g_views, 0);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(AppTest, FormViewsScrollByTheirPageAndLineSizes) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "scroll", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  frame->ShowWindow(SW_SHOW);
  auto* view = new TestView;
  CCreateContext context;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 120}, frame, AFX_IDW_PANE_FIRST, &context));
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
  RECT before;
  ok->GetWindowRect(&before);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(view->GetScrollPosition().y, 8);
  view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  view->SendMessage(WM_HSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(view->GetScrollPosition(), CPoint(100, 88));
  // On the screen the controls move with the scrolling; in the view they keep their places.
  RECT after;
  ok->GetWindowRect(&after);
  EXPECT_EQ(after.top, before.top - 88);
  EXPECT_EQ(after.left, before.left - 100);
  view->SendMessage(WM_VSCROLL, SB_PAGEUP);
  view->SendMessage(WM_VSCROLL, SB_LINEUP);
  view->SendMessage(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(view->GetScrollPosition().y, 0) << "no scrolling past the top";
  view->SendMessage(WM_VSCROLL, SB_BOTTOM);
  int bottom = view->GetScrollPosition().y;
  EXPECT_GT(bottom, 0);
  view->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(view->GetScrollPosition().y, bottom) << "nor past the bottom";
  frame->DestroyWindow();
  QApplication::processEvents();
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
  RECT frame{5, 5, 15, 15};
  dc.FrameRect(&frame, &red);
  EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(14, 14), RGB(255, 0, 0));
  EXPECT_EQ(dc.GetPixel(10, 10), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(15, 15), RGB(255, 255, 255)) << "right and bottom are outside";
  LOGFONT lf{};
  lf.lfHeight = -12;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  dc.SelectObject(&font);
  CSize one = dc.GetTextExtent("W");
  CSize two = dc.GetTextExtent("WW");
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  RECT calc{0, 0, 30, 0};
  int h = dc.DrawText("word word word word", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GT(h, one.cy) << "word break wraps to more lines";
}

TEST_F(AppTest, PdfPrinterGivesPageMetricsAndWritesTheFile) {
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
  EXPECT_NEAR(horzRes, horzMm * dpi / 25.4, dpi / 10.0 + 2);
  ASSERT_GT(dc.StartDoc("test"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  RECT r{100, 100, 600, 300};
  dc.DrawText("Printed", -1, &r, DT_LEFT | DT_WORDBREAK);
  dc.EndPage();
  dc.EndDoc();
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
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE));
  EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  EXPECT_GT(dc.GetDeviceCaps(HORZSIZE), dc.GetDeviceCaps(VERTSIZE)) << "landscape";
  const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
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
  EXPECT_EQ(made.lfHeight, -(80 * dpi + 360) / 720);
  EXPECT_EQ(made.lfWeight, FW_BOLD);
  CFont* old = dc.SelectObject(&font);
  TEXTMETRIC tm;
  ASSERT_TRUE(dc.GetTextMetrics(&tm));
  // The character height is 8 points of the printer; the cell about 1.15 times that (Arial).
  const double em = 8.0 * dpi / 72.0;
  EXPECT_NEAR(tm.tmHeight, em * 1.15, em * 0.1);
  CSize extent = dc.GetTextExtent("MMMM");
  EXPECT_NEAR(extent.cx, 4 * 0.833 * em, em * 0.4);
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
  ASSERT_TRUE(SystemParametersInfo(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0));
  EXPECT_FALSE(snap);
  EXPECT_FALSE(SystemParametersInfo(0x1234, 0, &snap, 0));
  ASSERT_TRUE(SetCursorPos(123, 77));
  POINT p{};
  ASSERT_TRUE(GetCursorPos(&p));
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 77);
}

TEST_F(AppTest, ClipboardKeepsCodePageTextAndCustomFormats) {
  UINT row = RegisterClipboardFormat("GridRow");
  EXPECT_GE(row, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("GridRow"), row);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, std::string("108\t1\t72\tON", 11) + '\0');
  SetClipboardData(row, std::string("\x01\x00\xFF", 3));
  CloseClipboard();
  std::string text;
  ASSERT_TRUE(GetClipboardData(CF_TEXT, text));
  EXPECT_EQ(text, std::string("108\t1\t72\tON", 11) + '\0');
  std::string raw;
  ASSERT_TRUE(GetClipboardData(row, raw));
  EXPECT_EQ(raw, std::string("\x01\x00\xFF", 3));
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormat("Other")));
}

TEST_F(AppTest, HelpPagesAndProgramsStartWithArgumentsAsAList) {
  std::string program;
  std::vector<std::string> args;
  SetShellHookForTest([&](const std::string& p, const std::vector<std::string>& a) {
    program = p;
    args = a;
    return TRUE;
  });
  EXPECT_TRUE(OpenInBrowser("/help/page one.html; rm -rf ~"));
  EXPECT_EQ(program, "");
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], "/help/page one.html; rm -rf ~");
  EXPECT_TRUE(StartProgram("/usr/bin/xdg-open", {"a b", "$(x)"}));
  EXPECT_EQ(program, "/usr/bin/xdg-open");
  EXPECT_EQ(args, (std::vector<std::string>{"a b", "$(x)"}));
  SetShellHookForTest({});
}

TEST_F(AppTest, SecondInstanceHandsItsFileToTheFirst) {
  std::string name = "vrlm-ui-test-" + std::to_string(::getpid());
  CSingleInstance first(name);
  ASSERT_TRUE(first.Acquire());
  std::string received;
  first.SetHandOverHandler([&](const std::string& m) { received = m; });
  CSingleInstance second(name);
  EXPECT_FALSE(second.Acquire());
  // The hand-over blocks this thread, so it runs on a worker while the first instance listens.
  BOOL ok = FALSE;
  std::thread sender([&] { ok = CSingleInstance::HandOver(name, "/data/file.vzd"); });
  for (int i = 0; i < 2000 && received.empty(); ++i) QTest::qWait(5);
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
  EXPECT_EQ(LoadIconResource(9999), nullptr);
  CImageList large;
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
      sawDialog = dialog->m_hWnd != 0;
      dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(AppTest, AnOpenFileDialogCanBeCancelledByOtherCode) {
  Canceller canceller;
  ASSERT_TRUE(canceller.CreateEx(0, "C", "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  CFileDialog dlg(TRUE, "vzd", nullptr, OFN_FILEMUSTEXIST, "System Data Files (*.vzd)|*.vzd|All Files (*.*)|*.*||");
  canceller.dialog = &dlg;
  canceller.PostMessage(WM_USER + 9);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(canceller.sawDialog);
  EXPECT_EQ(CFileDialog::ConvertFilter("System Data Files (*.vzd)|*.vzd|All Files (*.*)|*.*||"),
            "System Data Files (*.vzd);;All Files (*)");
  canceller.DestroyWindow();
}

// Save As through the dialog: the chosen name reaches open() as the file system's bytes.
TEST_F(AppTest, SaveAsWritesTheNameTheUserChose) {
  const TempFolder temp("vrlm-names");
  const std::string dir = temp.String();
  const std::string names[] = {
      "Gr\xC3\xBC\xC3\x9F" "e.vzd",                                     // German
      "\xD0\xA1\xD0\xB0\xD0\xB9\xD1\x82.vzd",                           // Cyrillic
      "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5.vzd",           // Cyrillic, as long
      "a\\b.vzd",                                                       // a backslash
  };
  for (const std::string& name : names) {
    CFileDialog dlg(FALSE, "vzd", nullptr, 0, "System Data Files (*.vzd)|*.vzd||");
    dlg.SetInitialDir(dir.c_str());
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
          fd->selectFile(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
          QMetaObject::invokeMethod(fd, "accept");
        }
      }
    });
    ASSERT_EQ(dlg.DoModal(), IDOK) << name;
    EXPECT_EQ(dlg.GetPathName(), dir + "/" + name);
    EXPECT_EQ(dlg.GetFileName(), name);
    std::ofstream(dlg.GetPathName(), std::ios::binary) << name;
  }
  for (const std::string& name : names) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, name);  // each its own file
  }
}

}  // namespace
