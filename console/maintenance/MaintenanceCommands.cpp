// The one-item maintenance commands.
#include "console/maintenance/MaintenanceCommands.h"

#include "console/core/ClsItemIdList.h"
#include "console/core/ClsSystemData.h"
#include "console/maintenance/ClsMaintenanceHost.h"

namespace {

constexpr DWORD kDisaOgmClearItem = 0x10000257u;   // 599: "599S//"
constexpr DWORD kVoiceCardInitItem = 0x10000328u;  // 808: "808S//"

// The block is one 32-bit value 1 (the line carries no value); the manager's own boxes are off
// for the write.
int WriteCommandItem(DWORD id) {
  CClsMaintenanceHost* host = CClsMaintenanceHost::Get();
  if (host == nullptr) return kDataFailed;
  CClsSystemData& data = host->GetDataManager();
  const CClsItemIdList list{id};
  const BYTE block[4] = {1, 0, 0, 0};
  data.SetInteractive(0);
  const int result = data.WriteItems(list, block, TRUE);
  data.SetInteractive(1);
  return result;
}

}  // namespace

int SendDisaOgmClear() { return WriteCommandItem(kDisaOgmClearItem); }
int SendBVCardInitialize() { return WriteCommandItem(kVoiceCardInitItem); }
