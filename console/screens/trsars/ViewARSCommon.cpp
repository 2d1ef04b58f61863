/*
 * Edits the settings common to the three CO lines: a flag for each line, a carrier code, a dial
 * tone choice and an interdigit time. Nearly everything is stated in constant tables that kSpec
 * ties together; the code itself only sets the spin range and answers focus requests.
 */
#include "console/screens/trsars/ViewARSCommon.h"

#include <algorithm>

#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewARSCommon, CViewFormBase)

namespace {

using V = CViewARSCommon;
constexpr UINT kDigits = 0x01;
constexpr int kInterdigitField = 5;
constexpr UINT kTextInterdigitNotSet = 10248;

constexpr DWORD kItems[] = {V::kItemModes, V::kItemCarrierCode, V::kItemDialTone, V::kItemInterdigit};

constexpr auto kDialTones = ChoiceRange<4>(11344);

// A box keeps a stored value other than 0 and 1 until it is clicked.
constexpr SScreenField Mode(int line) {
  return FlagField(V::kItemModes, V::kModeCo1 + line, 4 * line, kFieldKeepStored);
}
constexpr SScreenField CarrierCode() {
  SScreenField f = TextField(V::kItemCarrierCode, V::kCarrierCode, 0, 4);
  f.editMask = kDigits;
  return f;
}
constexpr SScreenField Interdigit() {
  // The limits 1 and 20 are repeated in kRules and in the spin range of OnScreenBuilt and must
  // stay the same in all three.
  SScreenField f = ClampedField(V::kItemInterdigit, V::kInterdigit, 1, 20);
  f.editMask = kDigits;
  f.editLimit = 2;
  return f;
}
constexpr SScreenField kFields[] = {Mode(0), Mode(1), Mode(2), CarrierCode(),
                                    ChoiceField(V::kItemDialTone, V::kDialTone, kDialTones), Interdigit()};
// kRules names its field by position, so a field inserted before the interdigit time would turn
// the rule on another field; this stops the build instead.
static_assert(kFields[kInterdigitField].control == V::kInterdigit);

// A time of 0 (not set) cannot be saved, neither by OK and Apply nor by the answer Yes of Cancel.
constexpr SFieldRule kRules[] = {{.rule = ERule::Range, .field = kInterdigitField, .low = 1, .high = 20,
                                  .text = kTextInterdigitNotSet, .onOk = 0x01, .onApply = 0x02, .onCancel = 0x01}};

constexpr SCaption kCaptions[] = {{1138, 11342},      {V::kModeCo1, 11343, 1}, {V::kModeCo1 + 1, 11343, 2},
                                  {V::kModeCo1 + 2, 11343, 3}, {1065, 11339}, {1066, 11340},
                                  {1067, 11341}};
constexpr int kTabOrder[] = {1007, 1008, 1006, 1012, V::kModeCo1, V::kModeCo1 + 1, V::kModeCo1 + 2,
                             V::kCarrierCode, V::kDialTone, V::kInterdigit};
// The three boxes share the note of the first.
constexpr SNoteKey kNoteKeys[] = {{V::kModeCo1 + 1, V::kModeCo1}, {V::kModeCo1 + 2, V::kModeCo1}};

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0x78,
                               .templateId = V::kTemplateId,
                               .designSize = {464, 254},
                               .items = kItems,
                               .fields = kFields,
                               .captions = kCaptions,
                               .tabOrder = kTabOrder,
                               .noteKeys = kNoteKeys,
                               .siteLoad = 0x03,
                               .siteSave = 0x04,
                               .siteReload = 0x03,
                               .ignoreItemChanges = TRUE,
                               .rules = kRules};

}  // namespace

// Nothing in this spec depends on the model, so all instances share the one constant.
const SScreenSpec* CViewARSCommon::GetScreenSpec() const { return &kSpec; }

void CViewARSCommon::OnScreenBuilt() {
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) spin->SetRange32(1, 20);
}

int CViewARSCommon::FocusRequestedControl(int id, bool atLoad) {
  constexpr int kControls[] = {kModeCo1, kModeCo1 + 1, kModeCo1 + 2, kCarrierCode, kDialTone, kInterdigit};
  // A request without an id goes to the first box.
  if (id == 0) id = kModeCo1;
  // An id that is no field of this screen moves no focus and leaves the note line as it is.
  if (std::find(std::begin(kControls), std::end(kControls), id) == std::end(kControls)) return kKeepNoteLine;
  FocusControl(id);
  (void)atLoad;
  // Boxes two and three are mapped by kNoteKeys, so a request for kModeCo1 + 2 focuses that box
  // but returns the note of kModeCo1.
  return NoteKeyOfControl(id);
}
