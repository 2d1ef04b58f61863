// What the connection dialogs share on the window layer.
#include "console/connect/ClsConnectUi.h"

#include "console/connect/ClsConnectHost.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "platform/serial/SerialPort.h"

void CClsConnectUi::ApplyText(CWnd* dialog, int id, UINT number) {
  CClsAppServices* app = CClsAppServices::Get();
  if (dialog == nullptr || app == nullptr || !app->GetTextTable().HasText(number)) return;
  CWnd* target = id == 0 ? dialog : dialog->GetDlgItem(id);
  if (target != nullptr) target->SetWindowText(app->GetTextTable().GetText(number));
}

std::string CClsConnectUi::TextOr(UINT number, const std::string& fallback) {
  CClsAppServices* app = CClsAppServices::Get();
  if (app == nullptr || !app->GetTextTable().HasText(number)) return fallback;
  return app->GetTextTable().GetText(number);
}

void CClsConnectUi::ApplyFont(CWnd* dialog, std::unique_ptr<CFont>& font) {
  CClsAppServices* app = CClsAppServices::Get();
  if (dialog == nullptr || app == nullptr) return;
  if (!font) {
    font = std::make_unique<CFont>();
    const LOGFONT lf = app->GetTextTable().GetMainFont();
    font->CreateFontIndirect(&lf);
  }
  for (CWnd* child : dialog->GetChildren()) child->SetFont(font.get());
}

void CClsConnectUi::CenterWithin(CWnd* dialog) {
  if (dialog == nullptr) return;
  dialog->CenterWindow();
  RECT r;
  dialog->GetWindowRect(&r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  int x = r.left < 0 ? 0 : r.left;
  int y = r.top < 0 ? 0 : r.top;
  if (x + width > 1024) x = 1024 - width;
  if (y + height > 740) y = 740 - height;
  dialog->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

std::vector<std::string> CClsConnectUi::SerialPortNames() {
  std::vector<std::string> names;
  for (const SerialPortInfo& port : ListSerialPorts()) names.push_back(port.name);
  return names;
}

int CClsConnectUi::Message(CClsConnectHost& host, int icon, UINT text, const std::string& code) {
  SStoreMessage message;
  message.icon = icon;
  message.text = host.GetText(text);
  message.code = code;
  return host.ShowMessage(message);
}

void CClsConnectUi::RetakeWaitState(CWnd* dialog) {
  if (dialog == nullptr) return;
  dialog->SetCapture();
  // The window layer keeps the wait cursor as a count; showing the wait shape again leaves the
  // count alone, so the EndWaitCursor of the request still ends it.
  SetCursor(LoadStandardCursor(IDC_WAIT));
}

void CClsConnectUi::SnapCursorToButton(const RECT& button) {
  if (SystemParametersInfoSnapToDefButton() == FALSE) return;
  SetCursorPos((button.left + button.right) / 2, (button.top + button.bottom) / 2);
}

int CClsConnectUi::OpenDialogCount() {
  CClsAppServices* app = CClsAppServices::Get();
  return app != nullptr ? app->GetOpenDialogCount() : 0;
}

CClsConnectUi::CRegistration::CRegistration(int key, HWND wnd) : m_key(key) {
  if (CClsAppServices* app = CClsAppServices::Get()) m_serial = app->RegisterDialog(key, wnd);
}

CClsConnectUi::CRegistration::~CRegistration() {
  if (CClsAppServices* app = CClsAppServices::Get()) app->UnregisterDialog(m_key, m_serial);
}
