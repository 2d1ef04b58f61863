// The ROM file reader and its checks.
#include "console/maintenance/ClsRomFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "console/core/ClsFileAccess.h"

namespace {

constexpr char kKindText420[] = "LM420 ROM File";
constexpr char kKindText530[] = "LM530 ROM File";
static_assert(sizeof kKindText420 - 1 == 14 && sizeof kKindText530 - 1 == 14, "kind texts fill their field");

std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Reads `count` bytes at the current position; true when all came.
bool ReadAll(CClsFileAccess& file, std::uint8_t* into, std::size_t count) {
  while (count > 0) {
    const UINT chunk = static_cast<UINT>(std::min<std::size_t>(count, 1u << 20));
    UINT got = 0;
    file.Read(into, chunk, got);
    if (got == 0) return false;
    into += got;
    count -= got;
  }
  return true;
}

}  // namespace

int CClsRomFile::ParseHeader(const std::uint8_t* bytes, std::size_t count, SRomFileHeader& header) {
  header = SRomFileHeader{};
  if (bytes == nullptr || count < kHeaderRead) return kRomShortHeader;
  header.reserved = {bytes[0], bytes[1]};
  std::memcpy(header.kindText.data(), bytes + 2, header.kindText.size());
  header.model = Le16(bytes + 16);
  header.bootFlag = Le16(bytes + 18);
  header.imageLength = Le32(bytes + 20);
  header.imageSum = Le16(bytes + 24);
  // The version text is a text of at most 65 characters: one that runs to the end of its field
  // without a terminator is a damaged header, never a longer text.
  const std::uint8_t* text = bytes + kVersionOffset;
  const void* end = std::memchr(text, 0, kVersionField);
  if (end == nullptr) return kRomBadHeader;
  const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - text);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < 0x20 || text[i] > 0x7E) return kRomBadHeader;
  }
  header.versionText.assign(reinterpret_cast<const char*>(text), length);
  return kRomOk;
}

std::string CClsRomFile::KindTextFor(int pbxKind) {
  if (pbxKind == 0) return kKindText530;
  if (pbxKind == 1 || pbxKind == 2) return kKindText420;
  return std::string();
}

std::string CClsRomFile::ModelNameFor(int pbxKind) {
  if (pbxKind == 0) return "LM750";
  if (pbxKind == 1 || pbxKind == 2) return "LMD420";
  return std::string();
}

int CClsRomFile::CheckHeader(const SRomFileHeader& header, int pbxKind, int pbxModel, int selectionMode) {
  if (header.reserved[0] != 0 || header.reserved[1] != 0) return kRomBadHeader;
  const std::string kind = KindTextFor(pbxKind);
  if (kind.size() != header.kindText.size() ||
      std::memcmp(kind.data(), header.kindText.data(), header.kindText.size()) != 0) {
    return kRomBadHeader;
  }
  if (header.model != kAnyModel && header.model != pbxModel) return kRomBadHeader;
  const int wanted = selectionMode == kModeBootProgram ? 1 : 0;
  if (header.bootFlag != wanted) return kRomBadHeader;
  return kRomOk;
}

int CClsRomFile::Load(const std::string& path) {
  Clear();
  ULONGLONG size = 0;
  CClsFileAccess file;
  if (file.Open(path, kFileReadBinary, 0) != kFileOk || GetFileSize(path, size) != kFileOk) return kRomOpenFailed;
  std::array<std::uint8_t, kHeaderRead> head{};
  if (size < kHeaderRead || !ReadAll(file, head.data(), head.size())) return kRomShortHeader;
  SRomFileHeader header;
  const int parsed = ParseHeader(head.data(), head.size(), header);
  if (parsed != kRomOk) return parsed;
  // 64-bit sums: the length comes from the file and may be anything up to 4 GiB.
  const std::uint64_t needed = static_cast<std::uint64_t>(kImageOffset) + header.imageLength;
  if (header.imageLength == 0 || header.imageLength > kImageMax || size < needed) return kRomBadLength;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(needed));
  std::copy(head.begin(), head.end(), bytes.begin());
  if (!ReadAll(file, bytes.data() + kHeaderRead, bytes.size() - kHeaderRead)) return kRomReadFailed;
  if (SumOf(bytes.data() + kImageOffset, header.imageLength) != header.imageSum) return kRomBadSum;
  m_header = header;
  m_headerBytes = head;
  m_bytes = std::move(bytes);
  m_fileSize = static_cast<std::size_t>(size);
  return kRomOk;
}

bool CClsRomFile::SameAs(const CClsRomFile& other) const {
  return IsLoaded() && other.IsLoaded() && m_fileSize == other.m_fileSize && m_headerBytes == other.m_headerBytes;
}

void CClsRomFile::Clear() {
  m_header = SRomFileHeader{};
  m_headerBytes.fill(0);
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  m_fileSize = 0;
}

std::uint16_t CClsRomFile::SumOf(const std::uint8_t* bytes, std::size_t count) {
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum = static_cast<std::uint16_t>(sum + bytes[i]);
  return sum;
}

std::array<int, 3> CClsRomFile::VersionFields(const std::string& text) {
  std::array<int, 3> fields{};
  std::size_t field = 0;
  bool stopped = false;  // a field's number ends at its first byte that is no digit
  for (char c : text) {
    const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower >= 'a' && lower <= 'z') break;
    if (lower == '.') {
      if (++field == fields.size()) break;
      stopped = false;
      continue;
    }
    if (lower < '0' || lower > '9') stopped = true;
    if (stopped) continue;
    int& value = fields[field];
    value = value > (INT_MAX - 9) / 10 ? INT_MAX : value * 10 + (lower - '0');
  }
  return fields;
}

int CClsRomFile::CompareVersions(const std::string& current, const std::string& candidate) {
  const std::array<int, 3> a = VersionFields(current);
  const std::array<int, 3> b = VersionFields(candidate);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (b[i] < a[i]) return -1;
    if (b[i] > a[i]) return 1;
  }
  return 0;
}

bool CClsRomFile::DataVersionTakes(const std::string& dataVersion, const std::string& romVersion) {
  return VersionFields(dataVersion)[0] >= VersionFields(romVersion)[0];
}

int CClsRomFile::Percent(std::uint64_t done, std::uint64_t total) {
  if (total == 0) return 0;
  if (done >= total) return 100;
  // done < total here, so done * 100 overflows only for totals above 2^57: divide first then.
  if (done <= UINT64_MAX / 100) return static_cast<int>(done * 100 / total);
  return static_cast<int>(std::min<std::uint64_t>(99, done / (total / 100)));
}
