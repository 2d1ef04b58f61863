// The framework's test bench.
#include "tests/console/shell/FrameworkTestSupport.h"

#include <unistd.h>

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

#include <fstream>

#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"

namespace fwtest {

// --- the fixture ------------------------------------------------------------------------------------
void ScreenFixture::SetUp() {
  ui_test::StartUi();
  // AppResources is reached through a global call and outlasts the fixture, so the test's resource
  // file is parsed only while dialog 9801 is still unknown.
  if (!AppResources().FindDialog(9801)) {
    AppResources().ParseFile((ui_test::SourceDir() / "tests/console/shell/TestScreen.rc").string());
  }
  ASSERT_NE(AppResources().FindDialog(9801), nullptr);
  app_.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
  winApp_ = std::make_unique<CWinApp>("framework test");
  host_ = std::make_unique<FakeScreenHost>();
  host_->windows.SetScreenInfoPath((dir_ / "ScreenInfo.ini").string());
  host_->main = new CMDIFrameWnd;
  ASSERT_TRUE(host_->main->LoadFrame(9802));
  host_->main->MoveWindow(0, 0, 900, 700);
  host_->main->ShowWindow(SW_SHOW);
  winApp_->m_pMainWnd = host_->main;
  app_.mainWnd = host_->main->m_hWnd;
  host_->docTemplate = new CDocTemplate(129, RUNTIME_CLASS(CTestScreenDoc), RUNTIME_CLASS(CChildFrame),
                                        RUNTIME_CLASS(CViewFormBase));
  winApp_->AddDocTemplate(host_->docTemplate);
  CClsScreenHost::Set(host_.get());
  CChildFrame::BindScreenViewClass(kTestScreenId, RUNTIME_CLASS(CViewTestScreen));
  CChildFrame::ResetCascade();
}

void ScreenFixture::TearDown() {
  // The order matters. Screens close while the frame and host exist, pumping lets their pending
  // events run, and the global host pointer is cleared before the object behind it is freed. The
  // null checks cover a SetUp that stopped at an assertion before host_ was made.
  if (host_ && host_->main) host_->screens.CloseAllScreens(TRUE);
  Pump();
  if (host_ && host_->main) host_->main->DestroyWindow();
  Pump();
  CClsScreenHost::Set(nullptr);
  host_.reset();
  winApp_.reset();
}

void ScreenFixture::LoadLanguageWith(const std::vector<std::pair<UINT, std::string>>& changed) {
  std::ifstream in(ui_test::SourceDir() / "console/res/English/Language.ini");
  const std::filesystem::path path = dir_ / "Language.ini";
  std::ofstream out(path);
  for (std::string line; std::getline(in, line);) {
    for (const auto& [number, text] : changed) {
      // The comma belongs to the match: 102 replaces the line starting "102," but not one starting
      // "1025,". A number that the file lacks is ignored, not appended.
      if (line.rfind(std::to_string(number) + ",", 0) == 0) line = std::to_string(number) + "," + text;
    }
    out << line << "\n";
  }
  // Closing flushes the stream, so that Load reads the complete file.
  out.close();
  app_.GetTextTable().Load(path.string());
}

void ScreenFixture::Pump(int ms) {
  // Several passes let events posted while handling earlier ones run too. ms caps a pass and is no
  // fixed wait: an empty queue returns at once.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
}

bool ScreenFixture::WaitFor(const std::function<bool()>& cond) {
  for (int i = 0; i < 200; ++i) {
    if (cond()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return cond();
}

void ScreenFixture::TypeKeys(CWnd& control, const std::string& keys) {
  QWidget* w = control.GetWidget();
  if (!w) return;
  control.SetFocus();
  auto send = [w](int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
    QCoreApplication::processEvents();
  };
  // A picker takes typed digits into its selected section, from the first one on; an edit from
  // its start.
  if (auto* picker = qobject_cast<QDateTimeEdit*>(w))
    picker->setSelectedSection(picker->sectionAt(0));
  else
    send(Qt::Key_Home, QString());
  for (char c : keys) {
    const QChar q = QLatin1Char(c);
    // Qt numbers letter keys by their capitals, while digits share their character code. So 'c'
    // goes out as Key_C with the text "c", and the case survives in the text alone.
    send(q.isLetter() ? Qt::Key_A + (q.toUpper().unicode() - 'A') : static_cast<int>(q.unicode()), QString(q));
  }
}

CViewTestScreen* ScreenFixture::Open(int screenId, int controlId) {
  host_->screens.OpenScreen(screenId, controlId);
  Pump();
  return dynamic_cast<CViewTestScreen*>(CWnd::FromHandle(host_->windows.FindScreen(screenId)));
}

int ScreenFixture::OpenFrames() const {
  return host_->main ? static_cast<int>(host_->main->GetMDIChildren().size()) : 0;
}

std::string ScreenFixture::AnswerBox(int button, const std::function<void()>& act) {
  std::string text;
  QObject context;
  // The timer must run before act, since act may not return until its box is answered. It looks
  // for a box every 10 ms and stops at the first one. Being a child of context, it ends with this
  // call, so its reference to text stays valid; with no box, the result is empty.
  auto* timer = new QTimer(&context);
  QObject::connect(timer, &QTimer::timeout, [this, timer, button, &text] {
    for (auto& [serial, h] : app_.anonymousDialogs) {
      if (auto* box = dynamic_cast<CDlgMessageDialog*>(CWnd::FromHandle(h))) {
        text = box->GetText();
        timer->stop();
        // Posted, not sent, so the button is handled after this loop over anonymousDialogs has
        // been left.
        box->PostMessage(WM_COMMAND, static_cast<WPARAM>(button), 0);
        return;
      }
    }
  });
  timer->start(10);
  act();
  return text;
}

}  // namespace fwtest
