// The part of the logon and connect dialogs that chooses the port and runs the connect.
#include "console/connect/DlgConnectBase.h"

#include "comm/ClsCommunication.h"
#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsConnectHost.h"
#include "console/connect/ClsConnectUi.h"
#include "console/connect/ClsOpenWindows.h"
#include "console/connect/DlgSetupModemInfo.h"
#include "console/connect/DlgSetupRs232cInfo.h"
#include "console/core/EditMask.h"

BEGIN_MESSAGE_MAP(CDlgConnectBase, CDialog)
  ON_BN_CLICKED(CDlgConnectBase::kUseProfile, &CDlgConnectBase::OnUseProfile)
  ON_CBN_SELCHANGE(CDlgConnectBase::kProfileList, &CDlgConnectBase::OnProfileChange)
  ON_EN_CHANGE(CDlgConnectBase::kPassword, &CDlgConnectBase::OnPasswordChange)
  ON_BN_CLICKED(CDlgConnectBase::kUsb, &CDlgConnectBase::OnUsbRadio)
  ON_BN_CLICKED(CDlgConnectBase::kRs232c, &CDlgConnectBase::OnPortRadio)
  ON_BN_CLICKED(CDlgConnectBase::kModem, &CDlgConnectBase::OnPortRadio)
  ON_BN_CLICKED(CDlgConnectBase::kSetup, &CDlgConnectBase::OnSetup)
  ON_MESSAGE(WM_COMM_CONNECT_ANSWER, &CDlgConnectBase::OnConnectAnswer)
  ON_MESSAGE(WM_ACTIVATE, &CDlgConnectBase::OnActivate)
END_MESSAGE_MAP()

// The host must be installed before a connection dialog is made.
CDlgConnectBase::CDlgConnectBase(UINT templateId, CWnd* parent, const SConnectTexts& texts, int setupKey)
    : CDialog(templateId, parent),
      m_host(CClsConnectHost::Get()),
      m_sequence(*CClsConnectHost::Get(), texts),
      m_setupKey(setupKey) {}

CDlgConnectBase::~CDlgConnectBase() = default;

int CDlgConnectBase::GetPortKind() const {
  switch (GetCheckedRadioButton(kRs232c, kModem)) {
    case kUsb: return 1;
    case kModem: return 2;
    default: return 0;
  }
}

bool CDlgConnectBase::PasswordLengthOk() const {
  const int length = GetDlgItem(kPassword) != nullptr ? GetDlgItem(kPassword)->GetWindowTextLength() : 0;
  return length >= 4 && length <= 7;
}

void CDlgConnectBase::UpdateOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(PasswordLengthOk() ? TRUE : FALSE);
}

void CDlgConnectBase::EnableStates() {
  const bool useProfile = IsDlgButtonChecked(kUseProfile) != 0;
  if (CWnd* list = GetDlgItem(kProfileList)) list->EnableWindow(useProfile ? TRUE : FALSE);
  if (CWnd* setup = GetDlgItem(kSetup)) setup->EnableWindow(!useProfile && GetPortKind() != 1 ? TRUE : FALSE);
  if (m_names.empty()) {
    if (CWnd* use = GetDlgItem(kUseProfile)) use->EnableWindow(FALSE);
    if (CWnd* list = GetDlgItem(kProfileList)) list->EnableWindow(FALSE);
  }
  UpdateOk();
}

bool CDlgConnectBase::LoadSelectedProfile() {
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kProfileList));
  if (list == nullptr || list->GetCurSel() < 0 || !m_profiles) return false;
  std::string name;
  list->GetLBText(list->GetCurSel(), name);
  return m_profiles->GetProfile(name, &m_profile) == 1;
}

void CDlgConnectBase::ShowProfile() {
  SetDlgItemText(kPassword, GetField(m_profile.Password).c_str());
  const int radio = m_profile.DefaultPort == 1 ? kUsb : m_profile.DefaultPort == 2 ? kModem : kRs232c;
  CheckRadioButton(kRs232c, kModem, radio);
}

BOOL CDlgConnectBase::InitConnectPart() {
  if (m_passwordEdit.m_hWnd == 0) m_passwordEdit.SubclassDlgItem(kPassword, this);
  m_passwordEdit.SetMask(CEditMask::kDigits);
  m_passwordEdit.LimitText(7);
  CheckRadioButton(kRs232c, kModem, kRs232c);
  CClsConnectUi::ApplyFont(this, m_font);
  m_lastChoice = CClsConnectFiles::ReadLastChoice(m_host->GetLastCommPath());
  m_ports = CClsConnectFiles::ReadPortSettings(m_host->GetCommPath());
  const std::string wanted = GetField(m_lastChoice.ProfileName);

  m_profiles = std::make_unique<CClsProfileManager>(m_host->GetProfilePath(),
      [this](UINT text, const std::string& code) { CClsConnectUi::Message(*m_host, 16, text, code); });
  m_profiles->GetNames(m_names);
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kProfileList));
  if (list != nullptr) {
    list->ResetContent();
    for (const std::string& name : m_names) list->AddString(name.c_str());
    list->SetCurSel(0);
  }
  if (m_names.empty() || m_lastChoice.UseProfile != 1) {
    static constexpr int kRadios[3] = {kRs232c, kUsb, kModem};
    if (m_lastChoice.PortKind >= 0 && m_lastChoice.PortKind <= 2) {
      CheckRadioButton(kRs232c, kModem, kRadios[m_lastChoice.PortKind]);
    }
  } else if (list != nullptr) {
    int found = -1;
    for (int i = 0; i < list->GetCount(); ++i) {
      std::string name;
      list->GetLBText(i, name);
      if (name == wanted) {
        found = i;
        break;
      }
    }
    list->SetCurSel(found >= 0 ? found : 0);
    if (!LoadSelectedProfile()) return FALSE;
    if (found >= 0) CheckDlgButton(kUseProfile, 1);
    ShowProfile();
  }
  EnableStates();
  return TRUE;
}

