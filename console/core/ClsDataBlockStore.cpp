// In-memory store of system data items by id (see ClsDataBlockStore.h).
#include "console/core/ClsDataBlockStore.h"

#include <cstring>

int CClsDataBlockStore::SelectSizeTable(int major) {
  table_ = ItemSizeTableOf(major);
  return 1;
}

int CClsDataBlockStore::GetItemSize(DWORD id) const { return ItemSizeIn(table_, id); }

int CClsDataBlockStore::Find(DWORD id) const {
  const auto it = index_.find(id);
  return it != index_.end() ? static_cast<int>(it->second) : -1;
}

int CClsDataBlockStore::SetItem(DWORD id, const void* source, int size) {
  // The size is checked before anything is searched or allocated, so a block of any other size
  // than the table's can never enter the store.
  const int tableSize = GetItemSize(id);
  if (tableSize == 0 || size != tableSize || source == nullptr) {
    return 0;
  }
  const int at = Find(id);
  if (at >= 0) {
    std::memmove(blocks_[static_cast<std::size_t>(at)].get(), source, static_cast<std::size_t>(size));
    return 1;
  }
  auto block = std::make_unique<BYTE[]>(static_cast<std::size_t>(size));
  std::memcpy(block.get(), source, static_cast<std::size_t>(size));
  index_.emplace(id, ids_.size());
  ids_.push_back(id);
  blocks_.push_back(std::move(block));
  return 1;
}

int CClsDataBlockStore::GetItem(DWORD id, void* destination, int size) const {
  const int tableSize = GetItemSize(id);
  if (tableSize == 0 || size != tableSize || destination == nullptr) {
    return 0;
  }
  const int at = Find(id);
  if (at < 0) {
    return 0;
  }
  std::memmove(destination, blocks_[static_cast<std::size_t>(at)].get(), static_cast<std::size_t>(size));
  return 1;
}

int CClsDataBlockStore::RemoveItem(DWORD id) {
  if (GetItemSize(id) == 0) {
    return 0;
  }
  const int at = Find(id);
  if (at < 0) {
    return 1;
  }
  ids_.erase(ids_.begin() + at);
  blocks_.erase(blocks_.begin() + at);
  index_.erase(id);
  for (std::size_t i = static_cast<std::size_t>(at); i < ids_.size(); ++i) {
    index_[ids_[i]] = i;  // the later entries moved up one place
  }
  return 1;
}

int CClsDataBlockStore::HasItem(DWORD id) const { return Find(id) >= 0 ? 1 : 0; }

int CClsDataBlockStore::GetCount() const { return static_cast<int>(ids_.size()); }

DWORD CClsDataBlockStore::GetIdAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= ids_.size()) {
    return 0;
  }
  return ids_[static_cast<std::size_t>(index)];
}

void CClsDataBlockStore::Clear() {
  ids_.clear();
  blocks_.clear();
  index_.clear();
}
