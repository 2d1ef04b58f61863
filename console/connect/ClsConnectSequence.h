// The connect sequence that the logon dialog and the connect dialog share: the connect request
// filled from a profile or from the port settings, its start, and the fixed checks of the
// answer (PBX kind, result, data version, model) with each dialog's texts and codes. One object
// per dialog; the dialog forwards WM_COMM_CONNECT_ANSWER to OnAnswer.
#pragma once

#include <string>

#include "comm/CommTypes.h"
#include "console/connect/ConnectRecords.h"
#include "platform/base/Types.h"

class CClsConnectHost;

// The factory system password of a silent reconnect after a software install: the machine-wide
// setting `FactoryPassword` (four digits) under the program key, else this default.
inline constexpr const char* kDefaultFactoryPassword = "9046";
std::string GetFactoryPassword();

// The texts and codes of one dialog.
struct SConnectTexts {
  UINT refusedUsb, refusedPort;   // request refused at once
  const char* refusedCode;
  UINT result50; const char* result50Code;
  UINT result51; const char* result51Code;
  UINT password; const char* passwordCode;
  UINT otherResult; const char* otherResultCode;
  UINT refusal;
  const char* modelCode; const char* typeCode; const char* versionCode;
  UINT questionFirst, questionLast;
  int fallbackMode;
};
extern const SConnectTexts kLogonConnectTexts;    // the logon dialog
extern const SConnectTexts kLoginPbxConnectTexts;  // the connect and disconnect dialog

// Outcomes of Start and OnAnswer.
enum EConnectOutcome : int {
  CONNECT_STARTED = 0,    // request under way: wait for WM_COMM_CONNECT_ANSWER
  CONNECT_SUCCEEDED,      // identity, connection kind and mode (5 + result) set
  CONNECT_FAILED,         // told; no connection stands; the dialog stays for another attempt
  CONNECT_PASSWORD,       // the PBX refused the password (told): let the user type it again
  CONNECT_REJECTED        // told (or No to the model question); disconnected, fallback mode set
};

class CClsConnectSequence {
 public:
  CClsConnectSequence(CClsConnectHost& host, const SConnectTexts& texts);

  // The request from the selected profile's or the port settings' records; portKind is the
  // radio (0 RS-232C, 1 USB, 2 modem). The password is the edit's text (at most 7 bytes).
  static SConnectInfo BuildFromProfile(const std::string& password, int portKind,
                                       const SProfileInfo& profile);
  static SConnectInfo BuildFromPorts(const std::string& password, int portKind,
                                     const SCommPortSettings& ports);
  // The modem part of a request; defaultInit: an empty initialisation string becomes the default.
  static void FillModem(SConnectInfo& info, const SModemInfo& modem, bool defaultInit);
  static void FillRs232c(SConnectInfo& info, const SRs232cInfo& port);
  // The strict PBX-kind rule: installed kind 1 needs 1, 2 needs 2, any other needs 0.
  static bool IsPbxTypeAccepted(int installed, int found);

  // Sends DemandConnect(wnd, info, 0). CONNECT_STARTED, or CONNECT_FAILED after the refusal
  // message (not shown when quiet).
  int Start(HWND wnd, const SConnectInfo& info, bool quiet = false);
  // Start in two halves, for a dialog that waits on its request: Send tells nothing, and the
  // dialog ends its wait (cursor, capture, its own timer) before TellRefused shows the message
  // of a request refused at once, so that the user can answer it.
  int Send(HWND wnd, const SConnectInfo& info);
  void TellRefused();
  // The checks of a completed connection. quiet: a silent reconnect (a result outside 0..2
  // shows nothing and only clears the connection kind; refusals and the question still show).
  int OnAnswer(HWND wnd, bool quiet = false);

  int GetResult() const { return m_result; }
  const SVersionInfo& GetVersion() const { return m_version; }
  const SConnectInfo& GetRequest() const { return m_request; }

 private:
  void Tell(UINT text, const std::string& code);
  void Disconnect(HWND wnd);

  CClsConnectHost& m_host;
  const SConnectTexts& m_texts;
  SConnectInfo m_request{};
  SVersionInfo m_version{};
  int m_result = -1;
};
