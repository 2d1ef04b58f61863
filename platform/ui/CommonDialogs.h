// Common dialogs and shell services: file open and save, colour, printer choice and the
// printers, the clipboard with the console's own formats, drag and drop, opening a help page in
// the user's browser, and the single-instance lock with its hand-over channel.
//
// Porting notes:
// - CFileDialog uses Qt's own (non-native) file dialog, so that EndDialog(IDCANCEL) or a
//   WM_COMMAND IDCANCEL from other code (a communication failure) closes it.
// - Filters are the original's "Name (*.ext)|*.ext|...||" strings.
// - Paths in and out (initial folder, file name, GetPathName and its parts) are the file
//   system's bytes (UTF-8), not text in the process code page: they go to open() unchanged, and
//   a "\" in a name stays part of the name.
// - Printers: the system's printers (Qt print support) and the PDF-file printer, named
//   PDF_PRINTER_NAME, which writes to SetPdfPrinterFile's path (or asks for one at StartDoc).
// - Clipboard: CF_TEXT is text in the process code page; registered formats are private MIME
//   types of this program. Contents read back are outside input (any length, any bytes).
// - OpenInBrowser / StartProgram never pass through a shell: the program and its arguments
//   go to the system as a list.
// - CSingleInstance: a lock file and a local socket named per user, both in the user's runtime
//   folder (XDG_RUNTIME_DIR, else the private folder Qt makes for it, mode 0700); the lock is
//   an flock on the file, let go by the system when the instance ends, however it ends; the
//   hand-over channel carries one text message (a file path or empty) to the first instance.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

class QFileDialog;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;

class CFileDialog : public CDialog {
 public:
  CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
              CWnd* parent = nullptr);
  ~CFileDialog() override;
  INT_PTR DoModal() override;
  void SetInitialDir(const char* dir) { m_initialDir = dir ? dir : ""; }
  void SetTitle(const char* title) { m_title = title ? title : ""; }
  std::string GetPathName() const { return m_path; }
  std::string GetFileName() const;
  std::string GetFileExt() const;
  std::string GetFileTitle() const;
  std::string GetFolderPath() const;
  // Qt's filter list for an original filter string.
  static std::string ConvertFilter(const char* filter);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void OnEndDialog() override;

 private:
  bool m_open;
  std::string m_defaultExt;
  std::string m_fileName;
  std::string m_filter;
  std::string m_initialDir;
  std::string m_title;
  std::string m_path;
  DWORD m_flags;
  QFileDialog* m_dialog = nullptr;
};

class CColorDialog : public CDialog {
 public:
  explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_color; }

 private:
  COLORREF m_color;
};

extern const char* const PDF_PRINTER_NAME;  // "PDF file"
std::vector<std::string> EnumPrinterNames();  // system printers, then the PDF-file printer
std::string GetDefaultPrinterName();          // the PDF-file printer when there is no other
void SetPdfPrinterFile(const std::string& path);
std::string GetPdfPrinterFile();

// Printer choice: a list of the printers, orientation and copies.
class CPrintDialog : public CDialog {
 public:
  explicit CPrintDialog(BOOL printSetupOnly = FALSE, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  std::string GetDeviceName() const { return m_printer; }
  void SetDeviceName(const std::string& name) { m_printer = name; }
  BOOL GetLandscape() const { return m_landscape; }
  int GetCopies() const { return m_copies; }
  // A printer DC for the chosen printer (owned by the caller).
  CDC* CreatePrinterDC() const;

 private:
  std::string m_printer;
  BOOL m_landscape = FALSE;
  int m_copies = 1;
};

// Clipboard.
constexpr UINT CF_TEXT = 1;
UINT RegisterClipboardFormat(const char* name);  // 0xC000 and up, the same number per name
BOOL OpenClipboard(CWnd* owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Puts data in a format (between OpenClipboard and CloseClipboard, or alone).
BOOL SetClipboardData(UINT format, const std::string& bytes);
BOOL GetClipboardData(UINT format, std::string& bytes);
BOOL IsClipboardFormatAvailable(UINT format);

// Drag and drop.
constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;

class CDataObject {
 public:
  void SetData(UINT format, const std::string& bytes);
  BOOL IsDataAvailable(UINT format) const;
  BOOL GetData(UINT format, std::string& bytes) const;
  std::vector<std::pair<UINT, std::string>> m_data;
};

// Starts a drag from a window; returns the effect of the drop (DROPEFFECT_NONE when none).
DWORD DoDragDrop(CWnd* source, const CDataObject& data, DWORD allowedEffects);

class CDropTarget {
 public:
  virtual ~CDropTarget();
  BOOL Register(CWnd* wnd);
  void Revoke();
  virtual DWORD OnDragEnter(CWnd* wnd, const CDataObject& data, DWORD keyState, POINT point);
  virtual DWORD OnDragOver(CWnd* wnd, const CDataObject& data, DWORD keyState, POINT point);
  virtual void OnDragLeave(CWnd* /*wnd*/) {}
  virtual BOOL OnDrop(CWnd* wnd, const CDataObject& data, DWORD effect, POINT point);
  CWnd* m_wnd = nullptr;

 private:
  HWND m_hwnd = 0;
  QObject* m_filter = nullptr;
};

// Shell.
// Opens a page (a local file path or a URL) in the user's browser.
BOOL OpenInBrowser(const std::string& pageOrUrl);
// Starts a program with its arguments as a list (no shell); FALSE when it could not start.
BOOL StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// Tests replace the two above with a recorder: (program or "" for the browser, arguments).
using ShellHook = std::function<BOOL(const std::string& program, const std::vector<std::string>& args)>;
void SetShellHookForTest(ShellHook hook);

// One running instance per user.
class CSingleInstance {
 public:
  explicit CSingleInstance(const std::string& name);
  ~CSingleInstance();
  // TRUE when this process is the first instance (it holds the lock and listens).
  BOOL Acquire();
  // Called on the user-interface thread with each message a later start hands over.
  void SetHandOverHandler(std::function<void(const std::string&)> handler);
  // From a later start: hands the message to the first instance; FALSE when none answers.
  static BOOL HandOver(const std::string& name, const std::string& message, int timeoutMs = 3000);
  std::string LockPath() const;
  std::string ChannelName() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
