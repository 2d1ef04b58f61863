// The coded-message texts and the message log MsgDlgCode.log: what the coded message box shows
// under its text, the log line, the line count and the layout of the box (no window code here).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Types.h"

class CClsMessageLog {
 public:
  // "%s\n\n(%sH)": the text, an empty line and the code in parentheses with a trailing H.
  static std::string FormatCodedText(const std::string& text, const std::string& code);
  // "%d/%02d/%02d %s  %02d:%02d:%02d.%03d  Code = %s" (date, weekday name, local time with
  // milliseconds, code), without the line feed.
  static std::string FormatLogLine(const SYSTEMTIME& time, const std::string& code);
  // The log's path: the communication-log folder and "MsgDlgCode.log".
  static std::string LogPath();
  // Appends the line of the current local time (append, else create); 0 written, else the
  // file access result (the caller ignores it: a log that cannot be written is skipped).
  static int Append(const std::string& code);

  // Lines of a text for the box's layout, given the pixel width of a piece of text: every part
  // before the last "\n" counts 1 when empty, else ceil(width / 290); the part after the last
  // "\n" counts width / 290 + 1 when not empty, else nothing.
  static int CountLines(std::string_view text, const std::function<int(std::string_view)>& width);
};

// Where the coded message box puts its parts, in client pixels, for a line count.
struct SMessageBoxLayout {
  int extraHeight = 0;   // the box grows by this much
  RECT text{};           // the text control
  bool centreText = false;
  int buttonTop = 0;     // top of every button
  int buttonLeft[3] = {0, 0, 0};
};

// lines: the line count; clientWidth: the box's client width; templateButtonTop and buttonWidth
// from the template; buttons: how many are shown (1 to 3).
SMessageBoxLayout ComputeMessageBoxLayout(int lines, int clientWidth, int templateButtonTop, int buttonWidth,
                                          int buttons);

// The box's place: centred on the main window's rectangle, then held inside 1024 x 740
// (top below 0 moves to 0, then a bottom beyond 740 moves up; the same for left and right).
RECT PlaceMessageBox(const RECT& box, const RECT& mainWindow);
