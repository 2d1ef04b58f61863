// The memory map of the PBX: which address ranges the memory dialog may read and write, read
// from the memory map file, and the requests a read or a write of a range is cut into.
//
// Map file: one region per line, three decimal fields separated by ";": start, extent, kind. An
// address a lies in the region when start <= a <= start + extent. Kinds: 2 readable, 3 writable,
// 4 readable and writable; any other kind neither. The regions stay in file order; a line that
// is not three such numbers is skipped.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Types.h"

struct SMemoryRegion {
  long long start = 0;
  long long extent = 0;
  int kind = 0;
};

// One request of a read or write: at most 96 bytes from its first address.
struct SMemoryChunk {
  DWORD address = 0;
  int count = 0;
  std::array<BYTE, 96> data{};  // a write's bytes, zero-padded
};

class CClsMemoryMap {
 public:
  static constexpr int kReadable = 2;
  static constexpr int kWritable = 3;
  static constexpr int kReadWrite = 4;
  static constexpr int kChunkMax = 96;
  static constexpr long long kLastAddress = 0xFFFFFF;

  // False when the file cannot be opened.
  bool Load(const std::string& path);
  // One line of the file; false (and nothing kept) when it is not a region.
  bool AddLine(const std::string& line);
  const std::vector<SMemoryRegion>& Regions() const { return m_regions; }

  // The read of first..last: the regions are walked in file order from `first`, each entered only
  // when it holds the address the walk has reached, never going back or across a gap; readable
  // addresses (kinds 2 and 4) are taken into chunks of at most 96 consecutive bytes, and their
  // kinds into `kinds`. Empty when nothing there can be read.
  std::vector<SMemoryChunk> PlanRead(long long first, long long last, std::map<DWORD, int>& kinds) const;

 private:
  std::vector<SMemoryRegion> m_regions;
};

// The write of a shown range: texts[k] is the byte at first + k as hexadecimal ("" for none). A
// byte is written when its text is one or two hexadecimal digits and its address was read as
// writable (kind 3 or 4 in `kinds`); the others end the chunk in hand.
std::vector<SMemoryChunk> PlanMemoryWrite(DWORD first, const std::vector<std::string>& texts,
                                          const std::map<DWORD, int>& kinds);
// One or two hexadecimal digits: the byte, else -1.
int ParseHexByte(const std::string& text);
