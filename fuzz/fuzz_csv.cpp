// CSV fields of the language file, the screen ini files, the program command lines and the CSV
// files: every reader over one line with a one- or two-character separator taken from the
// input; and a field quoted for output reads back as itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "console/core/CsvString.h"

namespace {

// A field holding no line end reads back through its quoting unchanged.
void CheckQuoteRoundTrip(const std::string& field, const std::string& sep) {
  if (sep.empty()) return;
  if (field.size() > kCsvFieldMax || field.find_first_of(std::string("\n\0", 2)) != std::string::npos) return;
  if (sep.find_first_of(std::string("\"\n\0", 3)) != std::string::npos) return;
  std::string back;
  if (sep.size() == 1) {
    CsvGetField(CsvQuoteField(field, sep[0]), 0, back, sep[0]);
  } else {
    CsvGetField(CsvQuoteField(field, sep), 0, back, sep);
  }
  if (back != field) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string sep = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(1, 2));
  const int n = in.ConsumeIntegralInRange<int>(-1, 40);
  const std::size_t destSize = in.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string field = in.ConsumeRandomLengthString(8192);
  const std::string line = in.ConsumeRemainingBytesAsString();

  std::string dest;
  char small[64];
  if (!sep.empty()) {
    const char c = sep[0];
    CsvGetField(line, n, dest, c);
    CsvGetField(line, n, small, destSize, c);
    CsvCountFields(line, c);
    for (std::size_t pos = 0, next = 0; pos < line.size(); pos = next) {
      CsvHasNextField(line, pos, c);
      next = CsvReadField(line, pos, dest, c);
      if (next <= pos) break;
    }
    CsvSetField(line, n, n + 2, field, c);
  }
  CsvGetField(line, n, dest, std::string_view(sep));
  CsvGetField(line, n, small, destSize, std::string_view(sep));
  CsvCountFields(line, std::string_view(sep));
  for (std::size_t pos = 0, next = 0; pos < line.size(); pos = next) {
    CsvHasNextField(line, pos, std::string_view(sep));
    next = CsvReadField(line, pos, dest, std::string_view(sep));
    if (next <= pos) break;
  }
  CsvSetField(line, n, n + 2, field, std::string_view(sep));
  CheckQuoteRoundTrip(field, sep);

  int value = 0;
  int places = 0;
  ParseDigits(line, value);
  ParseDecimal(line, sep.empty() ? '.' : sep[0], value, places);
  std::string dial = line;
  NormalizeDialString(dial, destSize);
  StripLeadingZeros(line);
  std::string padded = field;
  PadWithChar(padded, destSize, '0');
  return 0;
}
