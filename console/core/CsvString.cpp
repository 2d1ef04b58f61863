// CSV fields and string helpers.
#include "console/core/CsvString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <clocale>
#include <langinfo.h>
#include <locale.h>


namespace {

// Splits and rebuilds delimited text lines, and holds small helpers for dial strings, digits,
// decimal numbers, separators and model groups. One scanner does the reading: it takes a field at
// a position, removes its quotes and reports where the next field starts and whether a separator
// ended this one. Functions that fetch the n-th field walk there from the start of the line, while
// position-based reads let a caller go through a line once. Writing a field applies the matching
// quoting rules. The decimal functions fall back on process-wide separator settings, and those on
// the locale, when the caller passes no separator.
struct FieldEnd {
  std::size_t next = 0;   // position after the field's separator or line feed
  bool bySeparator = false;
};

// A NUL ends the line even when the view runs on past it, so buffers with a zero-filled tail can
// be passed whole.
bool AtLineEnd(std::string_view line, std::size_t pos) {
  return pos >= line.size() || line[pos] == '\0';
}

// An empty separator never matches. Near the end of the line substr returns fewer characters, so
// half of a two-character separator does not match either.
bool SepAt(std::string_view line, std::size_t pos, std::string_view sep) {
  return !sep.empty() && pos < line.size() && line[pos] == sep[0] && line.substr(pos, sep.size()) == sep;
}

// Text beyond the limit is dropped without stopping the scan, so the position of the next field
// stays right for an overlong one.
void Append(std::string& dest, char c) {
  if (dest.size() < kCsvFieldMax) dest.push_back(c);
}

// Appends a run of characters as Append does one by one: up to the field's limit.
void AppendRun(std::string& dest, std::string_view run) {
  if (dest.size() < kCsvFieldMax) dest.append(run.substr(0, kCsvFieldMax - dest.size()));
}

// Reads the field at pos; dest receives its text (quotes removed).
FieldEnd ReadField(std::string_view line, std::size_t pos, std::string& dest, std::string_view sep) {
  // The output is cleared before the line is read, so line must not be a view into dest.
  dest.clear();
  FieldEnd end;
  std::size_t i = pos;
  if (AtLineEnd(line, i)) {
    end.next = std::min(i, line.size());
    return end;
  }
  // Quoting starts only at the very first character; a quote further inside an unquoted field is
  // ordinary text.
  if (line[i] == '"') {
    ++i;
    while (!AtLineEnd(line, i)) {
      unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == '"') {
        // Two quotes inside a quoted field stand for one, so "a""b" reads as a"b. A single quote
        // closes the field.
        if (i + 1 < line.size() && line[i + 1] == '"') {
          Append(dest, '"');
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      // A double-byte character is taken as a pair, so a trail byte that equals a quote or
      // separator is not mistaken for one. It is stored whole or not at all when the limit is
      // near.
      if (IsLeadByte(c) && i + 1 < line.size() && line[i + 1] != '\0') {
        if (dest.size() + 2 <= kCsvFieldMax) dest.append(line.substr(i, 2));
        i += 2;
        continue;
      }
      Append(dest, line[i++]);
    }
    // Skip what follows the closing quote, up to and including a separator or line feed.
    while (!AtLineEnd(line, i)) {
      if (SepAt(line, i, sep)) {
        end.next = i + sep.size();
        end.bySeparator = true;
        return end;
      }
      if (line[i] == '\n') {
        end.next = i + 1;
        return end;
      }
      i += IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
    }
    // The skip above can step two bytes from a lead byte at the very end, which puts i past the
    // line; the minimum keeps the returned position usable for substr.
    end.next = std::min(i, line.size());
    return end;
  }
  // Unquoted: the characters up to the separator, the line feed or the end, taken in runs.
  std::size_t run = i;
  // With an empty separator this is NUL, which the loop condition has already excluded, so nothing
  // matches.
  const char first = sep.empty() ? '\0' : sep[0];  // a separator is looked for where it starts
  while (!AtLineEnd(line, i)) {
    if (line[i] == first && SepAt(line, i, sep)) {
      AppendRun(dest, line.substr(run, i - run));
      end.next = i + sep.size();
      end.bySeparator = true;
      return end;
    }
    if (line[i] == '\n') {
      AppendRun(dest, line.substr(run, i - run));
      end.next = i + 1;
      return end;
    }
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (IsLeadByte(c) && i + 1 < line.size() && line[i + 1] != '\0') {
      // The run so far is flushed before the pair, because the pair has its own limit check; a new
      // run then starts behind it.
      AppendRun(dest, line.substr(run, i - run));
      if (dest.size() + 2 <= kCsvFieldMax) dest.append(line.substr(i, 2));
      i += 2;
      run = i;
      continue;
    }
    ++i;
  }
  AppendRun(dest, line.substr(run, i - run));
  end.next = std::min(i, line.size());
  return end;
}

// The view points at the caller's character and is valid only as long as that character lives.
std::string_view SepOf(const char& c) { return std::string_view(&c, 1); }

void CopyOut(const std::string& field, char* dest, std::size_t destSize) {
  if (destSize == 0 || dest == nullptr) return;
  std::size_t n = std::min(field.size(), destSize - 1);
  // Never cut between a lead byte and its trail byte.
  std::size_t k = 0;
  // The walk starts at the front because a byte alone does not show whether it is a trail byte.
  // With two double-byte characters and a destSize of 4, n is 3, the second pair would end at 4,
  // and only two bytes are copied.
  while (k < n) {
    std::size_t step = IsLeadByte(static_cast<unsigned char>(field[k])) ? 2 : 1;
    if (k + step > n) break;
    k += step;
  }
  field.copy(dest, k);
  dest[k] = '\0';
}

}  // namespace

// The result is 1 only for a field with text; a missing field and an empty one both give 0 with
// dest empty. Separators may have one or two characters, and other lengths are refused.
int CsvGetField(std::string_view line, int n, std::string& dest, std::string_view sep) {
  if (sep.size() == 1) return CsvGetField(line, n, dest, sep[0]);
  dest.clear();
  if (n < 0 || sep.empty() || sep.size() > 2) return 0;
  std::size_t pos = 0;
  std::string skipped;
  for (int k = 0; k < n; ++k) {
    FieldEnd e = ReadField(line, pos, skipped, sep);
    if (!e.bySeparator) return 0;  // the line has fewer fields
    pos = e.next;
  }
  ReadField(line, pos, dest, sep);
  return dest.empty() ? 0 : 1;
}

int CsvGetField(std::string_view line, int n, std::string& dest, char sep) {
  dest.clear();
  if (n < 0) return 0;
  std::size_t pos = 0;
  std::string skipped;
  for (int k = 0; k < n; ++k) {
    FieldEnd e = ReadField(line, pos, skipped, SepOf(sep));
    if (!e.bySeparator) return 0;
    pos = e.next;
  }
  ReadField(line, pos, dest, SepOf(sep));
  return dest.empty() ? 0 : 1;
}

int CsvGetField(std::string_view line, int n, char* dest, std::size_t destSize, char sep) {
  std::string field;
  // The result describes the whole field, so it is 1 even when CopyOut has to cut the text.
  int r = CsvGetField(line, n, field, sep);
  CopyOut(field, dest, destSize);
  return r;
}

int CsvGetField(std::string_view line, int n, char* dest, std::size_t destSize, std::string_view sep) {
  std::string field;
  int r = CsvGetField(line, n, field, sep);
  CopyOut(field, dest, destSize);
  return r;
}

std::size_t CsvReadField(std::string_view line, std::size_t pos, std::string& dest, char sep) {
  return ReadField(line, pos, dest, SepOf(sep)).next;
}

std::size_t CsvReadField(std::string_view line, std::size_t pos, std::string& dest, std::string_view sep) {
  // For a separator of unusable length the position comes back unchanged, so a caller that loops
  // on it does not advance.
  if (sep.empty() || sep.size() > 2) {
    dest.clear();
    return pos;
  }
  return ReadField(line, pos, dest, sep).next;
}

// The whole field is parsed, so a separator inside quotes does not count. For "a," at position 0
// the answer is 1, although the field that follows is empty.
int CsvHasNextField(std::string_view line, std::size_t pos, char sep) {
  std::string field;
  return ReadField(line, pos, field, SepOf(sep)).bySeparator ? 1 : 0;
}

int CsvHasNextField(std::string_view line, std::size_t pos, std::string_view sep) {
  if (sep.empty() || sep.size() > 2) return 0;
  std::string field;
  return ReadField(line, pos, field, sep).bySeparator ? 1 : 0;
}

int CsvCountFields(std::string_view line, std::string_view sep) {
  if (sep.empty() || sep.size() > 2) return 1;
  std::string field;
  FieldEnd e = ReadField(line, 0, field, sep);
  int count = 1;
  while (e.bySeparator) {
    e = ReadField(line, e.next, field, sep);
    if (e.bySeparator) ++count;
  }
  return count;
}

int CsvCountFields(std::string_view line, char sep) { return CsvCountFields(line, SepOf(sep)); }

std::string CsvQuoteField(std::string_view field, std::string_view sep) {
  std::string out;
  bool quote = false;
  for (std::size_t i = 0; i < field.size() && field[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(field[i]);
    // The pair is copied untouched, because its second byte may have the value of a quote or
    // separator. Doubling that byte would damage the character.
    if (IsLeadByte(c) && i + 1 < field.size()) {
      out.append(field.substr(i, 2));
      ++i;
      continue;
    }
    if (c == '"') {
      out += "\"\"";
      quote = true;
      continue;
    }
    // Under a two-character separator one of its characters is enough: at the field's edge it
    // would otherwise join with the separator beside it.
    if (SepAt(field, i, sep) || (sep.size() > 1 && sep.find(static_cast<char>(c)) != std::string_view::npos)) quote = true;
    out.push_back(static_cast<char>(c));
  }
  // Quotes are added only where the reader needs them: with ',' the text a,b becomes "a,b", while
  // ab stays as it is.
  return quote ? "\"" + out + "\"" : out;
}

std::string CsvQuoteField(std::string_view field, char sep) { return CsvQuoteField(field, SepOf(sep)); }

// The count must cover all fields of the line, since it alone decides whether a separator follows
// the new value. Setting field 1 of "a,b,c" to x with count 3 gives before "a,", after "c" and the
// result "a,x,c".
std::string CsvSetField(std::string_view line, int n, int count, std::string_view value, std::string_view sep) {
  if (n < 0 || sep.empty() || sep.size() > 2) return std::string(line);
  std::size_t pos = 0;
  std::string field;
  std::string before;
  for (int k = 0; k < n; ++k) {
    FieldEnd e = ReadField(line, pos, field, sep);
    if (!e.bySeparator) {
      // Fewer fields than n: keep the text of the line and add the missing separators.
      std::size_t end = e.next;
      if (end > 0 && end <= line.size() && line[end - 1] == '\n') --end;
      before = std::string(line.substr(0, end));
      while (!before.empty() && before.back() == '\0') before.pop_back();
      // Field k is the last one present, so n - k separators lead up to field n: "a" with n 2
      // becomes "a,,". The npos below marks that there is no old field to replace.
      for (int j = k; j < n; ++j) before += sep;
      pos = std::string::npos;
      break;
    }
    pos = e.next;
  }
  std::string after;
  if (pos != std::string::npos) {
    before = std::string(line.substr(0, pos));
    FieldEnd e = ReadField(line, pos, field, sep);
    if (e.bySeparator) {
      std::string_view rest = line.substr(e.next);
      // The tail is copied as it stands, with its quoting intact, but only up to a NUL.
      after = std::string(rest.substr(0, rest.find('\0')));
    }
  }
  std::string out = before + CsvQuoteField(value, sep);
  if (n < count - 1) out += sep;
  return out + after;
}

std::string CsvSetField(std::string_view line, int n, int count, std::string_view value, char sep) {
  return CsvSetField(line, n, count, value, SepOf(sep));
}

std::string FillSeparators(char sep, int n) {
  // Joining n fields takes n - 1 separators, so 4 gives three. The test also keeps zero and
  // negative counts from turning into a huge unsigned length.
  return n < 2 ? std::string() : std::string(static_cast<std::size_t>(n - 1), sep);
}

std::string FillSeparatorStrings(std::string_view sep, int n) {
  std::string out;
  for (int i = 1; i < n; ++i) out += sep;
  return out;
}

// Only plain digits pass: a sign, a space, an empty text or a number above INT_MAX gives 0 and
// leaves value untouched.
int ParseDigits(std::string_view text, int& value) {
  if (text.empty()) return 0;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
    if (v > INT_MAX) return 0;
  }
  value = static_cast<int>(v);
  return 1;
}

int NormalizeDialString(std::string& text, std::size_t maxLength) {
  static constexpr std::string_view kAllowed = "0123456789*#FfPp[]Ss-";
  int flags = 0;
  if (text.size() > maxLength) flags |= kDialTooLong;
  std::string kept;
  for (char c : text) {
    if (c != '\0' && kAllowed.find(c) != std::string_view::npos)
      kept.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    else
      flags |= kDialCharsRemoved;
  }
  // The cut comes before the bracket pass, so a closing bracket lost to the length limit is
  // reported as an open one.
  if (kept.size() > maxLength) kept.resize(maxLength);
  if (!kept.empty() && std::string_view("-S[]").find(kept[0]) != std::string_view::npos) flags |= kDialBadFirst;
  bool open = false;
  bool any = false;
  // S, [ and ] are treated alike and rewritten as alternating opening and closing brackets:
  // "1s23s" becomes "1[23]". The first character is left alone, having been judged by the check
  // above.
  for (std::size_t i = 1; i < kept.size(); ++i) {
    char& c = kept[i];
    if (c == 'S' || c == '[' || c == ']') {
      c = open ? ']' : '[';
      open = !open;
      any = true;
    }
  }
  if (any && open) flags |= kDialBracketOpen;
  text = kept;
  return flags;
}

// The result has two meanings: the number of characters added when the text was short, otherwise
// its existing length. "12" padded to 5 returns 3, while "12345" with length 3 stays whole and
// returns 5. An empty text is not padded.
int PadWithChar(std::string& text, std::size_t length, char fill) {
  if (text.empty()) return 0;
  if (text.size() < length) {
    std::size_t added = length - text.size();
    text.append(added, fill);
    return static_cast<int>(added);
  }
  return static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
}

std::string StripLeadingZeros(std::string_view digits) {
  if (digits.empty()) return {};
  std::size_t i = 0;
  while (i + 1 < digits.size() && digits[i] == '0') ++i;
  return std::string(digits.substr(i));
}

namespace {
// Zero here, or an empty string below, means not set: the getters then work out a value
// themselves.
char g_decimalSetting = 0;
std::string g_listSetting;

char LocaleDecimalSeparator() {
  // The locale is asked once and the answer kept for the life of the process. A separate locale
  // object is used so that the program's global locale does not change.
  static const char sep = [] {
    char c = '.';
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc != static_cast<locale_t>(0)) {
      const char* radix = nl_langinfo_l(RADIXCHAR, loc);
      if (radix != nullptr && radix[0] != '\0') c = radix[0];
      freelocale(loc);
    }
    return c;
  }();
  return sep;
}
}  // namespace

