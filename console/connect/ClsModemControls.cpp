// The modem controls shared by the setup dialog and the profile page.
#include "console/connect/ClsModemControls.h"

#include "console/connect/ClsConnectUi.h"
#include "console/core/ClsTextTable.h"

namespace {

// Moves modem settings between an SModemInfo and the controls of whichever dialog is passed, with
// no state of its own. Init fills the lists before it selects the record's values, because a
// selection is found by searching the filled list; Take reads the controls back. These lookups
// give null for a control that is missing or of another class, and their users test for that.
CComboBox* Combo(CWnd* dialog, int id) { return dynamic_cast<CComboBox*>(dialog->GetDlgItem(id)); }
CEdit* Edit(CWnd* dialog, int id) { return dynamic_cast<CEdit*>(dialog->GetDlgItem(id)); }

// Without a selection the text stays empty, which Take replaces with its fallbacks.
std::string ItemText(CWnd* dialog, int id) {
  std::string text;
  CComboBox* combo = Combo(dialog, id);
  if (combo != nullptr && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
  return text;
}

// Without a match the current selection stays, so a default set beforehand survives. With last
// set, the final one of several equal entries wins instead of the first.
void SelectText(CWnd* dialog, int id, const std::string& text, bool last) {
  CComboBox* combo = Combo(dialog, id);
  if (combo == nullptr) return;
  int found = -1;
  for (int i = 0; i < combo->GetCount(); ++i) {
    std::string item;
    combo->GetLBText(i, item);
    if (item == text) {
      found = i;
      if (!last) break;
    }
  }
  if (found >= 0) combo->SetCurSel(found);
}

}  // namespace

int CClsModemControls::RateIndex(const std::string& text) {
  for (int i = 0; i < 19; ++i) {
    if (text == std::to_string(kBaudRates[i])) return i;
  }
  return -1;
}

BOOL CClsModemControls::Init(CWnd* dialog, const SModemInfo& modem, bool page, bool applyRecord) {
  if (CComboBox* dial = Combo(dialog, kDialType)) {
    dial->ResetContent();
    // The three texts have consecutive numbers, and the position in the list is the value that
    // DialType stores.
    const UINT first = page ? TextNo(12197) : TextNo(12131);
    const char* fallback[3] = {"Tone", "Pulse", "No Dial"};
    for (UINT i = 0; i < 3; ++i) dial->AddString(CClsConnectUi::TextOr(first + i, fallback[i]).c_str());
    dial->SetCurSel(0);
  }
  if (CComboBox* flow = Combo(dialog, kFlow)) {
    flow->ResetContent();
    flow->AddString(CClsConnectUi::TextOr(page ? TextNo(12193) : TextNo(12127), "None").c_str());
    flow->AddString(CClsConnectUi::TextOr(page ? TextNo(12194) : TextNo(12128), "Hardware").c_str());
    flow->SetCurSel(1);
  }
  const std::vector<std::string> ports = CClsConnectUi::SerialPortNames();
  const bool found = !ports.empty();
  if (found) {
    CComboBox* port = Combo(dialog, kPort);
    if (port != nullptr) {
      port->ResetContent();
      for (const std::string& name : ports) port->AddString(name.c_str());
      port->SetCurSel(0);
      // COM3 wins when present; otherwise the first port stays chosen.
      SelectText(dialog, kPort, "COM3", true);
    }
    if (CComboBox* rate = Combo(dialog, kRate)) {
      rate->ResetContent();
      for (int index : kModemRateIndexes) rate->AddString(std::to_string(kBaudRates[index]).c_str());
      if (page) SelectText(dialog, kRate, "115200", false);
    }
  }
  if (CEdit* e = Edit(dialog, kCustomEdit)) e->LimitText(128);
  if (CEdit* e = Edit(dialog, kPhone)) e->LimitText(30);
  if (CEdit* e = Edit(dialog, kComment)) e->LimitText(200);

  std::string init = GetField(modem.InitString);
  // Emptied here, the stored default leads to OnDefault below; outside the page the same string
  // shows as a custom one.
  if (page && init == kDefaultModemInit) init.clear();
  if (applyRecord) {
    dialog->SetDlgItemText(kCustomEdit, init.c_str());
    dialog->SetDlgItemText(kPhone, FilterDialCharacters(GetField(modem.PhoneNumber)).c_str());
    // Values past the list, 3 and up, keep the first entry selected above.
    if (modem.DialType <= 2) {
      if (CComboBox* dial = Combo(dialog, kDialType)) dial->SetCurSel(modem.DialType);
    }
    dialog->SetDlgItemText(kComment, GetField(modem.Comment).c_str());
    SelectText(dialog, kPort, GetField(modem.Port.PortName), false);
    if (CComboBox* rate = Combo(dialog, kRate)) {
      rate->SetCurSel(-1);  // a rate that is not offered leaves no selection
      // BaudRate is an index into the 19 rates; the test keeps a larger value in a record from
      // reading past the table.
      if (modem.Port.BaudRate < 19) {
        SelectText(dialog, kRate, std::to_string(kBaudRates[modem.Port.BaudRate]), false);
      }
    }
    if (CComboBox* flow = Combo(dialog, kFlow)) {
      if (modem.Port.FlowControl <= 1) flow->SetCurSel(modem.Port.FlowControl);
    }
  } else {
    init.clear();
  }
  dialog->SetDlgItemText(kDefaultText, kDefaultModemInit);
  if (!init.empty()) {
    OnCustom(dialog);
  } else {
    OnDefault(dialog);
  }
  // Must follow the radio button step: OnCustom enables the edit field, which has to end up
  // disabled here.
  if (!found) {
    for (int id : {kPhone, kDialType, kComment, kPort, kRate, kFlow, kDefault, kCustom, kCustomEdit,
                   kTest, static_cast<int>(IDOK)}) {
      if (CWnd* c = dialog->GetDlgItem(id)) c->EnableWindow(FALSE);
    }
  }
  return found ? TRUE : FALSE;
}

void CClsModemControls::OnDefault(CWnd* dialog) {
  dialog->CheckRadioButton(kDefault, kCustom, kDefault);
  // The typed text stays in the disabled field, so going back to custom shows it again.
  if (CWnd* e = dialog->GetDlgItem(kCustomEdit)) e->EnableWindow(FALSE);
}

void CClsModemControls::OnCustom(CWnd* dialog) {
  dialog->CheckRadioButton(kDefault, kCustom, kCustom);
  if (CWnd* e = dialog->GetDlgItem(kCustomEdit)) e->EnableWindow(TRUE);
}

void CClsModemControls::OnPhoneChange(CWnd* dialog) {
  CEdit* edit = Edit(dialog, kPhone);
  if (edit == nullptr) return;
  const std::string text = edit->GetWindowTextString();
  const std::string dial = FilterDialCharacters(text);
  // Setting the text below can raise the change notification again; that second pass finds nothing
  // to drop and stops here.
  if (dial == text) return;
  // The caret goes to where the texts first differ: if the x is dropped from 12x34, that is
  // position 2, between 2 and 3.
  std::size_t caret = 0;
  while (caret < dial.size() && dial[caret] == text[caret]) ++caret;
  edit->SetWindowText(dial);
  edit->SetSel(static_cast<int>(caret), static_cast<int>(caret));
}

void CClsModemControls::Take(CWnd* dialog, SModemInfo& modem, bool page) {
  const bool custom = dialog->IsDlgButtonChecked(kCustom) != 0;
  std::string init;
  if (custom) {
    dialog->GetDlgItemText(kCustomEdit, init);
  } else if (page) {
    // Outside the page the string stays empty in this case, and CClsModemTest::Start fills in the
    // default itself.
    init = kDefaultModemInit;
  }
  SetField(modem.InitString, init);
  std::string phone;
  dialog->GetDlgItemText(kPhone, phone);
  SetField(modem.PhoneNumber, FilterDialCharacters(phone));
  CComboBox* dial = Combo(dialog, kDialType);
  // GetCurSel gives -1 without a selection, which must not reach the BYTE as 255.
  modem.DialType = static_cast<BYTE>(dial != nullptr && dial->GetCurSel() > 0 ? dial->GetCurSel() : 0);
  std::string comment;
  dialog->GetDlgItemText(kComment, comment);
  SetField(modem.Comment, comment);
  std::string port = ItemText(dialog, kPort);
  if (port.empty() && page) port = "COM3";
  SetField(modem.Port.PortName, port);
  const int rate = RateIndex(ItemText(dialog, kRate));
  modem.Port.BaudRate = static_cast<BYTE>(rate >= 0 ? rate : 17);
  // No control offers these four, so whatever the record held is replaced.
  modem.Port.Setting18 = 1;
  modem.Port.WordLength = 1;
  modem.Port.StopBits = 0;
  modem.Port.Parity = 0;
  CComboBox* flow = Combo(dialog, kFlow);
  modem.Port.FlowControl = static_cast<BYTE>(flow != nullptr && flow->GetCurSel() > 0 ? flow->GetCurSel() : 0);
}
