// The coded message box: button sets and results, icons, line counts and layout, the default
// button and the coded text with its log line.
#include "console/core/ui/DlgMessageDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "console/core/FakeAppServices.h"
#include "console/core/ui/UiTestSupport.h"
#include "console/core/ClsRegistry.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Checks the message box both through its static lookups and as a running modal window. SetUp
// loads the English texts and a registry value before each test builds its box. Run then shows the
// box and hands it to a callback, which inspects it or ends it while DoModal is still blocking.
// The registry and the box's log share one temporary folder, and the registry variable is set
// during static initialisation, before any test opens a key.
const TempFolder g_dir = [] {
  TempFolder dir("vrlm-msgdlg");
  setenv("VRLM_REGISTRY_DIR", dir.File("registry").c_str(), 1);
  return dir;
}();

class DlgMessageDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    app.mode = 2;
    app.commLogPath = g_dir.String();
    CClsTextTable& t = app.GetTextTable();
    t.Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    reg.SetDword("CheckDiskSize", 1);
    reg.Close();
  }
  // The folder outlives the single tests, so the key is removed here to keep one test's values out
  // of the next.
  void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey); }

  // Runs the box modally; `inside` runs once the box is up (and may end it).
  INT_PTR Run(CDlgMessageDialog& box, const std::function<void(CDlgMessageDialog&)>& inside) {
    // The timer can fire only once DoModal runs the event loop, which is why it is set up before
    // the call. Pump lets pending show and focus events finish before the callback looks at the
    // box.
    QTimer::singleShot(50, [&] {
      ui_test::Pump();
      inside(box);
    });
    QTimer::singleShot(3000, [&] { box.EndDialog(-99); });  // never hang
    return box.DoModal();
  }

  FakeAppServices app;
};

}  // namespace

