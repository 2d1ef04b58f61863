// Helpers of the end-to-end transfer tests: an item's block out of a store, and a data setting
// of a few changed items written to the PBX over a link.
#pragma once

#include <cstddef>
#include <vector>

#include "console/connect/ClsTransferRunner.h"
#include "console/core/ClsDataBlockStore.h"

namespace endtoend {

// The item's block as the store holds it (empty when it holds none).
inline std::vector<BYTE> BlockOf(const CClsDataBlockStore& store, DWORD id) {
  std::vector<BYTE> b(static_cast<std::size_t>(store.GetItemSize(id)));
  if (store.GetItem(id, b.data(), static_cast<int>(b.size())) != 1) b.clear();
  return b;
}

// Writes the items, their new blocks taken from `changed` (and kept in `blocks`), by a data
// setting on behalf of `store`; returns the runner's outcome, with its code.
inline int WriteItems(CClsCommLink& link, CClsDataBlockStore& store, const CClsDataBlockStore& changed,
                      const std::vector<DWORD>& ids, std::vector<std::vector<BYTE>>& blocks, int& code) {
  SDataSettingRequest set;
  set.store = &store;
  for (DWORD id : ids) blocks.push_back(BlockOf(changed, id));
  for (std::size_t i = 0; i < ids.size(); ++i) {
    set.ids.push_back(ids[i]);
    set.blocks.push_back(blocks[i].data());
  }
  CClsTransferRunner runner(link, nullptr);
  return runner.RunDataSetting(set, code);
}

}  // namespace endtoend
