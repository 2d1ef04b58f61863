// The connect sequence of the logon and connect dialogs against a scripted link: the request
// built from a profile or the port settings, the refused start, and the checks of the answer.
#include <gtest/gtest.h>

#include <cstring>

#include "console/connect/ClsConnectSequence.h"
#include "tests/console/connect/ConnectFakes.h"

namespace {

// Only the fields that the tests look for are set. The rest stays at the defaults, which the tests
// rely on too: RS-232C baud rate setting 6, an empty modem initialisation string, and COM3 with
// index 17 for the modem.
SCommPortSettings Ports() {
  SCommPortSettings s = DefaultPortSettings();
  SetField(s.Rs232c.PortName, "COM2");
  SetField(s.Modem.PhoneNumber, "0-123");
  s.Modem.DialType = 1;
  return s;
}

// With type 1, model 0 and the default detail "3.000" the answer passes the sequence's checks. A
// case changes one of these to reach one particular check; "9.000", for example, counts as a newer
// data version.
SVersionInfo Version(int pbxType, int model, const char* detail = "3.000") {
  SVersionInfo v;
  v.PbxType = pbxType;
  v.VersionCode = model;
  v.VersionText = "VRLMD420V010";
  v.VersionDetail = detail;
  return v;
}

}  // namespace

// The second argument of the builders is not the ConnectKind they produce: 0 (RS-232C) gives kind
// 1, 1 (USB) gives kind 0, and 2 (modem) stays 2.
TEST(ClsConnectSequence, RequestFromPortsOrProfile) {
  SConnectInfo r = CClsConnectSequence::BuildFromPorts("1234567", 0, Ports());
  EXPECT_EQ(r.ConnectKind, 1);
  EXPECT_STREQ(r.PortName, "COM2");
  EXPECT_EQ(r.BaudRateIndex, 11);  // setting 6 is 9600
  EXPECT_EQ(r.Reserved, 1);
  EXPECT_EQ(r.DataBits, 1);
  EXPECT_EQ(std::memcmp(r.Password, "1234567", 8), 0);  // seven digits and the NUL
  EXPECT_EQ(r.ModemInitString[0], 0);

  // Pairs of RS-232C baud rate setting and expected index. No fixed offset fits them: 0 to 3 move
  // up by three, 4 and 5 by four, 6 by five, while 11 and 17 pass through unchanged.
  const int settings[][2] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 8}, {5, 9}, {6, 11}, {11, 11}, {17, 17}};
  for (const auto& s : settings) {
    SCommPortSettings p = Ports();
    p.Rs232c.BaudRate = static_cast<BYTE>(s[0]);
    EXPECT_EQ(CClsConnectSequence::BuildFromPorts("1", 0, p).BaudRateIndex, s[1]) << s[0];
  }

  r = CClsConnectSequence::BuildFromPorts("1234", 2, Ports());
  EXPECT_EQ(r.ConnectKind, 2);
  EXPECT_STREQ(r.ModemInitString, "AT&FS10=150");  // empty in the port settings: the default
  EXPECT_STREQ(r.PhoneNumber, "0-123");
  EXPECT_EQ(r.DialType, 1);
  EXPECT_STREQ(r.PortName, "COM3");
  EXPECT_EQ(r.BaudRateIndex, 17);  // the modem port's index, unmapped
  EXPECT_EQ(r.FlowControl, 1);

  // The profile gets the same settings as the port case above, so a different initialisation
  // string can only come from the builder.
  SProfileInfo profile;
  profile.Rs232c = Ports().Rs232c;
  profile.Modem = Ports().Modem;
  r = CClsConnectSequence::BuildFromProfile("1234", 2, profile);
  EXPECT_STREQ(r.ModemInitString, "");  // a profile's empty string stays empty

  r = CClsConnectSequence::BuildFromProfile("1234", 1, profile);
  SConnectInfo usb;
  // The comparison below covers the whole struct byte by byte, padding included, so the expected
  // value starts from zeroed memory. This also supplies the NUL after the four password digits.
  std::memset(static_cast<void*>(&usb), 0, sizeof(usb));
  std::memcpy(usb.Password, "1234", 4);
  EXPECT_EQ(std::memcmp(&r, &usb, sizeof(r)), 0);  // USB: the password and kind 0 only
}

