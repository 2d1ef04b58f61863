// Helpers of the connection records: dial characters and the port defaults.
#include "console/connect/ConnectRecords.h"

bool IsDialCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == ',' || c == ' ' || c == '#' || c == '*';
}

std::string FilterDialCharacters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (IsDialCharacter(c)) out.push_back(c);
  }
  return out;
}

SRs232cInfo DefaultModemPort() {
  SRs232cInfo port;
  SetField(port.PortName, "COM3");
  port.BaudRate = 17;
  port.Setting18 = 1;
  port.WordLength = 1;
  port.FlowControl = 1;
  return port;
}

SCommPortSettings DefaultPortSettings() {
  SCommPortSettings s;
  SetField(s.Rs232c.PortName, "COM1");
  s.Rs232c.BaudRate = 6;
  s.Rs232c.Setting18 = 1;
  s.Rs232c.WordLength = 1;
  s.Modem.Port = DefaultModemPort();
  return s;
}
