// The stored records of the connection side: the serial and modem settings, a communication
// profile (the whole 508 bytes of a profile file), the port settings file (452 bytes) and the
// last connection choices file (36 bytes). Raw little-endian layouts, no padding, zero-filled.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

#pragma pack(push, 1)

// One serial port's settings, 38 bytes; each setting is one byte after three reserved ones.
struct SRs232cInfo {
  char PortName[11] = {'C', 'O', 'M', '1'};
  BYTE Reserved1[3] = {};
  BYTE BaudRate = 0;     // RS-232C part: 11 (9600) or a legacy setting 0..6; modem port: 0..18
  BYTE Reserved2[3] = {};
  BYTE Setting18 = 0;    // written as 1; passed on unread (byte 182 of the connect request)
  BYTE Reserved3[3] = {};
  BYTE WordLength = 0;   // 1 = 8 data bits
  BYTE Reserved4[3] = {};
  BYTE StopBits = 0;     // 0 = one stop bit
  BYTE Reserved5[3] = {};
  BYTE Parity = 0;       // 0 none; 1..4 the library's parity codes
  BYTE Reserved6[3] = {};
  BYTE FlowControl = 0;  // 0 none, 1 CTS/RTS
  BYTE Reserved7[3] = {};
};
static_assert(sizeof(SRs232cInfo) == 38);

// The modem settings, 414 bytes.
struct SModemInfo {
  char InitString[129] = {};   // empty: the default initialisation (see kDefaultModemInit)
  BYTE Reserved1[2] = {};
  char PhoneNumber[31] = {};   // dial characters only (IsDialCharacter)
  BYTE Reserved2[2] = {};
  char Comment[201] = {};
  BYTE Reserved3[2] = {};
  BYTE DialType = 0;           // 0 tone, 1 pulse, 2 dial without the number
  BYTE Reserved4[3] = {};
  SRs232cInfo Port;            // the modem's own serial port
  BYTE Reserved5[5] = {};
};
static_assert(sizeof(SModemInfo) == 414);

// One communication profile: the whole content of a profile file, 508 bytes. In the file the
// password holds its scrambled form, in memory the plain form.
struct SProfileInfo {
  char Name[21] = {};
  BYTE Reserved1 = 0;
  char Password[29] = {};
  BYTE Reserved2 = 0;
  BYTE DefaultPort = 0;  // 0 RS-232C, 1 USB, 2 modem
  BYTE Reserved3[3] = {};
  SRs232cInfo Rs232c;
  SModemInfo Modem;
};
static_assert(sizeof(SProfileInfo) == 508);

// The port settings file: the RS-232C part then the modem part, 452 bytes.
struct SCommPortSettings {
  SRs232cInfo Rs232c;
  SModemInfo Modem;
};
static_assert(sizeof(SCommPortSettings) == 452);

// The last connection choices file, 36 bytes.
struct SLastConnectChoice {
  INT ConnectToPbx = 0;
  INT PortKind = 0;      // 0 RS-232C, 1 USB, 2 modem
  INT UseProfile = 0;
  char ProfileName[21] = {};
  BYTE Reserved[3] = {};
};
static_assert(sizeof(SLastConnectChoice) == 36);

#pragma pack(pop)

// The modem initialisation sent when the user chose the default one.
inline constexpr const char* kDefaultModemInit = "AT&FS10=150";
// The 19 baud rates of the library's table; the modem port's BaudRate indexes it.
inline constexpr int kBaudRates[19] = {75,    110,   135,   150,   300,   600,    1200,
                                       1800,  2400,  4800,  7200,  9600,  14400,  19200,
                                       38400, 56000, 57600, 115200, 128000};
// The eight rates the modem editors offer, as indexes of kBaudRates.
inline constexpr int kModemRateIndexes[8] = {6, 8, 9, 11, 13, 14, 16, 17};

// Copies at most width-1 bytes of text into a fixed field and NUL-fills the rest.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}
// The text of a fixed field (up to its first NUL or its width).
template <std::size_t N>
std::string GetField(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// A telephone number's characters: digits, "-", ",", blank, "#" and "*".
bool IsDialCharacter(char c);
// The text with every character that is not a dial character removed.
std::string FilterDialCharacters(std::string_view text);
// The RS-232C setup records as the console's defaults give them when no file holds them.
SCommPortSettings DefaultPortSettings();
// The modem editors' defaults of the modem's port: "COM3", 115200, flow control on.
SRs232cInfo DefaultModemPort();
