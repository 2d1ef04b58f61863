// In-memory store of system data items: one block of bytes per item id, each exactly the size
// that the selected item size table gives for it. The system data manager owns three of them.
#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/core/ItemSizeTable.h"
#include "platform/base/Types.h"

class CClsDataBlockStore {
 public:
  CClsDataBlockStore() = default;
  ~CClsDataBlockStore() = default;
  CClsDataBlockStore(const CClsDataBlockStore&) = delete;
  CClsDataBlockStore& operator=(const CClsDataBlockStore&) = delete;

  // Selects the size table of a data version major (1: its own table, any other: the larger
  // one). Stored items stay; callers clear (or convert) the store after a change. Returns 1.
  int SelectSizeTable(int major);
  // Selects a given table (kept by reference: it must outlive the store's use of it).
  int SelectSizeTable(std::span<const SItemSizeRange> table) {
    table_ = table;
    return 1;
  }
  // Size of the id in the selected table; 0 when the table does not hold it.
  int GetItemSize(DWORD id) const;

  // 1 done; 0 when the id is not in the table, the size is not the table size or the source is
  // null. A stored item is overwritten in place; a new one is appended in storing order.
  [[nodiscard]] int SetItem(DWORD id, const void* source, int size);
  // 1 copied; 0 when the id is not in the table, the size differs, the destination is null or
  // the item is not stored.
  int GetItem(DWORD id, void* destination, int size) const;
  // 0 for an id outside the table; 1 when removed or not stored at all.
  int RemoveItem(DWORD id);
  // 1 when the id is stored with a block.
  int HasItem(DWORD id) const;
  int GetCount() const;
  // Id at an index in storing order; 0 for an index outside the store.
  DWORD GetIdAt(int index) const;
  // Frees every block; the size table stays.
  void Clear();
  // Exchanges the whole contents (table and items) with another store.
  void Swap(CClsDataBlockStore& other) noexcept {
    std::swap(table_, other.table_);
    ids_.swap(other.ids_);
    blocks_.swap(other.blocks_);
    index_.swap(other.index_);
  }

  // The selected table (empty before the first SelectSizeTable).
  std::span<const SItemSizeRange> GetSizeTable() const { return table_; }

 private:
  int Find(DWORD id) const;

  std::span<const SItemSizeRange> table_;
  std::vector<DWORD> ids_;                          // storing order
  std::vector<std::unique_ptr<BYTE[]>> blocks_;     // parallel to ids_
  std::unordered_map<DWORD, std::size_t> index_;     // id -> its place in ids_
};