char GetUserDecimalSeparator() { return g_decimalSetting != 0 ? g_decimalSetting : LocaleDecimalSeparator(); }

std::string GetUserListSeparator() {
  if (!g_listSetting.empty()) return g_listSetting;
  // When the comma is the decimal sign, lists need another separator, or 1,5 would read as two
  // items.
  return GetUserDecimalSeparator() == ',' ? ";" : ",";
}

void SetUserSeparators(char decimal, std::string_view list) {
  g_decimalSetting = decimal;
  // Two characters is the longest separator the CSV functions accept.
  g_listSetting.assign(list.substr(0, 2));
}

// The value is a count of the smallest unit: 1234 with 2 places gives "12.34" and 5 with 3 gives
// "0.005". Negation is done in long long because -INT_MIN does not fit an int.
std::string FormatDecimal(int value, int places, char sep) {
  if (sep == 0) sep = GetUserDecimalSeparator();
  if (value < 0) {
    // The sign goes in front ("-0.05"), never among the digits.
    long long magnitude = -static_cast<long long>(value);
    std::string digits = std::to_string(magnitude);
    if (places <= 0) return "-" + digits;
    if (digits.size() > static_cast<std::size_t>(places))
      return "-" + digits.substr(0, digits.size() - places) + sep + digits.substr(digits.size() - places);
    return "-0" + std::string(1, sep) + std::string(places - digits.size(), '0') + digits;
  }
  std::string digits = std::to_string(value);
  if (places <= 0) return digits;
  if (value > 0 && digits.size() > static_cast<std::size_t>(places))
    return digits.substr(0, digits.size() - places) + sep + digits.substr(digits.size() - places);
  return "0" + std::string(1, sep) + std::string(places - digits.size(), '0') + digits;
}

