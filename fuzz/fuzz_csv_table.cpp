// The table files of the screens' Import button: a file's text split into numbered lines and
// fields under small line limits; every line is counted once, and the fields of a line, joined
// for output, split back into themselves.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "console/core/CsvString.h"
#include "console/shell/CsvTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string sep = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(1, 2));
  SCsvLimits limits;
  limits.maxLineBytes = in.ConsumeIntegralInRange<std::size_t>(0, 300);
  const bool trim = in.ConsumeBool();
  const std::string text = in.ConsumeRemainingBytesAsString();
  if (sep.empty()) return 0;
  const bool plainSep = sep.find_first_of(std::string("\"\n\r\0 \t", 6)) == std::string::npos;
  int expected = 0;
  for (const SCsvLine& line : ParseCsvText(text, sep, limits, trim)) {
    if (line.number != ++expected) std::abort();
    if (line.tooLong || line.comment) {
      if (!line.fields.empty()) std::abort();
      continue;
    }
    if (line.fields.empty() || line.text.size() > limits.maxLineBytes) std::abort();
    if (!plainSep || line.text.find('\0') != std::string::npos) continue;
    bool plainFields = true;
    for (const std::string& f : line.fields)
      plainFields = plainFields && f.size() < kCsvFieldMax && f.find_first_of(std::string("\n\0", 2)) == std::string::npos;
    if (plainFields && SplitCsvFields(JoinCsvFields(line.fields, sep), sep) != line.fields) std::abort();
  }
  return 0;
}
