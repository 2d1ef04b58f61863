// Ini files through the private-profile calls: sections, keys, lists and numbers read from any
// file; now and then a value written, which rewrites the file from what was read.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/registry/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(32);
  const std::string key = in.ConsumeRandomLengthString(32);
  const DWORD outSize = in.ConsumeIntegralInRange<DWORD>(0, 512);
  const bool write = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  const std::vector<std::uint8_t> text = in.ConsumeRemainingBytes<std::uint8_t>();
  const std::string path = RunFolder().Write("Screen.ini", text.data(), text.size());

  std::vector<char> out(outSize + 1, 'x');  // one byte beyond what the calls are told
  GetPrivateProfileString(nullptr, nullptr, "", out.data(), outSize, path.c_str());
  GetPrivateProfileString(section.c_str(), nullptr, "", out.data(), outSize, path.c_str());
  GetPrivateProfileString(section.c_str(), key.c_str(), "default ", out.data(), outSize, path.c_str());
  GetPrivateProfileInt(section.c_str(), key.c_str(), -1, path.c_str());
  GetPrivateProfileSection(section.c_str(), out.data(), outSize, path.c_str());
  GetPrivateProfileSectionNames(out.data(), outSize, path.c_str());
  if (out[outSize] != 'x') std::abort();
  if (write) {
    WritePrivateProfileString(section.c_str(), key.c_str(), "1", path.c_str());
    GetPrivateProfileString(section.c_str(), key.c_str(), "", out.data(), outSize, path.c_str());
  }
  return 0;
}
