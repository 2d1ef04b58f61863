// The memory map and the requests of a memory read or write.
#include "console/maintenance/ClsMemoryMap.h"

#include <cctype>

#include "console/core/ClsFileAccess.h"
#include "console/core/CsvString.h"

namespace {

// A decimal number of at most 12 digits (a region's start or extent): false for anything else.
bool ParseDecimal(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 12) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string Trimmed(const std::string& text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return text.substr(from, to - from);
}

bool Readable(int kind) { return kind == CClsMemoryMap::kReadable || kind == CClsMemoryMap::kReadWrite; }
bool Writable(int kind) { return kind == CClsMemoryMap::kWritable || kind == CClsMemoryMap::kReadWrite; }

void Close(std::vector<SMemoryChunk>& chunks, SMemoryChunk& current) {
  if (current.count > 0) chunks.push_back(current);
  current = SMemoryChunk{};
}

void Take(std::vector<SMemoryChunk>& chunks, SMemoryChunk& current, DWORD address, int byte) {
  if (current.count == 0) current.address = address;
  if (byte >= 0) current.data[static_cast<std::size_t>(current.count)] = static_cast<BYTE>(byte);
  if (++current.count == CClsMemoryMap::kChunkMax) Close(chunks, current);
}

}  // namespace

bool CClsMemoryMap::Load(const std::string& path) {
  m_regions.clear();
  CClsFileAccess file;
  if (file.Open(path, kFileReadText, 0) != kFileOk) return false;
  std::string line;
  while (file.ReadLine(line) == kFileOk) AddLine(line);
  file.Close();
  return true;
}

bool CClsMemoryMap::AddLine(const std::string& line) {
  std::string fields[3];
  for (int i = 0; i < 3; ++i) CsvGetField(line, i, fields[i], ';');
  SMemoryRegion region;
  long long kind = 0;
  if (!ParseDecimal(Trimmed(fields[0]), region.start) || !ParseDecimal(Trimmed(fields[1]), region.extent) ||
      !ParseDecimal(Trimmed(fields[2]), kind) || kind > 99) {
    return false;
  }
  region.kind = static_cast<int>(kind);
  m_regions.push_back(region);
  return true;
}

std::vector<SMemoryChunk> CClsMemoryMap::PlanRead(long long first, long long last, std::map<DWORD, int>& kinds) const {
  std::vector<SMemoryChunk> chunks;
  SMemoryChunk current;
  long long a = first;
  bool done = first > last;
  for (const SMemoryRegion& region : m_regions) {
    if (done) break;
    const long long end = region.start + region.extent;
    if (a < region.start || a > end) continue;  // not holding the address reached: passed over
    while (true) {
      if (Readable(region.kind)) {
        kinds[static_cast<DWORD>(a)] = region.kind;
        Take(chunks, current, static_cast<DWORD>(a), -1);
      } else {
        Close(chunks, current);
      }
      ++a;
      if (a > last) {
        done = true;
        break;
      }
      if (a > end) break;
    }
  }
  Close(chunks, current);
  return chunks;
}

int ParseHexByte(const std::string& text) {
  if (text.empty() || text.size() > 2) return -1;
  int value = 0;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const int digit = u >= '0' && u <= '9' ? u - '0' : u >= 'A' && u <= 'F' ? u - 'A' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

std::vector<SMemoryChunk> PlanMemoryWrite(DWORD first, const std::vector<std::string>& texts,
                                          const std::map<DWORD, int>& kinds) {
  std::vector<SMemoryChunk> chunks;
  SMemoryChunk current;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    const DWORD address = first + static_cast<DWORD>(k);
    const auto kind = kinds.find(address);
    const int byte = ParseHexByte(texts[k]);
    if (byte >= 0 && kind != kinds.end() && Writable(kind->second)) {
      Take(chunks, current, address, byte);
    } else {
      Close(chunks, current);
    }
  }
  Close(chunks, current);
  return chunks;
}
