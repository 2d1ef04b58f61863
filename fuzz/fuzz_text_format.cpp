// Formats of the language file: a text read from Language.ini is used as a printf format with
// the console's own arguments, so any format with any arguments must format or fall back,
// never read an argument that is not there.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "console/core/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int count = in.ConsumeIntegralInRange<int>(0, 4);
  // The texts are kept apart from the arguments, which only view them.
  std::vector<std::string> texts;
  texts.reserve(4);
  std::vector<CTextArg> args;
  for (int i = 0; i < count; ++i) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: args.emplace_back(in.ConsumeIntegral<int>()); break;
      case 1: args.emplace_back(in.ConsumeIntegral<long long>()); break;
      case 2: args.emplace_back(in.ConsumeFloatingPoint<double>()); break;
      default:
        texts.push_back(in.ConsumeRandomLengthString(64));
        args.emplace_back(std::string_view(texts.back()));
        break;
    }
  }
  const std::string format = in.ConsumeRemainingBytesAsString();
  switch (args.size()) {
    case 0: FormatTextArgs(format, {}); break;
    case 1: FormatTextArgs(format, {args[0]}); break;
    case 2: FormatTextArgs(format, {args[0], args[1]}); break;
    case 3: FormatTextArgs(format, {args[0], args[1], args[2]}); break;
    default: FormatTextArgs(format, {args[0], args[1], args[2], args[3]}); break;
  }
  return 0;
}
