#include "console/shell/ItemPatch.h"

#include <cstring>

namespace {
constexpr std::size_t kEntryBytes = 68;
}

std::vector<SItemPatchEntry> DecodeItemPatchRecord(const std::vector<BYTE>& bytes) {
  std::vector<SItemPatchEntry> out;
  if (bytes.size() < 4) return out;
  std::int32_t count = 0;
  std::memcpy(&count, bytes.data(), 4);
  if (count < 0 || static_cast<std::size_t>(count) > (bytes.size() - 4) / kEntryBytes) return out;
  out.resize(static_cast<std::size_t>(count));
  const BYTE* p = bytes.data() + 4;
  for (SItemPatchEntry& e : out) {
    std::memcpy(&e.itemId, p, 4);
    std::memcpy(e.first.data(), p + 4, 32);
    std::memcpy(e.second.data(), p + 36, 32);
    p += kEntryBytes;
  }
  return out;
}
