// The connect sequence shared by the logon and the connect dialogs.
#include "console/connect/ClsConnectSequence.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "console/connect/ClsCommLink.h"
#include "console/connect/ClsConnectHost.h"
#include "console/core/ClsDataVersion.h"
#include "console/core/ClsPbxIdentity.h"
#include "console/core/ClsRegistry.h"
#include "console/core/ClsTextTable.h"
#include "console/core/CsvString.h"

const SConnectTexts kLogonConnectTexts = {
    TextNo(13770), TextNo(13771), "00%02X3502", TextNo(13777), "00%02X3504",
    TextNo(13778), "00%02X3505",  TextNo(11929), "00%02X3503", TextNo(11928), "00%02X3506",
    TextNo(11933), "01213507",    "01213508",    "01213509",   TextNo(11930), TextNo(11932), 1};
const SConnectTexts kLoginPbxConnectTexts = {
    TextNo(13770), TextNo(13771), "00%02X3401", TextNo(13777), "00%02X3403",
    TextNo(13778), "00%02X3404",  TextNo(12056), "00%02X3402", TextNo(12055), "00%02X3405",
    TextNo(12060), "01213407",    "01213408",    "01213409",   TextNo(12057), TextNo(12059), 2};

namespace {

std::string CodeOf(const char* format, int result) {
  char code[16] = {};
  std::snprintf(code, sizeof(code), format, static_cast<unsigned>(result) & 0xFFu);
  return code;
}

// 0 (USB) gives 2, 1 (RS-232C) 1, 2 (modem) 3.
int ConnectionKindOf(BYTE connectKind) {
  switch (connectKind) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    default: return 0;
  }
}

template <std::size_t N>
void CopyField(char (&to)[N], const char* from, std::size_t fromWidth) {
  SetField(to, std::string(from, strnlen(from, fromWidth)));
}

}  // namespace

std::string GetFactoryPassword() {
  CClsRegistry registry;
  std::string value;
  if (registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) == 0) {
    registry.GetString("FactoryPassword", value);
    registry.Close();
  }
  bool digits = value.size() == 4;
  for (char c : value) digits = digits && std::isdigit(static_cast<unsigned char>(c)) != 0;
  return digits ? value : std::string(kDefaultFactoryPassword);
}

CClsConnectSequence::CClsConnectSequence(CClsConnectHost& host, const SConnectTexts& texts)
    : m_host(host), m_texts(texts) {}

bool CClsConnectSequence::IsPbxTypeAccepted(int installed, int found) {
  if (installed == 1) return found == 1;
  if (installed == 2) return found == 2;
  return found == 0;
}

void CClsConnectSequence::FillRs232c(SConnectInfo& info, const SRs232cInfo& port) {
  static constexpr BYTE kRateOfSetting[7] = {3, 4, 5, 6, 8, 9, 11};
  CopyField(info.PortName, port.PortName, sizeof(port.PortName));
  info.BaudRateIndex = port.BaudRate <= 6 ? kRateOfSetting[port.BaudRate] : port.BaudRate;
  info.Reserved = port.Setting18;
  info.Parity = port.Parity;
  info.DataBits = port.WordLength;
  info.FlowControl = port.FlowControl;
  info.StopBits = port.StopBits;
}

void CClsConnectSequence::FillModem(SConnectInfo& info, const SModemInfo& modem, bool defaultInit) {
  std::string init = GetField(modem.InitString);
  if (init.empty() && defaultInit) init = kDefaultModemInit;
  SetField(info.ModemInitString, init);
  SetField(info.PhoneNumber, FilterDialCharacters(GetField(modem.PhoneNumber)));
  info.DialType = modem.DialType;
  CopyField(info.PortName, modem.Port.PortName, sizeof(modem.Port.PortName));
  info.BaudRateIndex = modem.Port.BaudRate;  // already an index of the library's table
  info.Reserved = modem.Port.Setting18;
  info.Parity = modem.Port.Parity;
  info.DataBits = modem.Port.WordLength;
  info.FlowControl = modem.Port.FlowControl;
  info.StopBits = modem.Port.StopBits;
}

namespace {

SConnectInfo BuildRequest(const std::string& password, int portKind, const SRs232cInfo& rs232c,
                          const SModemInfo& modem, bool defaultInit) {
  SConnectInfo info;
  std::memset(static_cast<void*>(&info), 0, sizeof(info));  // all 187 bytes zero
  SetField(info.Password, password);
  if (portKind == 0) {
    info.ConnectKind = 1;
    CClsConnectSequence::FillRs232c(info, rs232c);
  } else if (portKind == 2) {
    info.ConnectKind = 2;
    CClsConnectSequence::FillModem(info, modem, defaultInit);
  } else {
    info.ConnectKind = 0;
  }
  return info;
}

}  // namespace

SConnectInfo CClsConnectSequence::BuildFromProfile(const std::string& password, int portKind,
                                                   const SProfileInfo& profile) {
  return BuildRequest(password, portKind, profile.Rs232c, profile.Modem, false);
}

