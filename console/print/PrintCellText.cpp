// The fixed text of a print cell with its text references resolved.
#include "console/print/PrintCellText.h"

#include <algorithm>

#include "console/core/ClsTextTable.h"

namespace {

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The part of a text from pos on, at most count bytes (nothing beyond the text's end).
std::string_view Mid(std::string_view text, std::size_t pos, std::size_t count = std::string_view::npos) {
  return pos >= text.size() ? std::string_view() : text.substr(pos, count);
}

// The text without its last n bytes.
std::string_view DropLast(std::string_view text, std::size_t n) {
  return text.size() > n ? text.substr(0, text.size() - n) : std::string_view();
}

// A number as the format's texts carry them: leading blanks and a sign, then digits up to the
// first other character; no digits give 0 (saturated to the int range).
int Number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value <= 0x7FFFFFFF) value = value * 10 + (text[i] - '0');
  }
  if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
  return static_cast<int>(negative ? -value : value);
}

// form(lng(N),M): language text N used as a format with the one integer M.
// N begins at numberAt and runs to the first "),"; M follows it, less dropAtEnd closing bytes.
std::string FormText(std::string_view text, std::size_t numberAt, std::size_t dropAtEnd, const CClsTextTable& texts) {
  const std::size_t close = text.find("),");
  const std::string_view n = close == std::string_view::npos ? Mid(text, numberAt)
                                                             : Mid(text, numberAt, close - std::min(close, numberAt));
  const int number = Number(n);
  const int argument = close == std::string_view::npos ? 0 : Number(DropLast(Mid(text, close + 2), dropAtEnd));
  return texts.FormatText(static_cast<UINT>(number), argument);
}

// A fixed text: its words, each a plain word, a lng(N) text reference or a (form(lng(N),M))
// formatted one, joined by single blanks.
std::string WordsText(std::string_view text, const CClsTextTable& texts) {
  std::string out;
  std::size_t i = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !blank(text[end])) ++end;
    if (end == i) break;
    const std::string_view token = text.substr(i, end - i);
    std::string word;
    if (StartsWith(token, "(form")) {
      word = "(" + FormText(token, 10, 2, texts) + ")";
    } else if (StartsWith(token, "lng")) {
      word = texts.GetText(static_cast<UINT>(Number(DropLast(Mid(token, 4), 1))));
    } else {
      word = std::string(token);
    }
    if (!out.empty()) out += ' ';
    out += word;
    i = end;
  }
  return out;
}

}  // namespace

std::string ExpandCellText(std::string_view written, const CClsTextTable* texts) {
  if (texts == nullptr) return std::string(written);
  if (StartsWith(written, "form")) return FormText(written, 9, 1, *texts);
  return WordsText(written, *texts);
}
