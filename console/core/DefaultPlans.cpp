// The default numbering plans and the numbering rules.
#include "console/core/DefaultPlans.h"

#include <algorithm>
#include <cstring>

#include "console/core/ClsFileAccess.h"
#include "console/core/ClsRegistry.h"

namespace {

bool Holds(const std::vector<std::string>& jacks, std::size_t first, std::size_t last, const std::string& number) {
  for (std::size_t j = first; j < last && j < jacks.size(); ++j) {
    if (jacks[j] == number) return true;
  }
  return false;
}

bool Fits(const SPlanRecord& r, int model) {
  const auto threeDigits = [](int v) { return v >= 0 && v <= 999; };
  return r.model == model && threeDigits(r.lowest) && threeDigits(r.highest) && r.lowest <= r.highest &&
         r.firstDefault >= r.lowest && r.lastDefault <= r.highest &&
         // In 64 bits: ends far apart must not wrap round to a difference of 23.
         static_cast<long long>(r.lastDefault) - r.firstDefault == kPlanJacks - 1;
}

int ReadInt(const BYTE* p) {
  return static_cast<int>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
                          static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

int ClampPlan(int plan) { return std::clamp(plan, 1, 3); }

std::string DefaultPlanPath() {
  CClsRegistry key;
  if (key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 0) != ERROR_SUCCESS) return {};
  std::string folder;
  const bool read = key.GetString("InstallPath", folder) == ERROR_SUCCESS;
  key.Close();
  if (!read || folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  return folder + "DefPlanExt";
}

int ReadDefaultPlans(const std::string& path, int model, PlanRecords& out) {
  if (model < 0 || model >= kPlanModels) return kPlanFileDoesNotFit;
  CClsFileAccess file;
  if (const int opened = file.Open(path, kFileReadBinary, 0)) return opened;
  BYTE head[4] = {};
  UINT count = 0;
  if (file.Read(head, sizeof head, count) != kFileOk) return kFileShortRead;
  const int groups = ReadInt(head);
  if (groups < 1 || groups > kPlanModels) return kPlanFileDoesNotFit;
  if (model >= groups) return kFileShortRead;
  constexpr UINT kRecord = 24;
  if (file.Skip(static_cast<ULONGLONG>(model) * 3 * kRecord) != kFileOk) return kFileShortRead;
  PlanRecords read{};
  for (SPlanRecord& r : read) {
    BYTE raw[kRecord] = {};
    if (file.Read(raw, kRecord, count) != kFileOk) return kFileShortRead;
    r = {ReadInt(raw), ReadInt(raw + 4), ReadInt(raw + 8), ReadInt(raw + 12), ReadInt(raw + 16), ReadInt(raw + 20)};
    if (!Fits(r, model)) return kPlanFileDoesNotFit;
  }
  out = read;
  return 0;
}

void RenumberUpperJacks(std::vector<std::string>& jacks, const SPlanRecord& plan) {
  jacks.resize(kPlanJacks);
  for (std::size_t j = 8; j < jacks.size(); ++j) {
    for (int n = plan.lowest; n <= plan.highest; ++n) {
      const std::string number = std::to_string(n);
      // The jack's own number counts as free for it: a second renumbering changes nothing.
      if (!Holds(jacks, 0, j, number) && !Holds(jacks, j + 1, jacks.size(), number)) {
        jacks[j] = number;
        break;
      }
    }
  }
}

std::vector<std::string> OfferedOnLoad(const std::string& own, const std::vector<std::string>& jacks,
                                       const SPlanRecord& plan) {
  std::vector<std::string> out{own};
  for (int n = plan.lowest; n <= plan.highest; ++n) {
    const std::string number = std::to_string(n);
    if (!Holds(jacks, 0, 8, number)) out.push_back(number);
  }
  return out;
}

std::vector<std::string> OfferedAfterPlanChange(int jack, const SPlanRecord& plan) {
  std::vector<std::string> out{std::to_string(plan.firstDefault + jack - 1)};
  for (int n = plan.lowest; n <= plan.highest; ++n) {
    if (n < plan.firstDefault || n > plan.lastDefault) out.push_back(std::to_string(n));
  }
  return out;
}