void CDlgConnectBase::OnUseProfile() {
  if (IsDlgButtonChecked(kUseProfile) != 0) {
    if (LoadSelectedProfile()) ShowProfile();
  } else {
    SetDlgItemText(kPassword, "");
    static constexpr int kRadios[3] = {kRs232c, kUsb, kModem};
    if (m_lastChoice.PortKind >= 0 && m_lastChoice.PortKind <= 2) {
      CheckRadioButton(kRs232c, kModem, kRadios[m_lastChoice.PortKind]);
    }
  }
  EnableStates();
}

void CDlgConnectBase::OnProfileChange() {
  if (LoadSelectedProfile()) ShowProfile();
  EnableStates();
}

void CDlgConnectBase::OnPasswordChange() { UpdateOk(); }

void CDlgConnectBase::OnUsbRadio() {
  if (CWnd* setup = GetDlgItem(kSetup)) setup->EnableWindow(FALSE);
}

void CDlgConnectBase::OnPortRadio() {
  if (CWnd* setup = GetDlgItem(kSetup)) setup->EnableWindow(IsDlgButtonChecked(kUseProfile) == 0 ? TRUE : FALSE);
}

void CDlgConnectBase::OnSetup() {
  const int kind = GetPortKind();
  if (kind == 0) {
    CDlgSetupRs232cInfo setup(this);
    setup.SetPortSettings(&m_ports);
    CClsConnectUi::CRegistration registered(m_setupKey, m_hWnd);
    CClsOpenWindows::CEntry listed(CClsOpenWindows::Connection(), &setup);
    setup.DoModal();
  } else if (kind == 2) {
    CDlgSetupModemInfo setup(this);
    setup.SetPortSettings(&m_ports);
    CClsConnectUi::CRegistration registered(m_setupKey, m_hWnd);
    CClsOpenWindows::CEntry listed(CClsOpenWindows::Connection(), &setup);
    setup.DoModal();
  }
}

void CDlgConnectBase::WriteLastChoice(int connectToPbx) {
  SLastConnectChoice choice;
  choice.ConnectToPbx = connectToPbx;
  choice.PortKind = GetPortKind();
  choice.UseProfile = IsDlgButtonChecked(kUseProfile) != 0 ? 1 : 0;
  auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kProfileList));
  if (list != nullptr && list->GetCurSel() >= 0) {
    std::string name;
    list->GetLBText(list->GetCurSel(), name);
    SetField(choice.ProfileName, name);
  }
  CClsConnectFiles::WriteLastChoice(m_host->GetLastCommPath(), choice);  // a failure is ignored
}

bool CDlgConnectBase::StartConnect() {
  std::string password;
  GetDlgItemText(kPassword, password);
  const bool useProfile = IsDlgButtonChecked(kUseProfile) != 0;
  if (useProfile) LoadSelectedProfile();
  m_request = useProfile ? CClsConnectSequence::BuildFromProfile(password, GetPortKind(), m_profile)
                         : CClsConnectSequence::BuildFromPorts(password, GetPortKind(), m_ports);
  BeginWaitCursor();
  SetCapture();
  m_requestRunning = true;
  EnableWindow(FALSE);
  if (m_sequence.Send(m_hWnd, m_request) == CONNECT_STARTED) return true;
  // Refused at once: the wait ends before the message, which the user could not answer under the
  // dialog's capture and wait cursor (the connect dialog's timer stops with the request flag).
  EndRequest();
  EnableWindow(TRUE);
  m_sequence.TellRefused();
  return false;
}

void CDlgConnectBase::EndRequest() {
  if (!m_requestRunning) return;
  m_requestRunning = false;
  EndWaitCursor();
  ReleaseCapture();
}

LRESULT CDlgConnectBase::OnConnectAnswer(WPARAM, LPARAM) {
  if (!m_requestRunning) return 0;
  EndRequest();
  EnableWindow(TRUE);
  // Its messages are up while it runs, and a refusal hangs up after them: an OK that reaches the
  // dialog meanwhile (a second Enter as the message closes) starts nothing the hang-up would end.
  m_answering = true;
  const int outcome = m_sequence.OnAnswer(m_hWnd);
  m_answering = false;
  if (outcome == CONNECT_PASSWORD) {
    if (CWnd* edit = GetDlgItem(kPassword)) {
      edit->SetFocus();
      if (auto* e = dynamic_cast<CEdit*>(edit)) e->SetSel(0, -1);
    }
  }
  OnConnectOutcome(outcome);
  return 0;
}

LRESULT CDlgConnectBase::OnActivate(WPARAM wParam, LPARAM) {
  if (m_requestRunning && LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE) {
    CClsConnectUi::RetakeWaitState(this);
  }
  return Default();
}

void CDlgConnectBase::OnCancel() {
  CClsOpenWindows& open = CClsOpenWindows::Connection();
  if (open.Count() > 0) {
    open.CloseLast();
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  CDialog::OnCancel();
}

BOOL CDlgConnectBase::PreTranslateMessage(MSG* msg) {
  // Enter or Escape must not end the dialog under a running request.
  if (m_requestRunning && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
