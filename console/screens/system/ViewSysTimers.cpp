/*
 * Describes a screen of sixteen settings almost wholly by constant tables: which item belongs to
 * which control, the choices and captions, the keys that focus a control, and the rows hidden or
 * moved on some models. The constructor copies the field table and the spec into the object,
 * because one list differs by model, and GetScreenSpec hands out that copy. Beyond this the code
 * only sets the spin ranges, corrects typed durations and resolves focus requests.
 */
#include "console/screens/system/ViewSysTimers.h"

#include <algorithm>
#include <cstdlib>

#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/shell/AppModel.h"
#include "console/shell/ScreenLayout.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysTimers, CViewFormBase)

namespace {

constexpr int kCoDuration = 1100;
constexpr int kCoToCoDuration = 1101;
constexpr int kDialStart = 1183;
constexpr int kModelCompact = 1;   // fewer timers
constexpr int kModelCalling = 14;  // calling time shown, dialing start time not
constexpr int kModelDialText = 8;  // its own seventh dialing start entry

constexpr DWORD kItems[] = {0x10000071, 0x10000072, 0x1000008D, 0x100000C8, 0x100000C9, 0x100000CA,
                            0x100000CB, 0x100000CF, 0x100000CC, 0x100000D4, 0x100000CD, 0x100000CE,
                            0x100000D3, 0x100000D0, 0x100000D2, 0x100000D5};

// Each list is given by its number of entries and its first text number, and the texts of a list
// must be consecutive. The eleven entries from 10438 end at 10448, for example, so the dialing
// start texts can begin at 10449.
constexpr auto kRepeat = ChoiceRange<4>(10400);
constexpr auto kInterval = ChoiceRange<2>(10404);
constexpr auto kCalling = ChoiceRange<4>(10406);
constexpr auto kHoldRecall = ChoiceRange<9>(10411);
constexpr auto kTransferRecall = ChoiceRange<4>(10420);
constexpr auto kForwardStart = ChoiceRange<4>(10424);
constexpr auto kPickupStart = ChoiceRange<5>(10428);
constexpr auto kFlash = ChoiceRange<5>(10433);
constexpr auto kCountStart = ChoiceRange<11>(10438);
constexpr std::array<SChoice, 7> kDialStartEntries = {
    SChoice{0, 10449}, {1, 10450}, {2, 10451}, {3, 10452}, {4, 10453}, {5, 10454}, {6, 10455}};
// Differs from the list above only in the text of the last entry, 10457 instead of 10455. The
// stored value is 6 in both, so the item means the same position on each model.
constexpr std::array<SChoice, 7> kDialStartEntriesModel8 = {
    SChoice{0, 10449}, {1, 10450}, {2, 10451}, {3, 10452}, {4, 10453}, {5, 10454}, {6, 10457}};
constexpr auto kNoDial = ChoiceRange<2>(10458);
constexpr auto kInterdigit = ChoiceRange<4>(10460);
constexpr auto kDtmfTime = ChoiceRange<2>(10464);
constexpr auto kBellOff = ChoiceRange<3>(10466);

// The two durations are numbers of 1 to 32, corrected while they are typed.
constexpr SScreenField Duration(DWORD item, int control) {
  // The range 1 to 32 also stands in CorrectDurationText and in the spin ranges of OnScreenBuilt;
  // the three have to be changed together. Two characters are enough for the largest value.
  SScreenField f = ClampedField(item, control, 1, 32);
  f.editLimit = 2;
  return f;
}

const SScreenField kFields[] = {
    ChoiceField(0x10000071, 1082, kRepeat),
    ChoiceField(0x10000072, 1083, kInterval),
    ChoiceField(0x1000008D, 1093, kCalling),
    ChoiceField(0x100000C8, 1096, kHoldRecall),
    ChoiceField(0x100000C9, 1094, kTransferRecall),
    ChoiceField(0x100000CA, 1095, kForwardStart),
    ChoiceField(0x100000CB, 1084, kPickupStart),
    ChoiceField(0x100000CF, 1164, kFlash),
    ChoiceField(0x100000CC, 1169, kCountStart),
    Duration(0x100000D4, kCoDuration),
    Duration(0x100000CD, kCoToCoDuration),
    ChoiceField(0x100000CE, kDialStart, kDialStartEntries),
    ChoiceField(0x100000D3, 1184, kNoDial),
    ChoiceField(0x100000D0, 1185, kInterdigit),
    ChoiceField(0x100000D2, 1186, kDtmfTime),
    ChoiceField(0x100000D5, 1188, kBellOff),
};

constexpr SCaption kCaptions[] = {
    {1152, 10393}, {1156, 10394}, {1159, 10395}, {1162, 10396}, {1165, 10397}, {1178, 10398}, {1187, 10399},
    {1153, 10377}, {1154, 10378}, {1155, 10379}, {1157, 10380}, {1158, 10381}, {1160, 10382}, {1161, 10383},
    {1163, 10384}, {1166, 10385}, {1167, 10386}, {1168, 10387}, {1137, 10388}, {1180, 10389}, {1181, 10390},
    {1182, 10391}, {1189, 10392},
};

constexpr int kTabOrder[] = {1082, 1083, 1093, 1096, 1094, 1095, 1084, 1164, 1169, 1100, 1101,
                             1183, 1184, 1185, 1186, 1188, 1007, 1008, 1006, 1012};

// The program list's keys of the screen and the control each focuses.
constexpr SFocusTarget kTargets[] = {
    {.id = 101, .control = 1082}, {.id = 102, .control = 1083}, {.id = 103, .control = 1093},
    {.id = 201, .control = 1096}, {.id = 202, .control = 1094}, {.id = 301, .control = 1095},
    {.id = 302, .control = 1084}, {.id = 401, .control = 1164}, {.id = 501, .control = 1169},
    {.id = 502, .control = 1100}, {.id = 503, .control = 1101}, {.id = 601, .control = 1183},
    {.id = 602, .control = 1184}, {.id = 603, .control = 1185}, {.id = 604, .control = 1186},
    {.id = 701, .control = 1188},
};

// Each control shows the key that focuses it.
constexpr auto kNoteKeys = [] {
  // Turned round from kTargets, so a target added there gets its note key without a second entry:
  // the pair of key 101 and control 1082 becomes control 1082 with key 101.
  std::array<SNoteKey, std::size(kTargets)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {kTargets[i].control, kTargets[i].id};
  return keys;
}();
constexpr int kFirstKey = 101;

// Model 1 has fewer timers; model 14 shows the calling time but not the dialing start time. The
// rows below the ones hidden take their places.
constexpr DWORD kCompact = 1u << kModelCompact;
constexpr DWORD kCalling14 = 1u << kModelCalling;
constexpr DWORD kBoth = kCompact | kCalling14;
// A mask of kAllModels without model 14 hides the calling time everywhere else. On models 1 and 14
// the CO duration goes, and label 1168, field 1101 and spin 1177 of the CO to CO duration take the
// places of 1167, 1100 and 1172. On model 14 the dialing start row goes too, and the rows below
// close up: 1180 and 1184 move to 1137 and 1183, 1181 and 1185 to 1180 and 1184, 1182 and 1186 to
// 1181 and 1185. A label and its field need matching rules, or the row is torn apart.
constexpr SLayoutRule kLayout[] = {
    {.control = 1155, .rule = ELayoutRule::Hide, .models = kAllModels & ~kCalling14},
    {.control = 1093, .rule = ELayoutRule::Hide, .models = kAllModels & ~kCalling14},
    {.control = 1162, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1163, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1164, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1167, .rule = ELayoutRule::Hide, .models = kBoth},
    {.control = 1100, .rule = ELayoutRule::Hide, .models = kBoth},
    {.control = 1172, .rule = ELayoutRule::Hide, .models = kBoth},
    {.control = 1182, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1186, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1187, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1189, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1188, .rule = ELayoutRule::Hide, .models = kCompact},
    {.control = 1137, .rule = ELayoutRule::Hide, .models = kCalling14},
    {.control = 1183, .rule = ELayoutRule::Hide, .models = kCalling14},
    // The CO to CO duration row into the place of the CO duration row.
    {.control = 1168, .rule = ELayoutRule::MoveInto, .models = kBoth, .place = 1167},
    {.control = 1101, .rule = ELayoutRule::MoveInto, .models = kBoth, .place = 1100},
    {.control = 1177, .rule = ELayoutRule::MoveInto, .models = kBoth, .place = 1172},
    // Model 14: the dialing rows up by one.
    {.control = 1180, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1137},
    {.control = 1184, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1183},
    {.control = 1181, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1180},
    {.control = 1185, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1184},
    {.control = 1182, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1181},
    {.control = 1186, .rule = ELayoutRule::MoveInto, .models = kCalling14, .place = 1185},
};

constexpr SScreenSpec kSpec = {
    .screenId = 106,
    .moduleCode = 0x9C,
    .templateId = 193,
    .designSize = {421, 246},
    .items = kItems,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .focusTargets = kTargets,
    .noteKeys = kNoteKeys,
    .layout = kLayout,
    .siteLoad = 0x01,
    .siteSave = 0x02,
    .siteReload = 0x01,
    .ignoreItemChanges = TRUE,
};


}  // namespace