SConnectInfo CClsConnectSequence::BuildFromPorts(const std::string& password, int portKind,
                                                 const SCommPortSettings& ports) {
  return BuildRequest(password, portKind, ports.Rs232c, ports.Modem, true);
}

void CClsConnectSequence::Tell(UINT text, const std::string& code) {
  SStoreMessage message;
  message.icon = 16;
  message.text = m_host.GetText(text);
  message.code = code;
  m_host.ShowMessage(message);
}

void CClsConnectSequence::Disconnect(HWND wnd) {
  m_host.GetLink().DemandDisConnect(wnd, 1);
  m_host.SetConnectionKind(0);
  m_host.SetMode(m_texts.fallbackMode);
}

int CClsConnectSequence::Start(HWND wnd, const SConnectInfo& info, bool quiet) {
  const int started = Send(wnd, info);
  if (started != CONNECT_STARTED && !quiet) TellRefused();
  return started;
}

int CClsConnectSequence::Send(HWND wnd, const SConnectInfo& info) {
  m_request = info;
  m_result = -1;
  m_version = SVersionInfo{};
  CClsCommLink& link = m_host.GetLink();
  if (link.DemandConnect(wnd, m_request, 0) != 0) return CONNECT_STARTED;
  link.CommWinHandleClear();
  link.AnswerConnect(m_result, m_version);
  return CONNECT_FAILED;
}

void CClsConnectSequence::TellRefused() {
  Tell(m_request.ConnectKind == 0 ? m_texts.refusedUsb : m_texts.refusedPort, CodeOf(m_texts.refusedCode, m_result));
}

int CClsConnectSequence::OnAnswer(HWND wnd, bool quiet) {
  CClsCommLink& link = m_host.GetLink();
  link.CommWinHandleClear();
  m_result = -1;
  m_version = SVersionInfo{};
  link.AnswerConnect(m_result, m_version);

  // 1. The PBX kind (not reported when no wake answer came).
  if (m_version.PbxType != 0xFFFF && !IsPbxTypeAccepted(m_host.GetPbxType(), m_version.PbxType)) {
    Tell(m_texts.refusal, m_texts.typeCode);
    Disconnect(wnd);
    return CONNECT_REJECTED;
  }
  // 2. The result: no connection stands after a failed one.
  if (!IsConnectSuccess(m_result)) {
    if (quiet) {
      m_host.SetConnectionKind(0);
      return CONNECT_FAILED;
    }
    if (m_result == COMM_ERR_WAKE_F0) {
      Tell(m_texts.result50, CodeOf(m_texts.result50Code, m_result));
    } else if (m_result == COMM_ERR_WAKE_F1) {
      Tell(m_texts.result51, CodeOf(m_texts.result51Code, m_result));
    } else if (m_result == COMM_ERR_PASSWORD) {
      Tell(m_texts.password, CodeOf(m_texts.passwordCode, m_result));
      return CONNECT_PASSWORD;
    } else {
      Tell(m_texts.otherResult, CodeOf(m_texts.otherResultCode, m_result));
    }
    return CONNECT_FAILED;
  }
  // 3. The data version.
  if (m_host.GetInstallMode() != 3 && m_result != COMM_CONNECT_STATUS_10) {
    const int check = m_host.GetDataVersion().Check(CClsDataVersion::kPbxConnected,
                                                    m_version.VersionDetail);
    if (check != 0 && check != 1) {
      Tell(m_texts.refusal, m_texts.versionCode);
      Disconnect(wnd);
      return CONNECT_REJECTED;
    }
  }
  // 4. The model.
  const int model = CompareModelGroups(m_host.GetModel(), m_version.VersionCode);
  if (model == 1) {
    SStoreMessage question;
    question.icon = 48;
    question.buttons = 4;
    question.defaultButton = 1;
    for (UINT n = m_texts.questionFirst; n <= m_texts.questionLast; ++n) {
      if (!question.text.empty()) question.text += "\n";
      question.text += m_host.GetText(n);
    }
    if (m_host.ShowMessage(question) != kStoreIdYes) {
      Disconnect(wnd);
      return CONNECT_REJECTED;
    }
  } else if (model != 0) {
    Tell(m_texts.refusal, m_texts.modelCode);
    Disconnect(wnd);
    return CONNECT_REJECTED;
  }
  // 5. Connected.
  CClsPbxIdentity& identity = m_host.GetPbxIdentity();
  identity.SetRomVersion(m_version.VersionText);
  identity.SetFirmwareVersion(m_version.VersionDetail);
  identity.SetModel(m_version.VersionCode);
  identity.SetPbxType(m_version.PbxType);
  m_host.SetConnectionKind(ConnectionKindOf(m_request.ConnectKind));
  // The record of this connection is the last one before the mode changes: entering mode 6
  // runs Quick Setup, and modes 5 to 7 may resume a software install; their reconnects after the
  // PBX's restart connect with it. A silent reconnect keeps the record it was given.
  if (!quiet) m_host.SetConnectInfo(m_request);
  m_host.SetMode(5 + m_result);
  return CONNECT_SUCCEEDED;
}