// The link turns the request down at once, so Start itself reports the failure and no answer
// follows. The first four hex digits of the code are the link's result (0xCB gives 00CB); the last
// four differ between the dialogs.
TEST(ClsConnectSequence, ARefusedRequestIsToldWithTheDialogsCode) {
  FakeConnectHost host;
  host.link.acceptConnect = 0;
  host.link.connectResult = 0xCB;
  CClsConnectSequence logon(host, kLogonConnectTexts);
  EXPECT_EQ(logon.Start(7, CClsConnectSequence::BuildFromPorts("1234", 0, Ports())), CONNECT_FAILED);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "T13771");
  EXPECT_EQ(host.messages[0].code, "00CB3502");
  EXPECT_EQ(host.link.clears, 1);
  CClsConnectSequence connect(host, kLoginPbxConnectTexts);
  EXPECT_EQ(connect.Start(7, CClsConnectSequence::BuildFromPorts("1234", 1, Ports())), CONNECT_FAILED);
  EXPECT_EQ(host.messages[1].text, "T13770");
  EXPECT_EQ(host.messages[1].code, "00CB3401");
  // The third argument makes the start silent: the refusal is still returned, but the count stays
  // at the two messages told before.
  EXPECT_EQ(connect.Start(7, SConnectInfo{}, true), CONNECT_FAILED);
  EXPECT_EQ(host.messages.size(), 2u);
}

