// The fixed text of a print cell, its text references resolved from the language texts:
//   form(lng(N),M)   text N used as a format with the one integer M (the whole cell);
//   otherwise words separated by blanks, joined again by single blanks, of which
//   lng(N)           becomes text N, and
//   (form(lng(N),M)) becomes text N formatted with M, in parentheses.
// Numbers are read as the format writes them (leading digits; none give 0); a text number the
// language file lacks gives its not-found text. Placeholders ("%...") are not texts of this kind.
#pragma once

#include <string>
#include <string_view>

class CClsTextTable;

// The written text itself when there are no texts.
std::string ExpandCellText(std::string_view written, const CClsTextTable* texts);
