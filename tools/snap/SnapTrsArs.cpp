// The TRS and ARS screens in the snap tool ("trs-class", "trs-denied", "trs-exception",
// "trs-emergency", "ars-common", "ars-routeplan", "ars-routeplan-model14", "ars-itemised"): each
// opened by its id in the MDI frame of a stand-in main window, offline, over a fake data manager
// with example jacks, codes and settings.

#include <cstring>
#include <string>
#include <vector>

#include "console/screens/trsars/ViewARSCommon.h"
#include "console/screens/trsars/ViewARSItemisedBill.h"
#include "console/screens/trsars/ViewARSRoutePlan.h"
#include "console/screens/trsars/ViewTRSClass.h"
#include "console/screens/trsars/ViewTRSDeniedCode.h"
#include "console/screens/trsars/ViewTRSEmergency.h"
#include "console/screens/trsars/ViewTRSExceptionCode.h"
#include "platform/ui/UiPlatform.h"
#include "tests/console/shell/TestScreen.h"
#include "tools/snap/SnapRegistry.h"
#include "tools/snap/SnapScreenBench.h"

namespace {

void PutText(std::vector<BYTE>& block, int offset, const std::string& text) {
  std::memcpy(block.data() + offset, text.data(), text.size());
}

void FillTrsArsItems(fwtest::FakeScreenHost& host) {
  FillSnapExampleJacks(host.store[kItemExtNumbers], host.store[kItemExtNames]);
  // Classes by jack and time of day.
  for (int c = 0; c < 3; ++c) {
    std::vector<BYTE>& classes = host.store[CViewTRSClass::kItemClasses[c]];
    classes.assign(96, 0);
    for (int j = 0; j < 24; ++j) PutSnapNumber(classes, 4 * j, 1 + (j + 2 * c) % 5);
  }
  // Denied codes of classes 2 to 5, and the exception codes of each.
  const char* denied[] = {"0xxxxxxxxxx", "00xxxxxxxxx", "010xxxxxxxx", "0900xxxxxxx", "1234567890#"};
  for (int k = 0; k < 4; ++k) {
    std::vector<BYTE>& codes = host.store[CViewTRSDeniedCode::kItemCodes[k]];
    codes.assign(240, 0);
    for (int n = 0; n <= k + 1 && n < 5; ++n) PutText(codes, 12 * n, denied[n]);
  }
  std::vector<BYTE>& exceptions = host.store[CViewTRSExceptionCode::kItem];
  exceptions.assign(960, 0);
  PutText(exceptions, 0, "0120xxxxxxx");
  PutText(exceptions, 12, "0800xxxxxxx");
  PutText(exceptions, 12 * 20, "110xxxxxxxx");
  PutText(exceptions, 12 * 40, "0570xxxxxxx");
  PutText(exceptions, 12 * 79, "*9#xxxxxxxx");
  // Emergency numbers and the options.
  std::vector<BYTE>& numbers = host.store[CViewTRSEmergency::kItemNumbers];
  numbers.assign(120, 0);
  PutText(numbers, 0, "110");
  PutText(numbers, 24, "119");
  PutText(numbers, 48, "118");
  for (DWORD item : {CViewTRSEmergency::kItemSpeedDialClass, CViewTRSEmergency::kItemLockClass,
                     CViewTRSEmergency::kItemStarHashCheck, CViewTRSEmergency::kItemAnswerCheck,
                     CViewTRSEmergency::kItemCheckTime})
    host.store[item].assign(4, 0);
  PutSnapNumber(host.store[CViewTRSEmergency::kItemLockClass], 0, 4);
  PutSnapNumber(host.store[CViewTRSEmergency::kItemAnswerCheck], 0, 1);
  PutSnapNumber(host.store[CViewTRSEmergency::kItemCheckTime], 0, 2);
  // ARS common.
  host.store[CViewARSCommon::kItemModes].assign(32, 0);
  PutSnapNumber(host.store[CViewARSCommon::kItemModes], 0, 1);
  PutSnapNumber(host.store[CViewARSCommon::kItemModes], 8, 1);
  host.store[CViewARSCommon::kItemCarrierCode] = {'1', '2', '3', '4'};
  host.store[CViewARSCommon::kItemDialTone].assign(4, 0);
  host.store[CViewARSCommon::kItemInterdigit].assign(4, 0);
  PutSnapNumber(host.store[CViewARSCommon::kItemInterdigit], 0, 5);
  // Route plans: a few codes in each plan, an added number, authorisation codes.
  using R = CViewARSRoutePlan;
  for (int p = 0; p < R::kPlans; ++p) {
    for (int c = 0; c < 2; ++c) {
      std::vector<BYTE>& codes = host.store[R::ItemCodes(p, c)];
      codes.assign(640, 0);
      PutText(codes, 0, c == 0 ? "0xxxxxx" : "00xxxxx");
      PutText(codes, 8, c == 0 ? "03xxxxx" : "001xxxx");
      PutText(codes, 16 + 8 * p, "0120xxx");
    }
    host.store[R::ItemAuthCodes(p)].assign(160, 0);
    PutText(host.store[R::ItemAuthCodes(p)], 0, "0011223344");
    host.store[R::ItemAuthChecks(p)].assign(32, 0);
    PutSnapNumber(host.store[R::ItemAuthChecks(p)], 0, 1);
  }
  host.store[R::kItemLineGroup].assign(16, 0);
  host.store[R::kItemRemovedDigits].assign(16, 0);
  host.store[R::kItemAddedNumber].assign(80, 0);
  host.store[R::kItemSequence].assign(16, 0);
  for (int p = 0; p < R::kPlans; ++p) {
    PutSnapNumber(host.store[R::kItemLineGroup], 4 * p, p % 4);
    PutSnapNumber(host.store[R::kItemRemovedDigits], 4 * p, p);
    PutSnapNumber(host.store[R::kItemSequence], 4 * p, p % 2);
  }
  PutText(host.store[R::kItemAddedNumber], 0, "1234P");
  // Itemised bill codes.
  host.store[CViewARSItemisedBill::kItemCodes].assign(96, 0);
  for (int j = 0; j < 8; ++j) PutText(host.store[CViewARSItemisedBill::kItemCodes], 4 * j, std::to_string(101 + j));
}

CWnd* OpenTrsArs(int screenId, const CRuntimeClass* viewClass, int width, int height, int model = 0) {
  static SnapScreenBench bench;
  return OpenSnapScreen(bench, screenId, viewClass, width, height, {.model = model}, &FillTrsArsItems);
}

}  // namespace

