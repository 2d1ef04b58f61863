// Records and result codes of the communication library's interface (included by
// ClsCommunication.h): the connect request, the version answer and the result numbers.
#pragma once

#include "platform/base/Types.h"

#include <string>

// The connect request's record: 187 bytes without padding, passed by value.
struct SConnectInfo {
  char Password[8] = {};           // NUL-terminated within the 8 bytes (at most 7 characters)
  BYTE ConnectKind = 1;            // 0 USB, 1 RS-232C, 2 modem
  char ModemInitString[129] = {};  // modem initialisation command, NUL-terminated
  char PhoneNumber[31] = {};       // telephone number to dial, NUL-terminated
  BYTE DialType = 0;               // 0 tone, 1 pulse, other: no type letter
  char PortName[11] = {};          // serial port name such as "COM1"
  BYTE BaudRateIndex = 11;         // 0 to 18 into the baud-rate list (11 is 9600)
  BYTE Reserved = 0;
  BYTE Parity = 0;                 // 1 odd, 2 even, 3 mark, 4 space, other none
  BYTE DataBits = 1;               // nonzero 8, 0 seven
  BYTE FlowControl = 0;            // 1 hardware handshake (CTS/RTS)
  BYTE StopBits = 0;               // 0 one, 1 two, 2 one and a half
};
static_assert(sizeof(SConnectInfo) == 187, "SConnectInfo is 187 bytes without padding");

// The version answer's record.
struct SVersionInfo {
  INT PbxType = 0xFFFF;       // byte 4 of the wake answer; 0xFFFF until one was accepted
  INT VersionCode = 0xFFFF;   // byte 4 of the version answer; 0xFFFF until one was accepted
  std::string VersionText;    // 12 characters
  std::string VersionDetail;  // at most 12 characters (or the boot-program text)
};

// Result codes 0 to 224. 0, 1 and 2 are the three success kinds of a connect; the others are
// errors in blocks by request step (see the library's documentation); the names below are the
// ones callers test for.
constexpr int COMM_RESULT_OK = 0;
constexpr int COMM_RESULT_STOPPED = 1;               // show or trace stopped by the caller
// A connect's successes by the status of the PBX's version answer: 0x00, 0x01 and 0x10. The
// last one is a PBX whose data version is not checked.
constexpr int COMM_CONNECT_STATUS_00 = 0;
constexpr int COMM_CONNECT_STATUS_01 = 1;
constexpr int COMM_CONNECT_STATUS_10 = 2;
constexpr bool IsConnectSuccess(int result) { return result >= COMM_CONNECT_STATUS_00 && result <= COMM_CONNECT_STATUS_10; }
constexpr int COMM_ERR_WAKE_F0 = 50;                 // the PBX refused the wake frame: status 0xF0
constexpr int COMM_ERR_WAKE_F1 = 51;                 // the same with status 0xF1
constexpr int COMM_ERR_PASSWORD = 55;
constexpr int COMM_ERR_COMMUNICATION = 175;          // general communication failure
constexpr int COMM_ERR_USB_FIRST = 176;              // USB access library errors 1 to 15
constexpr int COMM_ERR_USB_LIBRARY = 199;            // USB access library could not be loaded
constexpr int COMM_ERR_USB_FUNCTION = 200;           // one of its functions is missing
constexpr int COMM_ERR_USB_NO_PBX = 203;             // no PBX found, or the open failed
constexpr int COMM_ERR_PORT_IN_USE = 202;
constexpr int COMM_ERR_PORT_OPEN = 203;
constexpr int COMM_ERR_LINE = 204;                   // no DSR, NO CARRIER or ERROR
constexpr int COMM_ERR_PORT_SETTINGS = 205;          // also a baud-rate index outside 0 to 18
constexpr int COMM_ERR_PORT_BUFFERS = 206;
constexpr int COMM_ERR_PORT_THREADS = 207;
constexpr int COMM_ERR_NO_INIT_STRING = 215;
constexpr int COMM_ERR_NO_PHONE_NUMBER = 216;
constexpr int COMM_RESULT_LAST = 224;
