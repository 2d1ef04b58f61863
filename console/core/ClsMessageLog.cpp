// Coded-message texts, the message log and the box's layout rules.
#include "console/core/ClsMessageLog.h"

#include <algorithm>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsFileAccess.h"
#include "console/core/TextFormat.h"
#include "platform/base/Clock.h"
#include "platform/file/File.h"

namespace {
constexpr int kLineWidth = 290;
constexpr int kLineHeight = 21;
constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
}  // namespace

std::string CClsMessageLog::FormatCodedText(const std::string& text, const std::string& code) {
  return FormatText("%s\n\n(%sH)", text, code);
}

std::string CClsMessageLog::FormatLogLine(const SYSTEMTIME& t, const std::string& code) {
  const char* day = t.wDayOfWeek < 7 ? kDayNames[t.wDayOfWeek] : "???";
  return FormatText("%d/%02d/%02d %s  %02d:%02d:%02d.%03d  Code = %s", t.wYear, t.wMonth, t.wDay, day, t.wHour,
                    t.wMinute, t.wSecond, t.wMilliseconds, code);
}

std::string CClsMessageLog::LogPath() {
  std::string folder;
  if (CClsAppServices* app = CClsAppServices::Get()) folder = app->GetCommLogPath();
  return ToLocalPath(folder) + "/MsgDlgCode.log";
}

int CClsMessageLog::Append(const std::string& code) {
  const std::string path = LogPath();
  CClsFileAccess file;
  int r = file.Open(path, kFileAppendText, 0);
  // On this path the new log is written to a temporary file and appears under its name only when
  // Close commits it, which is why the result of Close counts too.
  if (r != kFileOk) r = file.Open(path, kFileCreateText, 0);
  if (r != kFileOk) return r;
  SYSTEMTIME now;
  GetLocalTime(&now);
  r = file.WriteString(FormatLogLine(now, code) + "\n");
  const int closed = file.Close();
  // The first error wins: a failed write is reported before a failed close.
  return r != kFileOk ? r : closed;
}

// For "A\n\nB" with widths 300 and 10, the first part takes 2 lines, the empty one 1 and the last
// 1, so 4 in all. A width of exactly 290 counts 1 before a line feed but 2 in the last part.
int CClsMessageLog::CountLines(std::string_view text, const std::function<int(std::string_view)>& width) {
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    const std::string_view part = text.substr(start, lf == std::string_view::npos ? text.size() - start : lf - start);
    const int w = part.empty() ? 0 : std::max(0, width(part));
    if (lf == std::string_view::npos) {
      if (!part.empty()) lines += w / kLineWidth + 1;
      break;
    }
    lines += part.empty() ? 1 : w / kLineWidth + (w % kLineWidth != 0 ? 1 : 0);
    start = lf + 1;
  }
  return lines;
}

// The template has room for three lines (3 * 21 = 63), so the box grows from the fourth on. Five
// lines give extraHeight 42, a text bottom of 105 and buttons 42 pixels lower.
SMessageBoxLayout ComputeMessageBoxLayout(int lines, int clientWidth, int templateButtonTop, int buttonWidth,
                                          int buttons) {
  SMessageBoxLayout l;
  int area = 63;
  if (lines >= 3) {
    l.extraHeight = (lines - 3) * kLineHeight;
    area = lines * kLineHeight;
  }
  l.centreText = lines <= 1;
  l.text = RECT{70, 15, 70 + kLineWidth, 15 + (area - 15)};
  l.buttonTop = templateButtonTop + l.extraHeight;
  const int w = clientWidth;
  const int b = buttonWidth;
  // With a client width of 400 and 80-pixel buttons, one button starts at 160, two at 111 and 209,
  // and three at 71, 160 and 249.
  switch (buttons) {
    case 1:
      l.buttonLeft[0] = w / 2 - b / 2;
      break;
    case 2:
      l.buttonLeft[0] = w / 2 - b - 9;
      l.buttonLeft[1] = w / 2 + 9;
      break;
    default:
      l.buttonLeft[1] = w / 2 - b / 2;
      l.buttonLeft[0] = l.buttonLeft[1] - 9 - b;
      l.buttonLeft[2] = l.buttonLeft[1] + b + 9;
      break;
  }
  return l;
}

// The bottom and right limits are applied after the top and left ones, so they decide when both
// apply. A 740-pixel-high box centred on a main window from 0 to 768 starts at 14, ends at 754 and
// is moved up to 0.
RECT PlaceMessageBox(const RECT& box, const RECT& main) {
  const LONG w = box.right - box.left;
  const LONG h = box.bottom - box.top;
  RECT r;
  r.left = main.left + ((main.right - main.left) - w) / 2;
  r.top = main.top + ((main.bottom - main.top) - h) / 2;
  if (r.top < 0) r.top = 0;
  if (r.top + h > 740) r.top = 740 - h;
  if (r.left < 0) r.left = 0;
  if (r.left + w > 1024) r.left = 1024 - w;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}
