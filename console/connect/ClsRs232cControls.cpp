// The RS-232C controls shared by the setup dialog and the profile page.
#include "console/connect/ClsRs232cControls.h"

#include "console/connect/ClsConnectUi.h"
#include "console/core/ClsTextTable.h"

BOOL CClsRs232cControls::Init(CWnd* dialog, const SRs232cInfo& port, bool selectRecordPort) {
  // The settings other than the port are fixed: 9600 baud, 8 data bits, one stop bit, no parity.
  CClsConnectUi::ApplyText(dialog, 1302, TextNo(12093));
  CClsConnectUi::ApplyText(dialog, 1303, TextNo(12076));
  CClsConnectUi::ApplyText(dialog, 1304, TextNo(12077));
  CClsConnectUi::ApplyText(dialog, 1305, TextNo(12079));
  auto* combo = dynamic_cast<CComboBox*>(dialog->GetDlgItem(kPort));
  const std::vector<std::string> ports = CClsConnectUi::SerialPortNames();
  if (combo == nullptr || ports.empty()) {
    for (int id : {kPort, 1302, 1303, 1304, 1305}) {
      if (CWnd* c = dialog->GetDlgItem(id)) c->EnableWindow(FALSE);
    }
    return FALSE;
  }
  combo->ResetContent();
  for (const std::string& name : ports) combo->AddString(name.c_str());
  combo->SetCurSel(0);
  if (selectRecordPort) {
    const std::string wanted = GetField(port.PortName);
    for (int i = 0; i < combo->GetCount(); ++i) {
      std::string text;
      combo->GetLBText(i, text);
      if (text == wanted) {
        combo->SetCurSel(i);
        break;
      }
    }
  }
  return TRUE;
}

void CClsRs232cControls::Take(CWnd* dialog, SRs232cInfo& port, const char* fallback) {
  std::string name = fallback;
  if (auto* combo = dynamic_cast<CComboBox*>(dialog->GetDlgItem(kPort))) {
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), name);
  }
  SetField(port.PortName, name);
  port.BaudRate = 11;
  port.Setting18 = 1;
  port.WordLength = 1;
  port.StopBits = 0;
  port.Parity = 0;
  port.FlowControl = 0;
}
