// One value written into a registry key that holds many values, beside a plain safe replace of a
// hive file of the same size (counter "x_plain": time per write over the plain write's). Names
// are found through an index, so a write costs what writing the hive's text out costs: it grows
// with the number of values, not with its square.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/file/File.h"
#include "platform/registry/Registry.h"

namespace {

std::string MakeFolder() {
  char pattern[] = "/tmp/vrlm-regbench-XXXXXX";
  const char* made = mkdtemp(pattern);
  setenv("VRLM_REGISTRY_DIR", made != nullptr ? made : "/tmp", 1);
  return made != nullptr ? made : "/tmp";
}

void BM_SetValueAmong(benchmark::State& state) {
  static const std::string folder = MakeFolder();
  const int count = static_cast<int>(state.range(0));
  std::string hive = "VRLM420 registry 1\n[Software]\n[Software\\Bench]\n";
  for (int i = 0; i < count; ++i) hive += "Name" + std::to_string(i) + "=sz:v%00\n";
  const std::string path = folder + "/user/hive.reg";
  CreateDirectories(folder + "/user");
  std::ofstream(path, std::ios::binary | std::ios::trunc) << hive;
  HKEY key = 0;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Bench", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    state.SkipWithError("open failed");
    return;
  }
  const std::string plainPath = folder + "/plain.reg";
  const auto plainStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) ReplaceFile(plainPath, hive.data(), hive.size());
  const double plain = std::chrono::duration<double>(std::chrono::steady_clock::now() - plainStart).count() / 5;
  int n = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const std::string text = std::to_string(++n);
    RegSetValueEx(key, "Name1", REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                  static_cast<DWORD>(text.size() + 1));
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  RegCloseKey(key);
  state.counters["x_plain"] = each / plain;
}

BENCHMARK(BM_SetValueAmong)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
