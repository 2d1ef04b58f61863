// Which features (menu items, screens, print pages, side-menu entries) exist for the console's
// model/country index, PBX kind and the data version in force.
#pragma once

#include <map>

#include "platform/base/Types.h"

class CClsDataBlockStore;
class CClsDataStoreHost;

class CClsFeatureTable {
 public:
  explicit CClsFeatureTable(CClsDataStoreHost* host) : host_(host) {}

  // Empties the table and fills it for a data version major. Returns 1.
  int Build(int major);
  // Build with the data version major in force (the caller then rebuilds the program list).
  int Rebuild();
  // kind 0: 1 when the id is an item of the item store's size table; any other kind: the
  // feature's value, 0 when it is not in the table.
  int IsAvailable(int kind, DWORD id) const;
  void Clear() { features_.clear(); }
  // The store whose size table answers kind 0 (the manager's current store).
  void SetItemStore(const CClsDataBlockStore* store) { store_ = store; }

 private:
  CClsDataStoreHost* host_;
  const CClsDataBlockStore* store_ = nullptr;
  std::map<DWORD, int> features_;
};
