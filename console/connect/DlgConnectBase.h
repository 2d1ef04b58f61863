// What the logon dialog and the connect dialog share on screen: the profile choice, the system
// password, the port radios and their setup dialogs, and the connect request run through one
// CClsConnectSequence. The two dialogs derive from it and add their own texts and endings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/connect/ClsConnectSequence.h"
#include "console/connect/ClsProfileManager.h"
#include "console/connect/ConnectRecords.h"
#include "console/core/ui/EditCtrlEx.h"
#include "platform/ui/Dialog.h"

class CClsConnectHost;

class CDlgConnectBase : public CDialog {
 public:
  static constexpr int kUseProfile = 1067, kProfileList = 1069, kPasswordLabel = 1070,
                       kPassword = 1071, kRs232c = 1072, kUsb = 1073, kModem = 1074, kSetup = 1075;

  CDlgConnectBase(UINT templateId, CWnd* parent, const SConnectTexts& texts, int setupKey);
  ~CDlgConnectBase() override;

  bool IsRequestRunning() const { return m_requestRunning; }
  const SConnectInfo& GetRequest() const { return m_request; }
  // The port radio: 0 RS-232C, 1 USB, 2 modem.
  int GetPortKind() const;

  BOOL PreTranslateMessage(MSG* msg) override;
  // Cancelled from outside (the console ending its dialogs after a communication failure) while
  // a setup dialog or a message of it is open: those close first, one per posted cancel, the
  // innermost first; then the dialog itself.
  void OnCancel() override;
  // The system password edit: a masked edit of digits (typed or pasted, the others are dropped).
  CEditCtrlEx& PasswordEdit() { return m_passwordEdit; }

 protected:
  // Opening of the connection part (steps shared by both dialogs); FALSE when the last
  // profile could not be loaded.
  BOOL InitConnectPart();
  void EnableStates();
  virtual void UpdateOk();
  bool PasswordLengthOk() const;
  bool LoadSelectedProfile();
  void ShowProfile();
  void WriteLastChoice(int connectToPbx);
  // Builds and sends the request; false when it was refused at once (told already).
  bool StartConnect();
  // The answer's checks done; the outcome (EConnectOutcome) for the dialog's ending.
  virtual void OnConnectOutcome(int outcome) = 0;

  void OnUseProfile();
  void OnProfileChange();
  void OnPasswordChange();
  void OnUsbRadio();
  void OnPortRadio();
  void OnSetup();
  LRESULT OnConnectAnswer(WPARAM wParam, LPARAM lParam);
  // Activated while a request runs: the capture and the wait cursor come back.
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  void EndRequest();
  DECLARE_MESSAGE_MAP()

 protected:
  CClsConnectHost* m_host;
  CClsConnectSequence m_sequence;
  int m_setupKey;
  std::unique_ptr<CClsProfileManager> m_profiles;
  std::vector<std::string> m_names;
  SLastConnectChoice m_lastChoice;
  SCommPortSettings m_ports;
  SProfileInfo m_profile;
  SConnectInfo m_request{};
  bool m_requestRunning = false;
  bool m_answering = false;  // the last connect's answer is being handled
  CEditCtrlEx m_passwordEdit;
  std::unique_ptr<CFont> m_font;
};
