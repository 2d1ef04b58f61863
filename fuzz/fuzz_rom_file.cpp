// ROM files of PBX software: any bytes as a ROM file (header, lengths, sum, the whole read), the
// header's rules for every PBX kind and selection mode, and its version text compared both ways.
#include <algorithm>
#include <cstring>
#include <string>

#include "console/maintenance/ClsRomFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SRomFileHeader header;
  if (CClsRomFile::ParseHeader(data, size, header) == kRomOk) {
    for (int kind = 0; kind <= 3; ++kind) {
      for (int mode = 0; mode <= 2; ++mode) CClsRomFile::CheckHeader(header, kind, header.model & 0x1F, mode);
    }
    CClsRomFile::CompareVersions("3.000", header.versionText);
    CClsRomFile::CompareVersions(header.versionText, "2.01a");
    CClsRomFile::DataVersionTakes("3.000", header.versionText);
    CClsRomFile::Percent(header.imageSum, header.imageLength);
  }
  // The version comparison on any text, not only one that passed the header's rules.
  const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 128));
  CClsRomFile::CompareVersions(text, text);

  CClsRomFile file;
  const std::string path = RunFolder().Write("Rom.s", data, size);
  if (file.Load(path) == kRomOk && file.ImageLength() > 0) {
    // The image the install would send lies inside what was read.
    volatile std::uint8_t last = file.Image()[file.ImageLength() - 1];
    (void)last;
    CClsRomFile again;
    again.Load(path);
    if (!again.SameAs(file)) __builtin_trap();
  }
  return 0;
}
