// Character classes and filters of the masked edit control.
#include "console/core/EditMask.h"

#include <algorithm>
#include <cctype>

#include "console/core/CsvString.h"
#include "console/core/PbxCharConvert.h"

UINT CEditMask::ClassesOfChar(unsigned char c, char sep) {
  UINT classes = kPbxText;
  if (c >= '0' && c <= '9') classes |= kDigits;
  if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) classes |= kHexLetters;
  if (c == '*') classes |= kStar;
  if (c == '#') classes |= kHash;
  if (c == 'x' || c == 'X') classes |= kX;
  if (c == 'p' || c == 'P') classes |= kP;
  if (c == static_cast<unsigned char>(sep)) classes |= kDecimal;
  if (c == '-') classes |= kMinus;
  if (c == 'f' || c == 'F') classes |= kF;
  if (c == '[' || c == ']') classes |= kBrackets;
  return classes;
}

bool CEditMask::KeyPasses(UINT mask, unsigned char c, bool ctrlDown, char sep) {
  if (c == 8) return true;
  if (ctrlDown || mask == 0) return true;
  return (ClassesOfChar(c, sep) & mask) != 0;
}

std::string CEditMask::FilterText(UINT mask, const std::string& text, unsigned int model, char sep) {
  std::string out;
  bool leadByte = false;
  bool haveSeparator = false;
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (!leadByte && IsLeadByte(c)) {
      leadByte = true;
      continue;
    }
    if (leadByte) {  // the trail byte of a double-byte character goes with its lead byte
      leadByte = false;
      continue;
    }
    if (mask == 0) {
      out.push_back(ch);
      continue;
    }
    auto up = [&] { return static_cast<char>(std::toupper(c)); };
    if ((mask & kDigits) && c >= '0' && c <= '9') {
      out.push_back(ch);
    } else if ((mask & kHash) && c == '#') {
      out.push_back(ch);
    } else if ((mask & kStar) && c == '*') {
      out.push_back(ch);
    } else if ((mask & kX) && (c == 'x' || c == 'X')) {
      out.push_back('x');
    } else if ((mask & kDecimal) && c == static_cast<unsigned char>(sep)) {
      if (!haveSeparator) {
        out.push_back(ch);
        haveSeparator = true;
      }
    } else if ((mask & kP) && (c == 'p' || c == 'P')) {
      out.push_back('P');
    } else if ((mask & kF) && (c == 'f' || c == 'F')) {
      out.push_back('F');
    } else if ((mask & kMinus) && c == '-' && !out.empty()) {
      out.push_back(ch);
    } else if ((mask & kBrackets) && (c == '[' || c == ']') && !out.empty()) {
      out.push_back(ch);
    } else if ((mask & kHexLetters) && ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
      out.push_back(up());
    } else if (mask & kPbxText) {
      char one[1] = {ch};
      ConvertPcToPbxText(model, one, 1);
      if (one[0] != 0) out.push_back(ch);
    }
  }
  return out;
}

int CEditMask::CaretAfterFilter(const std::string& before, const std::string& after) {
  std::size_t n = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (before[i] != after[i]) {
      const bool recased = before.size() == after.size() &&
                           std::tolower(static_cast<unsigned char>(before[i])) ==
                               std::tolower(static_cast<unsigned char>(after[i]));
      return static_cast<int>(i + (recased ? 1 : 0));
    }
  }
  return static_cast<int>(n);
}
