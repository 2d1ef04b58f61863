// The list of item ids that a caller hands to the system data manager. Its companion, the item
// buffer, holds the listed items' blocks back to back in list order, each of its table size.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "platform/base/Types.h"

class CClsItemIdList {
 public:
  CClsItemIdList() = default;
  CClsItemIdList(std::initializer_list<DWORD> ids) : ids_(ids) {}

  void AddTail(DWORD id) { ids_.push_back(id); }
  void RemoveAll() { ids_.clear(); }
  int GetCount() const { return static_cast<int>(ids_.size()); }
  bool IsEmpty() const { return ids_.empty(); }
  // Id at a position; 0 for a position outside the list.
  DWORD GetAt(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < ids_.size() ? ids_[static_cast<std::size_t>(index)] : 0;
  }

  std::vector<DWORD>::const_iterator begin() const { return ids_.begin(); }
  std::vector<DWORD>::const_iterator end() const { return ids_.end(); }

 private:
  std::vector<DWORD> ids_;
};