// The number is returned as an integer with its count of places: "-12.50" with '.' loses the
// separator, becomes -1250, and places is 2. Text without digits gives 0, and the return value is
// 1 in either case.
int ParseDecimal(std::string_view text, char sep, int& value, int& places) {
  if (sep == 0) sep = GetUserDecimalSeparator();
  text = text.substr(0, text.find('\0'));
  std::size_t last = text.rfind(sep);
  places = last == std::string_view::npos ? 0 : static_cast<int>(text.size() - last - 1);
  std::string joined(text);
  std::size_t first = joined.find(sep);
  if (first != std::string::npos) joined.erase(first, 1);
  std::size_t i = 0;
  while (i < joined.size() && std::isspace(static_cast<unsigned char>(joined[i]))) ++i;
  bool negative = false;
  if (i < joined.size() && (joined[i] == '+' || joined[i] == '-')) negative = joined[i++] == '-';
  long long v = 0;
  for (; i < joined.size() && joined[i] >= '0' && joined[i] <= '9'; ++i) {
    v = v * 10 + (joined[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  value = static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  return 1;
}

// Gives 0 for equal models, 1 for different models in a related group, and -1 otherwise or outside
// 0..26. The relation does not carry over: 8 matches 9 and 9 matches 10, yet 8 and 10 give -1.
int CompareModelGroups(int a, int b) {
  if (a < 0 || a > 26 || b < 0 || b > 26) return -1;
  if (a == b) return 0;
  auto in = [](int v, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
  };
  if (in(a, {0, 4, 6, 7, 17, 18, 24, 25, 26}) && in(b, {0, 4, 6, 7, 17, 18, 24, 25, 26})) return 1;
  if (a == 8 && b == 9) return 1;
  if (a == 9 && in(b, {8, 10, 11, 16, 21})) return 1;
  if (in(a, {10, 11, 16, 21}) && in(b, {9, 10, 11, 16, 21})) return 1;
  if (in(a, {15, 19, 20}) && in(b, {15, 19, 20})) return 1;
  return -1;
}