VRLM_SNAP_SCREEN("trs-class", [](CWnd*) { return OpenTrsArs(501, RUNTIME_CLASS(CViewTRSClass), 520, 320); });
VRLM_SNAP_SCREEN("trs-denied", [](CWnd*) { return OpenTrsArs(502, RUNTIME_CLASS(CViewTRSDeniedCode), 520, 540); });
VRLM_SNAP_SCREEN("trs-exception", [](CWnd*) { return OpenTrsArs(503, RUNTIME_CLASS(CViewTRSExceptionCode), 650, 540); });
VRLM_SNAP_SCREEN("trs-emergency", [](CWnd*) { return OpenTrsArs(504, RUNTIME_CLASS(CViewTRSEmergency), 640, 360); });
VRLM_SNAP_SCREEN("ars-common", [](CWnd*) { return OpenTrsArs(601, RUNTIME_CLASS(CViewARSCommon), 540, 320); });
VRLM_SNAP_SCREEN("ars-routeplan", [](CWnd*) { return OpenTrsArs(602, RUNTIME_CLASS(CViewARSRoutePlan), 780, 560); });
VRLM_SNAP_SCREEN("ars-routeplan-model14",
                 [](CWnd*) { return OpenTrsArs(602, RUNTIME_CLASS(CViewARSRoutePlan), 780, 560, 14); });
VRLM_SNAP_SCREEN("ars-itemised", [](CWnd*) { return OpenTrsArs(603, RUNTIME_CLASS(CViewARSItemisedBill), 520, 320); });
