// Dialogs made from the dialog templates of the resource scripts: modal (DoModal with a nested
// loop), modeless, never shown, or child pages; data exchange with the controls; the keyboard of
// dialogs (Enter, Esc, F1, the default button); dialog units.
//
// Porting notes:
// - Geometry: a template's dialog units become pixels with the base units of the template font
//   at the display's dots per inch: x * baseX / 4, y * baseY / 8, where baseX is the average
//   width of "A".."Z","a".."z" (rounded: (width + 26) / 52) and baseY the font's height, as on the
//   original platform. The template size is the client area.
// - DoModal runs a nested Qt event loop; the base layer's posted and sent messages and timers
//   keep running in it (also for other windows and worker threads' SendMessage). Other windows
//   of the program take no input while it runs.
// - A dialog stays hidden when OnInitDialog hid it (ShowWindow(SW_HIDE)) or when SetInvisible
//   was called before DoModal: the loop runs all the same until EndDialog.
// - Enter sends WM_COMMAND of the focused push button, else of the default button (IDOK when
//   none), unless the focused control wants Enter (OnGetDlgCode); Esc sends IDCANCEL; F1 sends
//   WM_HELP (OnHelpInfo). Tab and arrow keys move the focus as Qt does. All of this comes after
//   PreTranslateMessage of the control, the dialog and its parents.
#pragma once

#include <string>

#include "platform/ui/Controls.h"
#include "platform/ui/Wnd.h"

struct DialogTemplate;
class QEventLoop;

// Dialog base units and conversion, for a template font.
SIZE GetDialogBaseUnits(const char* faceName, int pointSize, int weight = FW_NORMAL,
                        BOOL italic = FALSE, int dpi = 0);  // dpi 0: the display's
RECT DialogUnitsToPixels(const RECT& dialogUnits, SIZE baseUnits);

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  // The control of an id (also made current for a failing validation); nullptr when absent.
  CWnd* PrepareCtrl(int id);
  // A validation failed: the control gets the focus and the exchange stops (UpdateData FALSE).
  void Fail();
  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  int m_idLastControl = 0;
  bool m_failed = false;
};

// Data exchange: each moves a value between a member and the control of the id, towards the
// member when m_bSaveAndValidate is set, else towards the control.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
void DDX_Text(CDataExchange* dx, int id, std::string& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int firstId, int& value);  // the group starting at firstId
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, std::string& value);
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_DateTimeCtrl(CDataExchange* dx, int id, SYSTEMTIME& value);
void DDV_MaxChars(CDataExchange* dx, const std::string& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);

class CDialog : public CWnd {
 public:
  CDialog();
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Modal: builds the window from the template, runs OnInitDialog and a nested loop until
  // EndDialog; returns its result, or -1 when the template is missing.
  virtual INT_PTR DoModal();
  void EndDialog(INT_PTR result);
  // Modeless (or a child page when the template has WS_CHILD / DS_CONTROL, or a parent is
  // given with that style): FALSE when the template is missing.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent = nullptr);
  // The dialog runs without ever being shown.
  void SetInvisible(BOOL invisible = TRUE) { m_invisible = invisible != FALSE; }
  bool IsModal() const { return m_loop != nullptr; }
  INT_PTR GetModalResult() const { return m_result; }

  virtual BOOL OnInitDialog();
  virtual void OnOK();      // UpdateData(TRUE), then EndDialog(IDOK) when it succeeded
  virtual void OnCancel();  // EndDialog(IDCANCEL)
  virtual BOOL OnHelpInfo(HELPINFO* info);  // F1; the base does nothing
  virtual void DoDataExchange(CDataExchange* dx);
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void SetDefID(UINT id);
  DWORD GetDefID() const;
  void NextDlgCtrl();
  void PrevDlgCtrl();
  void GotoDlgCtrl(CWnd* control);
  void MapDialogRect(RECT* rect) const;
  SIZE GetBaseUnits() const { return m_baseUnits; }
  CFont* GetDialogFont() const { return m_dialogFont; }
  UINT GetTemplateId() const { return m_templateId; }
  void SetTemplateId(UINT id) { m_templateId = id; }

  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCmdMsg(UINT id, UINT code, LPARAM extra, LRESULT* result) override;

  // The keyboard handling of dialogs for a key message aimed at a control of this dialog
  // (Enter, Esc, F1); TRUE when it took the message. Form views use it too.
  BOOL HandleDialogKey(MSG* msg);

 protected:
  // Called by EndDialog after the result is set; dialogs shown by another toolkit end it here.
  virtual void OnEndDialog() {}
  // Builds the window and its controls from the template (no OnInitDialog).
  BOOL BuildFromTemplate(const DialogTemplate& dialogTemplate, CWnd* parent, bool child);
  QWidget* CreateWidget(const CREATESTRUCT& cs, QWidget* parentWidget) override;
  UINT m_templateId = 0;
  CWnd* m_pParentWnd = nullptr;
  INT_PTR m_result = -1;
  bool m_invisible = false;
  bool m_hiddenByInit = false;
  bool m_ended = false;
  UINT m_defId = IDOK;
  SIZE m_baseUnits{8, 16};
  CFont* m_dialogFont = nullptr;  // owned
  QEventLoop* m_loop = nullptr;

  DECLARE_MESSAGE_MAP()
};

// Makes the control window of a template statement (class name as the script gives it);
// other folders register their classes (the grid) with RegisterControlClass.
using ControlFactory = CWnd* (*)();
void RegisterControlClass(const char* className, ControlFactory factory);
CWnd* CreateControlOfClass(const char* className);

// A message box of the window layer (the console has its own coded message box; this one is for
// the platform's callers and tools). Texts are 8-bit in the process code page.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
int MessageBox(CWnd* owner, const char* text, const char* caption, UINT type);