TEST_F(DlgMessageDialogTest, ButtonSetsAndIcons) {
  // Each row gives the results for positions 0 to 2 of a button set. A position without a button
  // still answers IDCANCEL: set 4 shows only Yes and No, yet position 2 expects IDCANCEL.
  struct Case {
    int set;
    INT_PTR first, second, third;
  } cases[] = {{0, IDOK, IDCANCEL, IDCANCEL},   {1, IDOK, IDCANCEL, IDCANCEL}, {3, IDYES, IDNO, IDCANCEL},
               {4, IDYES, IDNO, IDCANCEL},      {300, 8, IDCANCEL, IDCANCEL},  {7, IDOK, IDCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    EXPECT_EQ(CDlgMessageDialog::ButtonResult(c.set, 0), c.first) << c.set;
    EXPECT_EQ(CDlgMessageDialog::ButtonResult(c.set, 1), c.second) << c.set;
    EXPECT_EQ(CDlgMessageDialog::ButtonResult(c.set, 2), c.third) << c.set;
  }
  EXPECT_EQ(CDlgMessageDialog::IconResource(16), 145u);
  EXPECT_EQ(CDlgMessageDialog::IconResource(32), 146u);
  EXPECT_EQ(CDlgMessageDialog::IconResource(48), 135u);
  EXPECT_EQ(CDlgMessageDialog::IconResource(64), 133u);
  // 17 is 16 with one more bit set. The lookup takes the exact value and masks nothing off, so the
  // answer is 0 for no icon.
  EXPECT_EQ(CDlgMessageDialog::IconResource(17), 0u);
  for (UINT id : {145u, 146u, 135u, 133u}) EXPECT_NE(LoadIconResource(id), nullptr) << id;
}

TEST_F(DlgMessageDialogTest, TextsAndLineCounts) {
  CDlgMessageDialog box;
  EXPECT_EQ(box.GetCaption(), "VR-LMD420 Maintenance Console");
  box.SetText("Short.");
  EXPECT_EQ(box.GetLineCount(), 1);
  // The empty line between the two line breaks counts as well: 1 + 1 + 1 = 3.
  box.SetText("Short.\n\nAnother.");
  EXPECT_EQ(box.GetLineCount(), 3);
  box.SetText(std::string(400, 'W'));  // far wider than one line
  // Where the text wraps depends on the font's width, so only a lower bound is checked.
  EXPECT_GE(box.GetLineCount(), 2);
  box.SetLineCount(0);  // ignored
  box.SetText("One");
  EXPECT_EQ(box.GetLineCount(), 1);
  // A positive count switches off the measuring: "One" needs one line, but 4 stays.
  box.SetLineCount(4);
  box.SetText("One");
  EXPECT_EQ(box.GetLineCount(), 4);  // fixed from now on

  CDlgMessageDialog coded;
  coded.SetText("Loading the settings failed.");
  // The code is appended to the text already set, after an empty line, so one line becomes three.
  // The log line is written by this call too, as the box is never shown here.
  coded.SetCodedText("012F6101");
  EXPECT_EQ(coded.GetText(), "Loading the settings failed.\n\n(012F6101H)");
  EXPECT_EQ(coded.GetLineCount(), 3);
  std::ifstream in(g_dir.Path() / "MsgDlgCode.log");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_NE(s.str().find("  Code = 012F6101"), std::string::npos) << s.str();
}

TEST_F(DlgMessageDialogTest, DefaultButtonAndResults) {
  {
    CDlgMessageDialog box;
    // Icon 32, button set 4 (Yes and No) and default position 1, so Return should end the box with
    // IDNO.
    box.SetStyle(32, 4, 1);
    box.SetText("Save the changes?");
    const INT_PTR r = Run(box, [](CDlgMessageDialog& b) {
      CWnd* focus = CWnd::GetFocus();
      EXPECT_EQ(focus, b.GetDlgItem(CDlgMessageDialog::kButtonSecond));  // No has the focus
      EXPECT_FALSE(b.GetDlgItem(CDlgMessageDialog::kButtonThird)->IsWindowVisible());
      EXPECT_EQ(b.GetDlgItem(CDlgMessageDialog::kButtonFirst)->GetWindowTextString(), "&Yes");
      // A missing focus has already failed the expectation above; the check keeps it from becoming
      // a null access.
      if (focus && focus->GetWidget()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(focus->GetWidget(), &press);
        QApplication::sendEvent(focus->GetWidget(), &release);
      }
    });
    EXPECT_EQ(r, IDNO);
  }
  {
    CDlgMessageDialog box;
    box.SetStyle(16, 300, 0);
    box.SetText("Trace data could not be started.");
    const INT_PTR r = Run(box, [](CDlgMessageDialog& b) {
      auto* close = dynamic_cast<CButton*>(b.GetDlgItem(CDlgMessageDialog::kButtonFirst));
      // A failed assertion leaves only this lambda. The box then stays up until Run's second timer
      // ends it with -99, and the comparison with 8 fails too.
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->GetWindowTextString(), "&Close");
      close->Click();
    });
    EXPECT_EQ(r, 8);
  }
  {
    CDlgMessageDialog box;
    box.SetStyle(0, 3, 2);
    box.SetText("Escape");
    EXPECT_EQ(Run(box, [](CDlgMessageDialog& b) { b.SendMessage(WM_COMMAND, IDCANCEL); }), IDCANCEL);
  }
  EXPECT_TRUE(app.anonymousDialogs.empty());  // every box unregistered itself
  // Three boxes were shown in the blocks above, and each took one serial number.
  EXPECT_EQ(app.lastSerial, 3);
}

TEST_F(DlgMessageDialogTest, FiveLinesGrowTheBox) {
  RECT oneWindow{}, oneButton{}, fiveWindow{}, fiveButton{};
  for (int lines : {1, 5}) {
    CDlgMessageDialog box;
    box.SetStyle(64, 1, 0);
    box.SetText(lines == 1 ? "One line." : "1\n2\n3\n4\n5");
    // The rectangles live outside the loop because each box is gone at the end of its round, while
    // the comparison needs both.
    RECT& window = lines == 1 ? oneWindow : fiveWindow;
    RECT& button = lines == 1 ? oneButton : fiveButton;
    Run(box, [&](CDlgMessageDialog& b) {
      b.GetWindowRect(&window);
      b.GetDlgItem(CDlgMessageDialog::kButtonFirst)->GetWindowRect(&button);
      // Client coordinates make the button's position independent of where the window was placed
      // on the screen.
      b.ScreenToClient(&button);
      const QImage shot = ui_test::Grab(b);
      shot.save(QString::fromStdString((ui_test::OutputDir() / ("message_box_" + std::to_string(lines) + ".png")).string()));
      b.EndDialog(IDOK);
    });
  }
  EXPECT_EQ((fiveWindow.bottom - fiveWindow.top) - (oneWindow.bottom - oneWindow.top), 42)
      << oneWindow.top << "," << oneWindow.bottom << " / " << fiveWindow.top << "," << fiveWindow.bottom;
  // The button moves down by the same 42 pixels the window gains, so all the added height lies
  // above it.
  EXPECT_EQ(fiveButton.top - oneButton.top, 42);
  // Two buttons stand 9 pixels either side of the middle.
  EXPECT_GT(oneButton.left, 0);
}
