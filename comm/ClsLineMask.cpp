// Masking of the password items' command lines in logs.
#include "comm/ClsLineMask.h"

namespace {

// Header starts of the password items. The family prefixes are those by which a reply header
// names its item (no other family prefix begins the same way); programs 381 to 384 are the
// authorisation codes of ARS route plans 1 to 4.
constexpr std::string_view kPasswordHeaders[] = {"SN77*E", "PP7E", "381C", "382C", "383C", "384C"};

}  // namespace

bool CClsLineMask::IsPasswordHeader(std::string_view header) {
  // Program 002: its number and at least the command letter ("002S").
  if (header.size() >= 4 && header.substr(0, 3) == "002") return true;
  for (std::string_view start : kPasswordHeaders) {
    if (header.substr(0, start.size()) == start) return true;
  }
  return false;
}

std::string CClsLineMask::MaskLine(std::string_view line) {
  const std::size_t first = line.find('/');
  if (first == std::string_view::npos || !IsPasswordHeader(line.substr(0, first))) return std::string(line);
  std::size_t last = line.rfind('/');
  if (last == first) last = line.size();
  std::string masked(line);
  for (std::size_t i = first + 1; i < last; ++i) {
    if (masked[i] != '\r' && masked[i] != '\n') masked[i] = '*';
  }
  return masked;
}

void CClsLineMask::MaskFrame(std::vector<BYTE>& frame) {
  // Edit 02 01 and show 02 11: LEN 02 cmd parameter text check; show answer block 02 13:
  // LEN 02 13 kind block(2) text check.
  // The length byte is not trusted: a frame received with a bad length is masked all the same.
  if (frame.size() < 5 || frame[1] != 0x02) return;
  std::size_t from = 0;
  if (frame[2] == 0x01 || frame[2] == 0x11) {
    from = 4;
  } else if (frame[2] == 0x13) {
    from = 6;
  } else {
    return;
  }
  const std::size_t end = frame.size() - 1;
  bool masked = false;
  while (from < end) {
    std::size_t to = from;
    while (to < end && frame[to] != 0x0D && frame[to] != 0x00) ++to;
    const std::string line(frame.begin() + static_cast<std::ptrdiff_t>(from), frame.begin() + static_cast<std::ptrdiff_t>(to));
    const std::string hidden = MaskLine(line);
    if (hidden != line) {
      std::copy(hidden.begin(), hidden.end(), frame.begin() + static_cast<std::ptrdiff_t>(from));
      masked = true;
    }
    from = to + 1;
  }
  if (masked) frame.back() = 0x2A;
}
