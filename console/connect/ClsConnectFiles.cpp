// The last connection choices and the port settings files.
#include "console/connect/ClsConnectFiles.h"

#include "console/core/ClsFileAccess.h"

namespace {

template <typename T>
bool ReadRecord(const std::string& path, T& record) {
  CClsFileAccess file;
  if (path.empty() || file.Open(path, kFileReadBinary, 0) != kFileOk) return false;
  T read;
  UINT count = 0;
  const int r = file.Read(&read, sizeof(T), count);
  file.Close();
  if (r != kFileOk || count != sizeof(T)) return false;
  record = read;
  return true;
}

template <typename T>
int WriteRecord(const std::string& path, const T& record) {
  CClsFileAccess file;
  if (path.empty() || file.Open(path, kFileCreateBinary, 0) != kFileOk) return 0;
  const int w = file.Write(&record, sizeof(T));
  const int c = file.Close();
  return w == kFileOk && c == kFileOk ? 1 : 0;
}

// A text field read from a file may lack its NUL: cut it to its width less one.
template <std::size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

void Sanitize(SModemInfo& modem) {
  Terminate(modem.InitString);
  Terminate(modem.Comment);
  Terminate(modem.Port.PortName);
  SetField(modem.PhoneNumber, FilterDialCharacters(GetField(modem.PhoneNumber)));
}

}  // namespace

SLastConnectChoice CClsConnectFiles::ReadLastChoice(const std::string& path) {
  SLastConnectChoice choice;
  if (!ReadRecord(path, choice)) return SLastConnectChoice{};
  Terminate(choice.ProfileName);
  return choice;
}

int CClsConnectFiles::WriteLastChoice(const std::string& path, const SLastConnectChoice& choice) {
  return WriteRecord(path, choice);
}

SCommPortSettings CClsConnectFiles::ReadPortSettings(const std::string& path) {
  SCommPortSettings settings;
  if (!ReadRecord(path, settings)) return DefaultPortSettings();
  Terminate(settings.Rs232c.PortName);
  Sanitize(settings.Modem);
  return settings;
}

int CClsConnectFiles::WritePortSettings(const std::string& path, const SCommPortSettings& settings) {
  return WriteRecord(path, settings);
}
