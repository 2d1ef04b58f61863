// Shared pieces of the system data store tests: a private folder with its own registry (the
// free-space setting that every write needs), and a builder of raw system data files so that
// tests can write good and broken files byte by byte.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/core/ClsRegistry.h"
#include "console/core/ItemSizeTable.h"
#include "platform/base/Types.h"
#include "tests/support/TempFolder.h"

class StoreTestDir {
  TempFolder folder_{"vrlm-store"};

 public:
  StoreTestDir() {
    setenv("VRLM_REGISTRY_DIR", (path + "/registry").c_str(), 1);
    CClsRegistry registry;
    registry.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1);
    registry.SetDword("CheckDiskSize", 1);
    registry.Close();
  }
  std::string File(const std::string& name) const { return path + "/" + name; }
  // Names of the plain files in the folder (to see that no temporary file is left).
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path)) {
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    }
    return names;
  }

  std::string path = folder_.String();
};

inline std::vector<BYTE> ReadAllBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAllBytes(const std::string& path, const std::vector<BYTE>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The bytes of a system data file, field by field.
class RawDataFile {
 public:
  RawDataFile& Int(INT v) {
    const DWORD u = static_cast<DWORD>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(u >> (8 * i)));
    return *this;
  }
  RawDataFile& Text8(const std::string& t) {
    for (std::size_t i = 0; i < 8; ++i) bytes.push_back(i < t.size() ? static_cast<BYTE>(t[i]) : 0);
    return *this;
  }
  RawDataFile& Header(INT kind, INT model, const std::string& console, const std::string& data, INT level) {
    return Int(kind).Int(model).Int(0).Text8(console).Text8(data).Int(level);
  }
  RawDataFile& PbxHeader(INT kind, INT model, const std::string& firmware, const std::string& rom) {
    return Int(kind).Int(model).Int(0).Text8(firmware).Text8(rom).Int(0);
  }
  RawDataFile& Record(DWORD id, const std::vector<BYTE>& block) {
    Int(static_cast<INT>(id)).Int(static_cast<INT>(block.size()));
    bytes.insert(bytes.end(), block.begin(), block.end());
    return *this;
  }
  void WriteTo(const std::string& path) const { WriteAllBytes(path, bytes); }

  std::vector<BYTE> bytes;
};

// Test bytes of an item: a pattern of its id and a seed.
inline std::vector<BYTE> ItemBytes(DWORD id, int size, int seed) {
  std::vector<BYTE> b(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i) b[static_cast<std::size_t>(i)] = static_cast<BYTE>(id * 13u + static_cast<DWORD>(i * 3 + seed));
  return b;
}

// A whole file of a data version: every item of its table, in id order.
inline RawDataFile FullDataFile(int major, int seed, INT kind = 1, INT model = 0) {
  RawDataFile f;
  const std::string version = std::to_string(major) + ".000";
  f.Header(kind, model, "3.000", version, 1).PbxHeader(0xFFFF, 0xFFFF, "", "");
  f.Int(ItemCountOf(ItemSizeTableOf(major)));
  ForEachItemId(ItemSizeTableOf(major), [&](DWORD id, int size) { f.Record(id, ItemBytes(id, size, seed)); });
  return f;
}