// Each row is one answer of the link and what must follow. Results 0, 1 and 2 are successes and
// lead to modes 5, 6 and 7. For a failed result the code starts with that result in hex, 175
// giving 00AF; a PBX rejected after a good result has 0121 there instead.
TEST(ClsConnectSequence, ChecksOfTheAnswer) {
  struct {
    const char* name;
    const SConnectTexts* texts;
    int result;
    SVersionInfo version;
    int installMode;
    int answer;  // to the model question
    int outcome;
    const char* text;  // of the last message, "" none
    const char* code;
    int mode;          // application mode afterwards
    int disconnects;
  } cases[] = {
      {"connected", &kLogonConnectTexts, 0, Version(1, 0), 0, 1, CONNECT_SUCCEEDED, "", "", 5, 0},
      {"kind 2 skips the version", &kLogonConnectTexts, 2, Version(1, 0, "9.000"), 0, 1,
       CONNECT_SUCCEEDED, "", "", 7, 0},
      {"install mode 3 skips it", &kLogonConnectTexts, 1, Version(1, 0, "9.000"), 3, 1,
       CONNECT_SUCCEEDED, "", "", 6, 0},
      {"other PBX kind", &kLogonConnectTexts, 0, Version(2, 0), 0, 1, CONNECT_REJECTED, "T11933",
       "01213508", 1, 1},
      {"other PBX kind, connect dialog", &kLoginPbxConnectTexts, 0, Version(0, 0), 0, 1,
       CONNECT_REJECTED, "T12060", "01213408", 2, 1},
      {"wake refused, no kind", &kLogonConnectTexts, 50, Version(0xFFFF, 0xFFFF), 0, 1,
       CONNECT_FAILED, "T13777", "00323504", 1, 0},
      {"F1", &kLoginPbxConnectTexts, 51, Version(0xFFFF, 0xFFFF), 0, 1, CONNECT_FAILED, "T13778",
       "00333404", 1, 0},
      {"password", &kLogonConnectTexts, 55, Version(1, 0xFFFF), 0, 1, CONNECT_PASSWORD, "T11929",
       "00373503", 1, 0},
      {"password, connect dialog", &kLoginPbxConnectTexts, 55, Version(1, 0xFFFF), 0, 1,
       CONNECT_PASSWORD, "T12056", "00373402", 1, 0},
      {"other result", &kLogonConnectTexts, 175, Version(1, 0xFFFF), 0, 1, CONNECT_FAILED,
       "T11928", "00AF3506", 1, 0},
      {"newer data version", &kLogonConnectTexts, 0, Version(1, 0, "9.000"), 0, 1,
       CONNECT_REJECTED, "T11933", "01213509", 1, 1},
      {"model of another group", &kLogonConnectTexts, 0, Version(1, 1), 0, 1, CONNECT_REJECTED,
       "T11933", "01213507", 1, 1},
      {"model of the group, Yes", &kLogonConnectTexts, 0, Version(1, 4), 0, 6, CONNECT_SUCCEEDED,
       "T11930\nT11931\nT11932", "", 5, 0},
      {"model of the group, No", &kLoginPbxConnectTexts, 0, Version(1, 4), 0, 7, CONNECT_REJECTED,
       "T12057\nT12058\nT12059", "", 2, 1},
  };
  for (const auto& c : cases) {
    // A fresh host for each row, since messages, mode and the disconnect count would otherwise
    // carry over from the row before.
    FakeConnectHost host;
    host.installMode = c.installMode;
    host.answer = c.answer;
    host.link.connectResult = c.result;
    host.link.version = c.version;
    CClsConnectSequence sequence(host, *c.texts);
    // The request is always a modem one, which is why a success below expects connection kind 3.
    ASSERT_EQ(sequence.Start(9, CClsConnectSequence::BuildFromPorts("1234", 2, Ports())),
              CONNECT_STARTED);
    EXPECT_EQ(sequence.OnAnswer(9), c.outcome) << c.name;
    EXPECT_EQ(host.mode, c.mode) << c.name;
    // Only a rejected PBX is disconnected, because there the link had already come up; after a
    // failed result or a wrong password there is nothing to close.
    EXPECT_EQ(host.link.disconnects, c.disconnects) << c.name;
    if (std::string(c.text).empty()) {
      EXPECT_TRUE(host.messages.empty()) << c.name;
    } else {
      // Stops the test here, as back() on an empty list is undefined.
      ASSERT_FALSE(host.messages.empty()) << c.name;
      EXPECT_EQ(host.messages.back().text, c.text) << c.name;
      EXPECT_EQ(host.messages.back().code, c.code) << c.name;
    }
    if (c.outcome == CONNECT_SUCCEEDED) {
      EXPECT_EQ(host.connectionKind, 3) << c.name;  // modem
      // The model kept is the one the PBX reported, also after a Yes to the model question: that
      // row expects 4.
      EXPECT_EQ(host.identity.GetModel(), c.version.VersionCode) << c.name;
      EXPECT_STREQ(host.identity.GetRomVersion(), "VRLMD420V010");
      EXPECT_EQ(host.identity.GetPbxType(), 1);
    } else if (c.outcome == CONNECT_REJECTED) {
      EXPECT_EQ(host.connectionKind, 0) << c.name;
    }
  }
}

// Result 55 gives CONNECT_PASSWORD and a message in the table above. In a silent reconnect it
// becomes a plain CONNECT_FAILED without a message, and the caller can still read the cause from
// GetResult.
TEST(ClsConnectSequence, ASilentReconnectTellsOnlyRefusals) {
  FakeConnectHost host;
  host.link.connectResult = 55;
  host.link.version = Version(1, 0xFFFF);
  CClsConnectSequence sequence(host, kLoginPbxConnectTexts);
  ASSERT_EQ(sequence.Start(9, host.GetConnectInfo(), true), CONNECT_STARTED);
  EXPECT_EQ(sequence.OnAnswer(9, true), CONNECT_FAILED);
  EXPECT_EQ(sequence.GetResult(), 55);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.connectionKind, 0);
  EXPECT_EQ(host.mode, 1);
  EXPECT_EQ(GetFactoryPassword(), "9046");
}
