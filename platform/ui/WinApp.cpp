// The application object, its message loop and the start of a program on the window layer.
#include "platform/ui/WinApp.h"

#include <QApplication>

#include "platform/base/MessageQueue.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/RecentFileList.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

namespace {
// Carries a program from its start to its exit code: RunApplication starts the layer, fills in the
// command line and calls InitInstance, Run and ExitInstance in turn. Run leaves control to Qt's
// event loop until WM_QUIT comes. The application object enters itself in g_app, where the free
// functions find it, and it owns its document templates and recent file list.
CWinApp* g_app = nullptr;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  // A main window object whose handle is gone counts as no main window.
  if (!g_app || !g_app->m_pMainWnd || !g_app->m_pMainWnd->m_hWnd) return nullptr;
  return g_app->m_pMainWnd;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* appName) {
  if (appName) m_pszAppName = appName;
  g_app = this;
}

CWinApp::~CWinApp() {
  for (CDocTemplate* t : m_templates) delete t;
  delete m_pRecentFileList;
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  if (!qApp) return -1;
  // Qt must not leave the loop by itself when a window closes; the hook below ends it on WM_QUIT.
  QApplication::setQuitOnLastWindowClosed(false);
  int exitCode = 0;
  SetThreadMessageHook([&exitCode](const MSG& m) {
    if (m.message == WM_QUIT) {
      exitCode = static_cast<int>(m.wParam);
      QCoreApplication::exit(exitCode);
    }
  });
  int r = QApplication::exec();
  // The hook holds a reference to exitCode, so it has to go before this function returns.
  SetThreadMessageHook({});
  return r != 0 ? r : exitCode;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return WalkPreTranslateTree(CWnd::FromHandle(msg->hwnd), msg); }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

CDocument* CWinApp::OpenDocumentFile(const char* pathName) {
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(pathName);
}

void CWinApp::AddToRecentFileList(const char* pathName) {
  if (m_pRecentFileList && pathName) m_pRecentFileList->Add(pathName);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
  if (docTemplate) m_templates.push_back(docTemplate);
}

void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles) {
  delete m_pRecentFileList;
  m_pRecentFileList = maxFiles > 0 ? new CRecentFileList(ID_FILE_MRU_FILE1, static_cast<int>(maxFiles)) : nullptr;
}

HCURSOR CWinApp::LoadStandardCursor(int id) const { return ::LoadStandardCursor(id); }

void CWinApp::DoWaitCursor(int code) {
  if (code > 0) {
    ++m_waitCount;
    BeginWaitCursor();
  } else if (code < 0 && m_waitCount > 0) {
    // The count keeps a -1 without its 1 from ending a wait that other code began.
    --m_waitCount;
    EndWaitCursor();
  } else if (code == 0) {
    RestoreWaitCursor();
  }
}

BOOL CWinApp::OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) {
  if (CCmdTarget::OnCmdMsg(id, code, extra, result)) return TRUE;
  if (code == CN_COMMAND && id == ID_APP_EXIT && m_pMainWnd && m_pMainWnd->m_hWnd) {
    m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return FALSE;
}

int RunApplication(CWinApp& app, int argc, char** argv) {
  if (!UiStartup(argc, argv)) return 1;
  if (argv && argc > 0 && argv[0]) app.m_pszExeName = argv[0];
  app.m_arguments.clear();
  for (int i = 1; i < argc; ++i) app.m_arguments.emplace_back(argv[i]);
  app.m_lpCmdLine.clear();
  for (size_t i = 0; i < app.m_arguments.size(); ++i) {
    // Joined by single spaces without quotes: the arguments "a b" and "c" become "a b c". Use
    // m_arguments where the borders matter.
    if (i) app.m_lpCmdLine += ' ';
    app.m_lpCmdLine += app.m_arguments[i];
  }
  int code = 0;
  if (app.InitInstance()) code = app.Run();
  int exitCode = app.ExitInstance();
  // Run's code wins unless it is 0: Run 2 and ExitInstance 3 give 2, Run 0 and ExitInstance 3 give
  // 3.
  return code != 0 ? code : exitCode;
}
