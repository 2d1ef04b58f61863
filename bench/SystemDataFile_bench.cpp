// Load and save of a full system data file (data version 2 table: 362 items, 106,468 bytes of
// items) beside plain reading and writing of the same number of bytes, so that the overhead of
// the data file code over the disk shows (counter "x_plain": time per run over the plain run's).
// BM_LoadAndSave is the whole round: a load and a save of the file against a reference that does
// the same durable steps on the same bytes (one read; write a temporary file, fsync, rename,
// fsync of the folder), measured in turns in the same run (counter "ratio").
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/core/FakeDataStoreHost.h"
#include "console/core/FakeDataTransfer.h"
#include "console/core/StoreTestEnv.h"
#include "console/core/ClsSystemData.h"

namespace {

struct Fixture {
  Fixture() {
    app.mode = 4;
    host.defaultPath = dir.File("Default.vzd");
    full = FullDataFile(3, 1);
    full.WriteTo(host.defaultPath);
    full.WriteTo(dir.File("Full.vzd"));
  }
  StoreTestDir dir;
  FakeAppServices app;
  FakeDataStoreHost host;
  FakeDataTransfer transfer;
  CClsSystemData data{&host, &transfer};
  RawDataFile full;
};

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('/')); }

Fixture& Env() {
  static Fixture f;
  return f;
}

// Plain read of a whole file with one read(2).
void PlainRead(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const ssize_t n = ::read(fd, buffer.data(), buffer.size());
  benchmark::DoNotOptimize(n);
  ::close(fd);
}

// Plain write of the same bytes as a safe replace does it: temporary file, fsync, rename.
void PlainWrite(const std::string& path, const std::vector<BYTE>& bytes) {
  const std::string temp = path + ".plain";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  benchmark::DoNotOptimize(n);
  ::fsync(fd);
  ::close(fd);
  std::rename(temp.c_str(), path.c_str());
}

// The durable replace of the reference: temporary file, write, fsync, rename, folder fsync.
void DurableWrite(const std::string& folder, const std::string& path, const std::vector<BYTE>& bytes) {
  const std::string temp = path + ".plain";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const ssize_t n = ::write(fd, bytes.data(), bytes.size());
  benchmark::DoNotOptimize(n);
  ::fsync(fd);
  ::close(fd);
  std::rename(temp.c_str(), path.c_str());
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(dir);
  ::close(dir);
}

template <typename Fn>
double SecondsPerRun(Fn&& fn, int runs) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void BM_LoadFullFile(benchmark::State& state) {
  Fixture& f = Env();
  const std::string path = f.dir.File("Full.vzd");
  std::vector<char> buffer(f.full.bytes.size());
  const double plain = SecondsPerRun([&] { PlainRead(path, buffer); }, 50);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (f.data.LoadFile(path, 1) != kDataDone) state.SkipWithError("load failed");
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.full.bytes.size()));
  state.counters["x_plain"] = each / plain;
}

void BM_PlainReadSameBytes(benchmark::State& state) {
  Fixture& f = Env();
  const std::string path = f.dir.File("Full.vzd");
  std::vector<char> buffer(f.full.bytes.size());
  for (auto _ : state) PlainRead(path, buffer);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}

void BM_SaveFullFile(benchmark::State& state) {
  Fixture& f = Env();
  if (f.data.LoadFile(f.dir.File("Full.vzd"), 1) != kDataDone) state.SkipWithError("load failed");
  const std::string path = f.dir.File("Saved.vzd");
  const double plain = SecondsPerRun([&] { PlainWrite(f.dir.File("Plain.vzd"), f.full.bytes); }, 20);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (f.data.SaveFile(path) != kDataDone) state.SkipWithError("save failed");
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.full.bytes.size()));
  state.counters["x_plain"] = each / plain;
}

void BM_PlainWriteSameBytes(benchmark::State& state) {
  Fixture& f = Env();
  const std::string path = f.dir.File("Plain.vzd");
  for (auto _ : state) PlainWrite(path, f.full.bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.full.bytes.size()));
}

void BM_LoadAndSave(benchmark::State& state) {
  Fixture& f = Env();
  const std::string source = f.dir.File("Full.vzd");
  const std::string saved = f.dir.File("Saved.vzd");
  const std::string plainPath = f.dir.File("Plain.vzd");
  const std::string folder = FolderOf(source);
  std::vector<char> buffer(f.full.bytes.size());
  double ours = 0, reference = 0;
  for (auto _ : state) {
    // In turns, so that both see the same state of the disk and the machine.
    const auto a = std::chrono::steady_clock::now();
    if (f.data.LoadFile(source, 1) != kDataDone || f.data.SaveFile(saved) != kDataDone) {
      state.SkipWithError("load or save failed");
      break;
    }
    const auto b = std::chrono::steady_clock::now();
    PlainRead(source, buffer);
    DurableWrite(folder, plainPath, f.full.bytes);
    const auto c = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double>(b - a).count();
    reference += std::chrono::duration<double>(c - b).count();
  }
  if (reference > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n * 1e6;
    state.counters["reference_us"] = reference / n * 1e6;
    state.counters["ratio"] = ours / reference;
  }
}

BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadSameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFullFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainWriteSameBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
