// The input filter of the console's grid text cells: which characters a cell with given filter
// bits accepts, in which form, and the re-filtering of a whole text after a change (typing and
// pasting alike). Without filter bits, a character is kept when the PBX's character table of
// the model maps it to a byte; double-byte characters never enter a cell.
#pragma once

#include <string>

#include "platform/base/Types.h"

enum : UINT {
  kFilterDigits = 0x001,     // "0" to "9"
  kFilterHex = 0x002,        // "A" to "F", upper case
  kFilterStar = 0x004,       // "*"
  kFilterHash = 0x008,       // "#"
  kFilterX = 0x010,          // "x", lower case
  kFilterP = 0x020,          // "P", upper case
  kFilterDecimal = 0x040,    // the locale's decimal separator, at most once
  kFilterMinus = 0x080,      // "-", not first
  kFilterF = 0x100,          // "F", upper case
  kFilterBrackets = 0x200,   // "[" and "]", not first
};

// The decimal separator in force (GetUserDecimalSeparator: one setting for every reader).
char UserDecimalSeparator();

// A typed character: 0 when refused, else the character in the form it is kept. `position` is
// where it goes and `text` the text it goes into (for "at most once" and "not first").
char FilterCellChar(char c, UINT flags, const std::string& text, std::size_t position, char decimal);

// The whole text filtered character by character (the rules above, or the PBX table of the
// model when flags are 0).
std::string FilterCellText(const std::string& text, UINT flags, int model, char decimal);

// The first character of an edit in the form it is typed; a refused one becomes a blank (the
// edit then only selects the text).
UINT FilterFirstChar(UINT c, UINT flags, int model, char decimal);
