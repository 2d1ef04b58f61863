// Language files: the input read as a Language.ini into the text table, its texts used as
// formats; and the same file saved with a UTF-8 byte-order mark reads as the same texts.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/core/ClsTextTable.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The numbers a language file holds, and some around them.
constexpr UINT kFirst = 10000;
constexpr UINT kLast = 14100;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrivateRegistry();
  static const CClsTextTable::SystemMetrics metrics = CClsTextTable::DefaultSystemMetrics();
  // The file without a mark (one the input begins with is taken off), then with one.
  static constexpr std::uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
  if (size >= 3 && std::equal(kMark, kMark + 3, data)) {
    data += 3;
    size -= 3;
  }
  CClsTextTable plain(metrics);
  plain.Load(RunFolder().Write("Language.ini", data, size));
  std::vector<std::uint8_t> marked(kMark, kMark + 3);
  marked.insert(marked.end(), data, data + size);
  CClsTextTable withMark(metrics);
  withMark.Load(RunFolder().Write("Language.ini", marked.data(), marked.size()));

  for (UINT n = kFirst; n <= kLast; ++n) {
    if (!plain.HasText(n) && !withMark.HasText(n)) continue;
    const std::string text = plain.GetText(n);
    if (withMark.GetText(n) != text) {
      std::fprintf(stderr, "text %u differs with a byte-order mark\n", n);
      std::abort();
    }
    plain.FormatText(n, 1, "text", 2.5);
  }
  plain.JoinTexts(kFirst, kFirst + 20, ",");
  plain.FormatFrameTitle(101, kFirst, kFirst + 1);
  return 0;
}
