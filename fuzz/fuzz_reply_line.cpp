// Reply lines of the program command lines: lines as the PBX sends them taken into a store;
// then every item the lines filled is written as edit lines, and those lines must read back
// into an empty store and write the same lines again (what the console writes it reads back).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/connect/ClsProgramLines.h"
#include "console/connect/ProgramLineTable.h"
#include "console/core/ClsDataBlockStore.h"

namespace {

// Items whose lines are sent only, ignored or read only have no edit line that reads back.
bool WritesBack(DWORD id) {
  const program_lines::SProgram* row = program_lines::FindProgram(id);
  if (row == nullptr) return false;
  switch (row->hook) {
    case program_lines::EHook::SendOnly:
    case program_lines::EHook::Prog999:
    case program_lines::EHook::ReadOnly:
    case program_lines::EHook::SN78S:
      return false;
    default:
      return true;
  }
}

[[noreturn]] void Fail(const char* what, DWORD id, const std::string& line) {
  std::fprintf(stderr, "item 0x%08X: %s: %s\n", id, what, line.c_str());
  std::abort();
}

void CheckWritesBack(DWORD id, const CClsDataBlockStore& read, int major, int model) {
  std::vector<std::string> lines;
  if (CClsProgramLines::FormatEdit(id, lines, nullptr, read, model) != 1 || lines.empty()) return;
  CClsDataBlockStore again;
  again.SelectSizeTable(major);
  // Every line goes in, also one that an item writes for another (006 writes SN78S/0/).
  for (const std::string& line : lines) {
    if (CClsProgramLines::TakeReplyLine(line, again, false, nullptr, model) != CClsProgramLines::REPLY_TAKEN)
      Fail("written line refused", id, line);
  }
  std::vector<std::string> second;
  if (CClsProgramLines::FormatEdit(id, second, nullptr, again, model) != 1) Fail("read back, not written", id, lines[0]);
  for (std::size_t i = 0; i < lines.size() || i < second.size(); ++i) {
    const std::string& first = i < lines.size() ? lines[i] : std::string();
    if (i >= second.size() || second[i] != first)
      Fail(("written again as " + (i < second.size() ? second[i] : std::string("nothing"))).c_str(), id, first);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int major = in.ConsumeBool() ? 1 : 2;
  const int model = in.ConsumeIntegralInRange<int>(0, 26);
  const bool allData = in.ConsumeBool();
  const std::string text = in.ConsumeRemainingBytesAsString();

  CClsDataBlockStore store;
  store.SelectSizeTable(major);
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = text.find('\r', pos);
    const std::string_view line = std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    int index1 = -1;
    int index2 = -1;
    CClsProgramLines::ItemIdOfHeader(line.substr(0, line.find('/')), index1, index2);
    CClsProgramLines::SplitDataPart(line);
    CClsProgramLines::TakeReplyLine(line, store, allData, nullptr, model);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  for (int i = 0; i < store.GetCount(); ++i) {
    const DWORD id = store.GetIdAt(i);
    if (WritesBack(id)) CheckWritesBack(id, store, major, model);
  }
  return 0;
}
