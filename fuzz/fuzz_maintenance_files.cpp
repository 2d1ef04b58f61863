// The files of the maintenance dialogs: the memory map (every line a region, then the walk of a
// read over the regions and the write plan of a range) and the hidden programming selection file;
// the selection saved and read back gives the same selection.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "console/maintenance/ClsHiddenSelection.h"
#include "console/maintenance/ClsMemoryMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzFolder folder;
  FuzzedDataProvider in(data, size);
  const long long first = in.ConsumeIntegralInRange<long long>(-1, CClsMemoryMap::kLastAddress);
  const long long length = in.ConsumeIntegralInRange<long long>(0, 0x2000);
  const std::string text = in.ConsumeRemainingBytesAsString();

  CClsMemoryMap map;
  CClsHiddenSelection selection;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    map.AddLine(line);
    selection.AddLine(line);
  }
  std::map<DWORD, int> kinds;
  std::size_t planned = 0;
  for (const SMemoryChunk& chunk : map.PlanRead(first, first + length - 1, kinds)) {
    if (chunk.count < 1 || chunk.count > CClsMemoryMap::kChunkMax) std::abort();
    planned += static_cast<std::size_t>(chunk.count);
  }
  if (planned != kinds.size() || planned > static_cast<std::size_t>(length)) std::abort();
  std::vector<std::string> texts(static_cast<std::size_t>(length), "5A");
  if (first >= 0) PlanMemoryWrite(static_cast<DWORD>(first), texts, kinds);

  const std::string file = folder.File("selection.txt");
  if (selection.Save(file)) {
    CClsHiddenSelection back;
    back.Load(file);
    // Keys with a line end or a quote do not survive the file's line and field form.
    bool plain = true;
    for (const auto& [key, state] : selection.States())
      plain = plain && key.find_first_of(std::string("\r\n\";\0", 5)) == std::string::npos;
    if (plain && back.States() != selection.States()) std::abort();
  }
  return 0;
}
