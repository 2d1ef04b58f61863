// The show- and edit-command logs (TestShwCommand.txt, TestEdtCommand.txt): entries appended
// one at a time, each headed by a date line; the data part of the lines of the password items
// (program 002, the SN77 call-screening passwords, the PP7 extension passwords) is masked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Types.h"

class CClsTransferLog {
 public:
  // "%d/%02d/%02d %s  %02d:%02d:%02d.%03d " of the local time now (weekday "Sun".."Sat").
  static std::string DateLine();
  // 1 for the items whose lines carry a password.
  static int IsPasswordItem(DWORD id);
  // The line with its data part (between the first and the last "/") masked by "*" when it is
  // a line of a password item; other lines as they are.
  static std::string MaskLine(std::string_view line);
  // Appends the text (lines masked) to the log; an entry that cannot be written is skipped.
  // Each line is written followed by a line feed; the date line is written as given.
  static void Append(const std::string& path, const std::string& dateLine,
                     const std::vector<std::string>& lines);
};
