// The one rule for hiding passwords in the program command lines that a log keeps: the lines of
// program 002 (the system password), of the SN77 call-screening passwords, of the PP7 extension
// passwords and of programs 381 to 384 (the authorisation codes of the ARS route plans) have
// their data part (between the first and the last "/") written as "*".
// The communication log masks the lines inside the frames it records with it, the show- and
// edit-command logs of the console mask their lines with it.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <string_view>
#include <vector>

class CClsLineMask {
 public:
  // True for a reply or edit header of a password item ("002S", "SN77*E05", "PP7E12").
  static bool IsPasswordHeader(std::string_view header);
  // The line with the data part of a password item's line masked; other lines as they are.
  static std::string MaskLine(std::string_view line);
  // The text lines of an edit, show or show-answer frame masked in place (LEN, class, command,
  // parameters, text, check). When a byte was masked, the check byte becomes "*" too, so that
  // it gives away nothing of the hidden bytes. Other frames are left as they are.
  static void MaskFrame(std::vector<BYTE>& frame);
};