CViewSysTimers::CViewSysTimers()
    : CViewFormBase(193), m_fields(std::begin(kFields), std::end(kFields)), m_spec(kSpec) {
  // The model is read once, at construction. Only the object's own copy of the field is changed,
  // so kFields keeps the common list.
  if (AppModel() == kModelDialText) {
    for (SScreenField& f : m_fields) {
      if (f.control == kDialStart) f.choices = kDialStartEntriesModel8;
    }
  }
  // kSpec names no fields, since they depend on the model; the object's finished list is put in
  // here, and without it the spec would describe no fields.
  m_spec.fields = m_fields;
}

std::string CViewSysTimers::CorrectDurationText(const std::string& typed) {
  return ClampNumberText(typed, 1, 32);
}

void CViewSysTimers::OnScreenBuilt() {
  // 1172 is the spin of the CO duration and 1177 that of the CO to CO duration, as the layout
  // rules pair them. A spin that is not there is passed over.
  for (int spin : {1172, 1177}) {
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(spin))) s->SetRange32(1, 32);
  }
}

int CViewSysTimers::FocusRequestedControl(int id, bool) {
  // Only the program list's keys name a control; any other asks for the first list.
  const bool known = std::any_of(std::begin(kTargets), std::end(kTargets), [id](const SFocusTarget& t) { return t.id == id; });
  // The key is also returned as the note to show. Key 502 focuses control 1100 and returns 502; an
  // id outside kTargets, even a control id such as 1100, becomes 101 and focuses control 1082.
  const int key = known ? id : kFirstKey;
  FocusControl(key);
  return key;
}
