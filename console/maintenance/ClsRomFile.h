// A ROM file of PBX software: a 256-byte header and the software image behind it. The file is
// outside input: every field of the header is checked against the file before anything of it
// goes to the PBX, and the file read again before a download must still be the one selected.
//
// Header (little-endian; only its first 92 bytes are read):
//   0   2 bytes  reserved, both 0
//   2  14 bytes  file kind text, no terminator ("LM530 ROM File" for PBX kind 0, "LM420 ROM
//                File" for kinds 1 and 2)
//  16  u16       model/country index, 0xFFFF for any model
//  18  u16       1 for a boot program, 0 for the main software
//  20  u32       image length
//  24  u16       image sum: the 16-bit sum of the image bytes
//  26  66 bytes  version text ("2.01a"), closed by a NUL inside the field, printable ASCII
//  92 164 bytes  not read
// 256 image      the bytes sent to the PBX; the file holds at least the image length of them
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Results of reading and checking a ROM file.
enum ERomResult : int {
  kRomOk = 0,
  kRomOpenFailed,      // the file cannot be opened (or is not a plain file)
  kRomShortHeader,     // fewer than the 92 header bytes
  kRomBadHeader,       // reserved bytes, kind text, model, boot flag or version text refused
  kRomBadLength,       // image length 0 or above the limit, or the file shorter than it says
  kRomBadSum,          // the image does not have the header's sum
  kRomReadFailed,      // the file could not be read to its end
};

struct SRomFileHeader {
  std::array<std::uint8_t, 2> reserved{};
  std::array<char, 14> kindText{};
  std::uint16_t model = 0;
  std::uint16_t bootFlag = 0;
  std::uint32_t imageLength = 0;
  std::uint16_t imageSum = 0;
  std::string versionText;  // at most 65 characters
};

class CClsRomFile {
 public:
  static constexpr std::size_t kHeaderRead = 92;
  static constexpr std::size_t kImageOffset = 256;
  static constexpr std::size_t kVersionOffset = 26;
  static constexpr std::size_t kVersionField = 66;
  // No PBX software comes near this; a larger length is a damaged file, not an image to hold.
  static constexpr std::uint32_t kImageMax = 32u << 20;
  static constexpr std::uint16_t kAnyModel = 0xFFFF;
  // Selection modes: the full install, the software update alone, the boot program.
  static constexpr int kModeFullInstall = 0;
  static constexpr int kModeUpdateOnly = 1;
  static constexpr int kModeBootProgram = 2;

  // The 92 header bytes (any bytes: outside input). kRomOk, kRomShortHeader or kRomBadHeader
  // (a version text without its terminator in its field, or with a byte outside 0x20 to 0x7E).
  static int ParseHeader(const std::uint8_t* bytes, std::size_t count, SRomFileHeader& header);
  // The header against the connected PBX and the selection mode, in this order: the reserved
  // bytes, the kind text of the PBX kind, the model (0xFFFF passes), the boot flag (1 only in
  // mode 2, 0 only in modes 0 and 1). kRomOk or kRomBadHeader.
  static int CheckHeader(const SRomFileHeader& header, int pbxKind, int pbxModel, int selectionMode);
  // "LM530 ROM File" for PBX kind 0, "LM420 ROM File" for 1 and 2, empty for others; the model
  // names "LM750" and "LMD420" the same way.
  static std::string KindTextFor(int pbxKind);
  static std::string ModelNameFor(int pbxKind);

  // Reads the whole file: the header parsed, the length checked against the file, the sum
  // checked. On kRomOk the object holds the file; on any other result it holds nothing.
  int Load(const std::string& path);
  bool IsLoaded() const { return !m_bytes.empty(); }
  const SRomFileHeader& Header() const { return m_header; }
  // The image (the header's length of bytes from offset 256), and the whole file's size.
  const std::uint8_t* Image() const { return m_bytes.empty() ? nullptr : m_bytes.data() + kImageOffset; }
  std::uint32_t ImageLength() const { return m_header.imageLength; }
  std::size_t FileSize() const { return m_fileSize; }
  // The same file as one loaded before: the same size and the same header bytes.
  bool SameAs(const CClsRomFile& other) const;
  void Clear();

  static std::uint16_t SumOf(const std::uint8_t* bytes, std::size_t count);

  // Version texts compared as the install does: lower-cased, cut before the first letter a to z,
  // the fields 0 to 2 between "." read as decimal numbers (absent or empty fields 0, a number
  // too large for a field saturates). -1 when `candidate` is older, 0 equal, 1 newer.
  static std::array<int, 3> VersionFields(const std::string& text);
  static int CompareVersions(const std::string& current, const std::string& candidate);
  // The console's data version ("N.000") takes software whose first version number is at most N.
  static bool DataVersionTakes(const std::string& dataVersion, const std::string& romVersion);
  // done * 100 / total without overflow, 0 to 100 (0 for a total of 0).
  static int Percent(std::uint64_t done, std::uint64_t total);

 private:
  SRomFileHeader m_header;
  std::array<std::uint8_t, kHeaderRead> m_headerBytes{};
  std::vector<std::uint8_t> m_bytes;  // the file up to the end of the image
  std::size_t m_fileSize = 0;
};
