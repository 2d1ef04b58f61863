#include "console/screens/trsars/ViewTRSEmergency.h"

#include <algorithm>

#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewTRSEmergency, CViewFormBase)

namespace {

using V = CViewTRSEmergency;
constexpr int kNumbers = 5;
constexpr int kNumberLength = 24;
constexpr UINT kDigits = 0x01;
constexpr int kGridNote = 101;

constexpr auto kSpeedDialClasses = ChoiceFormatted<5>(11328, 0, 1);
// The first class of a locked extension has a name of its own.
constexpr std::array<SChoice, 5> kLockClasses = {SChoice{0, 11329}, {1, 11330, 2}, {2, 11330, 3}, {3, 11330, 4},
                                                 {4, 11330, 5}};
constexpr auto kCheckTimes = ChoiceRange<6>(11331);

constexpr DWORD kItems[] = {V::kItemNumbers, V::kItemSpeedDialClass, V::kItemLockClass, V::kItemStarHashCheck,
                            V::kItemAnswerCheck, V::kItemCheckTime};

constexpr SScreenField kFields[] = {
    InGrid(TextField(V::kItemNumbers, 0, 0, kNumberLength), V::kGrid, 1, 0, kNumbers, kNumberLength),
    ChoiceField(V::kItemSpeedDialClass, V::kSpeedDialClass, kSpeedDialClasses),
    ChoiceField(V::kItemLockClass, V::kLockClass, kLockClasses),
    FlagField(V::kItemStarHashCheck, V::kStarHashCheck),
    FlagField(V::kItemAnswerCheck, V::kAnswerCheck),
    ChoiceField(V::kItemCheckTime, V::kCheckTime, kCheckTimes),
};

constexpr SGridColumn kColumns[] = {{.width = 30, .kind = EGridCell::Fixed},
                                    {.width = 180, .filter = kDigits, .maxLength = kNumberLength}};
constexpr SGridSpec kGrids[] = {{.control = V::kGrid,
                                 .rect = {10, 97, 226, 198},
                                 .rows = kNumbers,
                                 .fixedRows = 0,
                                 .rowHeight = 19,
                                 .columns = kColumns,
                                 .rowLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                                 .copyMode = TRUE,
                                 .keepColumnWidths = FALSE,
                                 .noteKey = kGridNote}};

constexpr SCaption kCaptions[] = {{1084, 11322}, {1085, 11323}, {1086, 11324}, {1090, 11325}, {1089, 11326}, {1125, 11327}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kGrid, V::kSpeedDialClass, V::kLockClass,
                             V::kStarHashCheck, V::kAnswerCheck, V::kCheckTime};
constexpr SFocusTarget kTargets[] = {{.id = kGridNote, .control = V::kGrid, .row = 0, .column = 1}};

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0xA0,
                               .templateId = V::kTemplateId,
                               .designSize = {571, 309},
                               .items = kItems,
                               .fields = kFields,
                               .grids = kGrids,
                               .captions = kCaptions,
                               .tabOrder = kTabOrder,
                               .focusTargets = kTargets,
                               .siteLoad = 0x02,
                               .siteSave = 0x03,
                               .siteReload = 0x02,
                               .ignoreItemChanges = TRUE,
                               .messageCategory = 0x21};

}  // namespace

const SScreenSpec* CViewTRSEmergency::GetScreenSpec() const { return &kSpec; }

void CViewTRSEmergency::EnableCheckTime() {
  auto* check = dynamic_cast<CButton*>(GetDlgItem(kAnswerCheck));
  if (CWnd* time = GetDlgItem(kCheckTime)) time->EnableWindow(check && check->GetCheck() != 0);
}

void CViewTRSEmergency::OnFilled() { EnableCheckTime(); }

BOOL CViewTRSEmergency::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kAnswerCheck && HIWORD(wParam) == BN_CLICKED) EnableCheckTime();
  return CViewFormBase::OnCommand(wParam, lParam);
}

int CViewTRSEmergency::FocusRequestedControl(int id, bool atLoad) {
  constexpr int kControls[] = {kSpeedDialClass, kLockClass, kStarHashCheck, kAnswerCheck, kCheckTime};
  if (id == 0 || id == kGridNote) {
    FocusControl(kGridNote);
  } else if (std::find(std::begin(kControls), std::end(kControls), id) != std::end(kControls)) {
    CWnd* time = GetDlgItem(kCheckTime);
    if (id == kCheckTime && !(time && time->IsWindowEnabled())) {
      FocusControl(kAnswerCheck);
      return kKeepNoteLine;
    }
    FocusControl(id);
  } else {
    return kKeepNoteLine;  // other ids focus nothing
  }
  return RequestedNote(id, atLoad);
}
