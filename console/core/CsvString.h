// CSV fields and string helpers of the console's text formats (language file, screen ini files,
// program command lines, CSV files), the dial-string and digit checks, decimal texts and the
// compatibility rule between model/country indexes. 8-bit text; a double-byte character's lead
// and trail byte always move together and are never taken for a separator or a quote.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when the byte is the lead byte of a double-byte character of the process code page. The
// code pages the console runs in (1250 to 1253) are single-byte, so this is never true there;
// the rule is kept so that texts stay whole under a double-byte code page.
constexpr bool IsLeadByte(unsigned char c) {
  (void)c;
  return false;  // 1250..1253 have no lead bytes (IsSupportedCodePage admits no other 8-bit one)
}

// Fields are at most this many bytes; longer ones are cut.
constexpr std::size_t kCsvFieldMax = 4095;

// A line ends at its end, at a zero byte or at a line feed. A separator string has one or two
// characters; a one-character string behaves as the character.

// Field n (from 0) without its quotes, "" turned into ". 1 when the field is not empty; 0 when it
// is empty or the line has fewer fields (dest is then empty).
int CsvGetField(std::string_view line, int n, std::string& dest, char sep = ',');
int CsvGetField(std::string_view line, int n, std::string& dest, std::string_view sep);
// The same into a caller's buffer of destSize bytes: the field is cut to destSize - 1 bytes
// (never inside a double-byte character) and terminated. destSize 0 writes nothing.
int CsvGetField(std::string_view line, int n, char* dest, std::size_t destSize, char sep = ',');
int CsvGetField(std::string_view line, int n, char* dest, std::size_t destSize, std::string_view sep);

// Reads the field at `pos` into dest; returns the position after its separator, after the line
// feed that ends it, or at the end of the line.
std::size_t CsvReadField(std::string_view line, std::size_t pos, std::string& dest, char sep = ',');
std::size_t CsvReadField(std::string_view line, std::size_t pos, std::string& dest, std::string_view sep);
// 1 when the field at pos is followed by a separator, 0 when the line ends after it.
int CsvHasNextField(std::string_view line, std::size_t pos, char sep = ',');
int CsvHasNextField(std::string_view line, std::size_t pos, std::string_view sep);
// One more than the number of fields after the first that are followed by a separator
// (one field: 1, two: 1, three: 2, three and a trailing separator: 3; empty line: 1).
int CsvCountFields(std::string_view line, char sep = ',');
int CsvCountFields(std::string_view line, std::string_view sep);
// The field for output: quotes doubled; enclosed in quotes when it holds a quote or the separator
// (under a two-character separator, either of its characters).
std::string CsvQuoteField(std::string_view field, char sep = ',');
std::string CsvQuoteField(std::string_view field, std::string_view sep);
// The line with field n (of `count` fields) replaced by the quoted value; the separator stays
// behind every field but the last. A line with fewer fields is first filled up with separators.
std::string CsvSetField(std::string_view line, int n, int count, std::string_view value, char sep = ',');
std::string CsvSetField(std::string_view line, int n, int count, std::string_view value, std::string_view sep);
// n - 1 separators (an empty line of n fields); empty for n below 2.
std::string FillSeparators(char sep, int n);
std::string FillSeparatorStrings(std::string_view sep, int n);

// 1 and the value when the text is not empty and only digits 0 to 9 (and the value fits an
// int); else 0 and value unchanged.
int ParseDigits(std::string_view text, int& value);

// Flags of NormalizeDialString.
constexpr int kDialTooLong = 1;         // longer than the maximum length
constexpr int kDialCharsRemoved = 2;    // characters outside "0123456789*#FfPp[]Ss-" removed
constexpr int kDialBadFirst = 4;        // first character '-', 'S', '[' or ']'
constexpr int kDialBracketOpen = 8;     // the last S/[/] replaced became '[' (bracket left open)
// Cleans a dial string in place (allowed characters, cut to maxLength, upper case, S/[/] from the
// second character on turned alternately into '[' and ']') and returns the flags above.
int NormalizeDialString(std::string& text, std::size_t maxLength);

// When the text is shorter than `length` (and not empty), appends fill bytes up to `length` and
// returns how many were added; else returns the text's length and changes nothing.
int PadWithChar(std::string& text, std::size_t length, char fill);

// The digit text without its leading zeros ("0" when it was only zeros; "" stays "").
std::string StripLeadingZeros(std::string_view digits);

// The separators in force, one setting each for every reader (grid cells, masked edits, decimal
// texts, CSV files): the user's locale's decimal separator (its first character) and list
// separator (";" where the decimal separator is ",", else ","), unless SetUserSeparators set
// others (0 and an empty text: the locale's again).
char GetUserDecimalSeparator();
std::string GetUserListSeparator();
void SetUserSeparators(char decimal, std::string_view list);
// value with `places` decimals: 6789, 2 -> "67.89"; 5, 2 -> "0.05"; -5, 2 -> "-0.05".
// sep 0 takes the user's locale separator.
std::string FormatDecimal(int value, int places, char sep = 0);
// places = characters after the last separator; value = the text with its first separator
// removed, read as a decimal (sign allowed, stops at the first other character). Returns 1.
int ParseDecimal(std::string_view text, char sep, int& value, int& places);

// -1 when an index is outside 0..26 or the two are not compatible, 0 equal, 1 compatible.
int CompareModelGroups(int a, int b);
