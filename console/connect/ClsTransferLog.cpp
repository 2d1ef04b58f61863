// The show- and edit-command logs.
#include "console/connect/ClsTransferLog.h"

#include "comm/ClsLineMask.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/TextFormat.h"
#include "platform/base/Clock.h"

std::string CClsTransferLog::DateLine() {
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  SYSTEMTIME t;
  GetLocalTime(&t);
  return FormatText("%d/%02d/%02d %s  %02d:%02d:%02d.%03d", static_cast<int>(t.wYear),
                    static_cast<int>(t.wMonth), static_cast<int>(t.wDay),
                    std::string(kDays[t.wDayOfWeek % 7]), static_cast<int>(t.wHour),
                    static_cast<int>(t.wMinute), static_cast<int>(t.wSecond),
                    static_cast<int>(t.wMilliseconds));
}

int CClsTransferLog::IsPasswordItem(DWORD id) {
  const bool authorisation = id >= 0x1000017Du && id <= 0x10000180u;  // ARS route plans 1 to 4
  return id == 0x10000002u || id == 0x10030012u || id == 0x10040006u || authorisation ? 1 : 0;
}

std::string CClsTransferLog::MaskLine(std::string_view line) {
  // The communication library's rule, so that this log and the communication log hide the
  // same lines.
  return CClsLineMask::MaskLine(line);
}

void CClsTransferLog::Append(const std::string& path, const std::string& dateLine,
                             const std::vector<std::string>& lines) {
  if (path.empty()) return;
  CClsFileAccess file;
  file.SetPrivate(true);
  if (file.Open(path, kFileAppendText, 0) != kFileOk &&
      file.Open(path, kFileCreateText, 0) != kFileOk) {
    return;
  }
  std::string entry = dateLine + "\n";
  for (const std::string& line : lines) {
    std::string text = MaskLine(line);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    entry += text + "\n";
  }
  file.WriteString(entry);
  file.Close();
}
