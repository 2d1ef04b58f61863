// Per-model feature table (see ClsFeatureTable.h).
#include "console/core/ClsFeatureTable.h"

#include "console/core/ClsAppServices.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsDataStoreHost.h"
#include "console/core/ClsDataVersion.h"

namespace {
// Which console state a run of feature ids depends on.
enum class Rule { Always, NotModel1, Model13, Model1, NotPbxKind2, NotV1NotModel1, Model4002, Model4109 };

struct SFeatureRange {
  DWORD first;
  DWORD last;
  Rule rule;
};

constexpr SFeatureRange kFeatures[] = {
    {1100, 1109, Rule::Always},        {1110, 1110, Rule::NotModel1},
    {1111, 1111, Rule::Always},        {1200, 1206, Rule::Always},
    {1300, 1303, Rule::Always},        {1304, 1304, Rule::Model13},
    {1305, 1305, Rule::Model1},        {1400, 1401, Rule::Always},
    {1500, 1504, Rule::Always},        {1600, 1603, Rule::NotModel1},
    {1700, 1703, Rule::Always},        {1800, 1801, Rule::NotModel1},
    {1900, 1902, Rule::Always},        {2000, 2002, Rule::NotPbxKind2},
    {2200, 2203, Rule::Always},        {2300, 2301, Rule::NotModel1},
    {2400, 2404, Rule::NotV1NotModel1}, {4000, 4001, Rule::Always},
    {4002, 4002, Rule::Model4002},     {4003, 4004, Rule::Always},
    {4100, 4108, Rule::Always},        {4109, 4109, Rule::Model4109},
};

bool Applies(Rule rule, int m, int k, int v) {
  switch (rule) {
    case Rule::Always: return true;
    case Rule::NotModel1: return m != 1;
    case Rule::Model13: return m == 13;
    case Rule::Model1: return m == 1;
    case Rule::NotPbxKind2: return k != 2;
    case Rule::NotV1NotModel1: return v != 1 && m != 1;
    case Rule::Model4002: return m != 1 && m != 8 && m != 9 && m != 10 && m != 21;
    case Rule::Model4109: return m == 8 || m == 9 || m == 11 || m == 16;
  }
  return false;
}
}  // namespace

int CClsFeatureTable::Build(int major) {
  features_.clear();
  const CClsAppServices* app = CClsAppServices::Get();
  const int m = app != nullptr ? app->GetModel() : 0;
  const int k = app != nullptr ? app->GetPbxType() : 0;
  for (const SFeatureRange& r : kFeatures) {
    for (DWORD id = r.first; id <= r.last; ++id) {
      features_[id] = Applies(r.rule, m, k, major) ? 1 : 0;
    }
  }
  return 1;
}

int CClsFeatureTable::Rebuild() {
  int major = 0;
  if (host_ != nullptr) {
    major = host_->GetDataVersion().GetCurrent();
  }
  return Build(major);
}

int CClsFeatureTable::IsAvailable(int kind, DWORD id) const {
  if (kind == 0) {
    return store_ != nullptr && store_->GetItemSize(id) != 0 ? 1 : 0;
  }
  const auto it = features_.find(id);
  return it != features_.end() ? it->second : 0;
}
