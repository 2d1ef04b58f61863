// Test double of the transfer dialogs: each run takes the next scripted ending (done, cancelled,
// failed with a result code; done when the script is empty), records what it was asked and,
// when it ends done, behaves as the PBX would: a data-getting run fills the requested items
// (all items of the store's table in all-data mode) from `pbx`, a data-setting run copies the
// items it was given into `pbx`.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsDataTransfer.h"

class FakeDataTransfer : public CClsDataTransfer {
 public:
  struct Ending {
    int result = kTransferDone;
    int code = -1;
  };
  static Ending Done() { return {kTransferDone, -1}; }
  static Ending Cancelled() { return {kTransferCancelled, 1}; }
  static Ending Failed(int code) { return {kTransferFailed, code}; }

  // The bytes the PBX holds for an item; items it lacks read as a pattern of the id.
  static std::vector<BYTE> Pattern(DWORD id, int size, int seed = 0) {
    std::vector<BYTE> b(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) b[static_cast<std::size_t>(i)] = static_cast<BYTE>(id * 31u + static_cast<DWORD>(i * 7 + seed));
    return b;
  }

  int RunDataGetting(const SDataGettingRequest& request, int& resultCode) override {
    gets.push_back(request);
    if (whileRunning) whileRunning();
    const Ending e = Next();
    resultCode = e.code;
    if (e.result == kTransferDone && request.store != nullptr) {
      CClsDataBlockStore& store = *request.store;
      auto fill = [&](DWORD id, int size) {
        const auto it = pbx.find(id);
        const std::vector<BYTE> b = it != pbx.end() ? it->second : Pattern(id, size, seed);
        static_cast<void>(store.SetItem(id, b.data(), size));  // a value of another size stays out
      };
      if (request.allData != 0) {
        ForEachItemId(store.GetSizeTable(), fill);
      } else {
        for (DWORD id : request.ids) fill(id, store.GetItemSize(id));
      }
    }
    return e.result;
  }

  int RunDataSetting(const SDataSettingRequest& request, int& resultCode) override {
    sets.push_back(request);
    if (whileRunning) whileRunning();
    const Ending e = Next();
    resultCode = e.code;
    if (e.result == kTransferDone) {
      for (std::size_t i = 0; i < request.ids.size(); ++i) {
        const int size = request.store->GetItemSize(request.ids[i]);
        pbx[request.ids[i]].assign(request.blocks[i], request.blocks[i] + size);
      }
      for (DWORD id : request.allIds) {
        const int size = request.store->GetItemSize(id);
        std::vector<BYTE> b(static_cast<std::size_t>(size));
        request.store->GetItem(id, b.data(), size);
        pbx[id] = b;
      }
    }
    return e.result;
  }

  std::deque<Ending> script;
  std::vector<SDataGettingRequest> gets;
  std::vector<SDataSettingRequest> sets;
  std::map<DWORD, std::vector<BYTE>> pbx;
  int seed = 0;
  // Runs inside the modal run, as a message handled during the dialog's loop would.
  std::function<void()> whileRunning;

 private:
  Ending Next() {
    if (script.empty()) return Done();
    const Ending e = script.front();
    script.pop_front();
    return e;
  }
};
