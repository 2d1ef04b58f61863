// The flexible buttons screen in the snap tool: opened by its id in the MDI frame of a stand-in
// main window over a fake data manager with example jacks and buttons of every sort.

#include <cstring>

#include "console/screens/extension/ViewExtFlexible.h"
#include "console/screens/extension/ViewExtMain.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

using V = CViewExtFlexible;

void PutRecord(std::vector<BYTE>& block, int offset, std::int32_t kind, std::int32_t number, const char* dial = nullptr) {
  std::memcpy(block.data() + offset, &kind, 4);
  std::memset(block.data() + offset + 4, 0, 24);
  if (dial)
    std::memcpy(block.data() + offset + 4, dial, std::strlen(dial));
  else
    std::memcpy(block.data() + offset + 4, &number, 4);
}

void FillFlexibleItems(fwtest::FakeScreenHost& host) {
  host.store[V::kItemCo].assign(8064, 0);
  host.store[V::kItemPf].assign(8064, 0);
  host.store[V::kItemMessage].assign(672, 0);
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  for (DWORD item : {V::kItemCo, V::kItemPf, V::kItemMessage})
    for (std::size_t at = 0; at < host.store[item].size(); at += 28) host.store[item][at] = 3;
  // Jack 1: lines and groups low, extensions and features above, two buttons left free.
  auto& co = host.store[V::kItemCo];
  PutRecord(co, 0 * 28, 1, 1);
  PutRecord(co, 1 * 28, 1, 2);
  PutRecord(co, 2 * 28, 0, 3);
  PutRecord(co, 3 * 28, 4, 0);
  PutRecord(co, 4 * 28, 2, 2);
  PutRecord(co, 5 * 28, 16, 3);
  PutRecord(co, 6 * 28, 11, 4);
  PutRecord(co, 7 * 28, 3, 0, "903125550100");
  PutRecord(co, 8 * 28, 14, 0);
  PutRecord(co, 9 * 28, 17, 0);
  auto& pf = host.store[V::kItemPf];
  for (int b = 0; b < 6; ++b) PutRecord(pf, b * 28, 3, 0, ("9555010" + std::to_string(b)).c_str());
  PutRecord(host.store[V::kItemMessage], 0, 2, 2);
}

CWnd* BuildFlexible(CWnd* /*host*/) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, V::kScreenId, RUNTIME_CLASS(CViewExtFlexible), 1000, 700,
                        {.model = 8, .pbxType = 1, .scaleWithDisplay = true, .showFrame = true}, &FillFlexibleItems);
}

}  // namespace

VRLM_SNAP_SCREEN("ext-flexible", &BuildFlexible);
