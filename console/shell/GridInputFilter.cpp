// Grid cell input filter.
#include "console/shell/GridInputFilter.h"

#include <cctype>

#include "console/core/CsvString.h"
#include "console/core/PbxCharConvert.h"

char UserDecimalSeparator() { return GetUserDecimalSeparator(); }

char FilterCellChar(char c, UINT flags, const std::string& text, std::size_t position, char decimal) {
  if (flags == 0) return c;
  const unsigned char u = static_cast<unsigned char>(c);
  if ((flags & kFilterDigits) && c >= '0' && c <= '9') return c;
  if ((flags & kFilterHex) && std::isxdigit(u) && !std::isdigit(u)) return static_cast<char>(std::toupper(u));
  if ((flags & kFilterStar) && c == '*') return c;
  if ((flags & kFilterHash) && c == '#') return c;
  if ((flags & kFilterX) && (c == 'x' || c == 'X')) return 'x';
  if ((flags & kFilterP) && (c == 'p' || c == 'P')) return 'P';
  if ((flags & kFilterDecimal) && c == decimal && text.find(decimal) == std::string::npos) return c;
  if ((flags & kFilterMinus) && c == '-' && position > 0) return c;
  if ((flags & kFilterF) && (c == 'f' || c == 'F')) return 'F';
  if ((flags & kFilterBrackets) && (c == '[' || c == ']') && position > 0) return c;
  return 0;
}

std::string FilterCellText(const std::string& text, UINT flags, int model, char decimal) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    if (IsLeadByte(u)) {
      ++i;  // the trail byte goes with it
      continue;
    }
    if (flags != 0) {
      if (const char c = FilterCellChar(text[i], flags, kept, kept.size(), decimal)) kept += c;
      continue;
    }
    const std::string one(1, text[i]);
    if (u == 0) continue;
    if (!ConvertPcToPbxText(static_cast<unsigned int>(model), one).empty()) kept += text[i];
  }
  return kept;
}

UINT FilterFirstChar(UINT c, UINT flags, int model, char decimal) {
  if (c == 1 || c == 8 || c == 9 || c == 13 || c == 27 || c == 32) return c;  // keys, not text
  // A refused character becomes a blank: the edit starts with the whole text selected.
  if (c > 255 || IsLeadByte(static_cast<unsigned char>(c))) return 32;
  const char ch = static_cast<char>(c);
  const std::string one(1, ch);
  if (ConvertPcToPbxText(static_cast<unsigned int>(model), one).empty()) return 32;
  if (flags == 0) return c;
  const char kept = FilterCellChar(ch, flags, std::string(), 0, decimal);
  return kept ? static_cast<unsigned char>(kept) : 32;
}
