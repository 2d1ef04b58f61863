// The application object and its message loop; RunApplication starts a program on the layer.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/AppDefs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecentFileList.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* appName = nullptr);
  ~CWinApp() override;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  // Qt's event loop until WM_QUIT (PostQuitMessage) or the last frame closes.
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual BOOL OnIdle(LONG count);
  virtual CDocument* OpenDocumentFile(const char* pathName);
  virtual void AddToRecentFileList(const char* pathName);
  void AddDocTemplate(CDocTemplate* docTemplate);  // owned
  const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
  void OnFileNew();
  void LoadStdProfileSettings(UINT maxFiles = 4);
  void SetRegistryKey(const char* key) { m_registryKey = key ? key : ""; }
  HICON LoadIcon(UINT resourceId) const { return LoadIconResource(resourceId); }
  HCURSOR LoadCursor(UINT resourceId) const { return LoadCursorResource(resourceId); }
  HCURSOR LoadStandardCursor(int id) const;
  void DoWaitCursor(int code);  // 1 begin, -1 end, 0 restore
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;
  std::string m_lpCmdLine;
  std::vector<std::string> m_arguments;  // the command line without the program
  std::string m_pszExeName;
  CRecentFileList* m_pRecentFileList = nullptr;  // owned
  std::string m_registryKey;

 protected:
  std::vector<CDocTemplate*> m_templates;
  int m_waitCount = 0;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Starts the window layer for a program: makes the QApplication the way the console needs it
// (see UiPlatform.h), runs app.InitInstance and, when it returns TRUE, app.Run; then
// app.ExitInstance. Returns the exit code.
int RunApplication(CWinApp& app, int argc, char** argv);
