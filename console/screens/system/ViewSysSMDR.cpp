/*
 * Edits the serial port, page format and call record settings, mostly through tables of choices
 * and fields. The constructor completes private copies of the field list and the spec with the
 * languages of the running model. After a load, AcceptLoadedItems refuses a language the model
 * does not list. For a check of the input, ValidateScreenData runs CheckSettings and names the
 * control to correct, and ReportInvalidData turns the rule number into a message whose code
 * depends on the flow.
 */
#include "console/screens/system/ViewSysSMDR.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"
#include "console/shell/AppModel.h"
#include "platform/ui/Controls.h"

IMPLEMENT_DYNCREATE(CViewSysSMDR, CViewFormBase)

namespace {

constexpr DWORD kItemSecret = 0x10000323;
constexpr DWORD kItemPrinted = 0x10000322;
constexpr DWORD kItemAccount = 0x10000325;
constexpr DWORD kItemCallLog = 0x1000039F;
constexpr DWORD kItemHotel = 0x100003A1;
constexpr DWORD kItems[] = {CViewSysSMDR::kItemPort, kItemSecret, CViewSysSMDR::kItemPage, kItemPrinted,
                            kItemAccount, CViewSysSMDR::kItemLanguage, kItemCallLog, kItemHotel};

constexpr int kWordLength = 1105;
constexpr int kParity = 1107;
constexpr int kStopBit = 1049;
constexpr int kPageLength = 1036;
constexpr int kSkip = 1037;
constexpr int kLanguage = 1051;

constexpr SChoice kNlCodes[] = {{0, 10488}, {1, 10489}};
// The baud rate is stored as its list index plus 4.
constexpr SChoice kBaudRates[] = {{4, 10493}, {5, 10494}, {6, 10495}, {7, 10496}};
constexpr SChoice kWordLengths[] = {{0, 10497}, {1, 10498}};
constexpr SChoice kParities[] = {{0, 10499}, {1, 10500}, {2, 10501}, {3, 10502}, {4, 10503}};
constexpr SChoice kStopBits[] = {{0, 10504}, {1, 10505}};
constexpr SChoice kOutgoing[] = {{0, 10506}, {1, 10507}, {2, 10508}};
constexpr SChoice kIncoming[] = {{0, 10509}, {1, 10510}};
constexpr SChoice kAccount[] = {{0, 10511}, {1, 10512}};
constexpr SChoice kHotel[] = {{0, 10526}, {1, 10527}};

// Puts the offset next to the item, so that the rows of kFields read in the order of the stored
// data.
constexpr SScreenField Choice(DWORD item, int offset, int control, std::span<const SChoice> choices) {
  return ChoiceField(item, control, choices, offset);
}
constexpr SScreenField PageNumber(int offset, int control, int low, int high) {
  SScreenField f = ClampedField(CViewSysSMDR::kItemPage, control, low, high, offset);
  f.editLimit = 3;
  return f;
}

// The port item holds five 4-byte values, with parity first and the baud rate last at 16. The
// language row has no choices here, because they depend on the model; the constructor finds it by
// its control number.
const SScreenField kFields[] = {
    Choice(CViewSysSMDR::kItemPort, 0, kParity, kParities),
    Choice(CViewSysSMDR::kItemPort, 4, 1101, kNlCodes),
    Choice(CViewSysSMDR::kItemPort, 8, kWordLength, kWordLengths),
    Choice(CViewSysSMDR::kItemPort, 12, kStopBit, kStopBits),
    Choice(CViewSysSMDR::kItemPort, 16, 1103, kBaudRates),
    FlagField(kItemSecret, 1114),
    PageNumber(0, kPageLength, 4, 99),
    PageNumber(4, kSkip, 0, 95),
    Choice(kItemPrinted, 0, 1111, kOutgoing),
    Choice(kItemPrinted, 4, 1113, kIncoming),
    Choice(kItemAccount, 0, 1050, kAccount),
    Choice(CViewSysSMDR::kItemLanguage, 0, kLanguage, {}),  // the model's languages
    FlagField(kItemCallLog, 1089),
    Choice(kItemHotel, 0, 1082, kHotel),
};

constexpr SCaption kCaptions[] = {
    {1201, 10471}, {1202, 10472}, {1203, 10473}, {1204, 10474}, {1205, 10475},
    {1206, 10476}, {1207, 10477}, {1208, 10478}, {1209, 10479}, {1210, 10480},
    {1211, 10481}, {1212, 10482}, {1213, 10483}, {1214, 10484}, {1215, 10485},
    {1114, 10486}, {1089, 10487},
};

constexpr int kTabOrder[] = {1101, 1103, 1105, 1107, 1049, 1036, 1037, 1111, 1113,
                             1050, 1051, 1114, 1089, 1082, 1007, 1008, 1006, 1012};

// One program for several controls: the RS-232C parameters, the page format, the calls printed.
constexpr SNoteKey kNoteKeys[] = {{1107, 1101}, {1105, 1101}, {1049, 1101}, {1103, 1101}, {1037, 1036}, {1113, 1111}};

// The fields are left out on purpose: the constructor sets them on its own copy, once the language
// choices are in.
constexpr SScreenSpec kSpec = {
    .screenId = 107,
    .moduleCode = 0x9A,
    .templateId = 176,
    .designSize = {344, 190},
    .items = kItems,
    .captions = kCaptions,
    .tabOrder = kTabOrder,
    .noteKeys = kNoteKeys,
    .siteLoad = 0x10,
    .siteSave = 0x11,
    .siteReload = 0x10,
    .ignoreItemChanges = TRUE,
};

// (text, PBX language code) in list order, by model/country index.
std::vector<SChoice> LanguagesOf(int model) {
  // In each pair the stored code comes first and the text number second: {8, 10514} shows text
  // 10514 and stores 8. The codes have gaps, so a list index cannot stand in for a code.
  switch (model) {
    case 1: case 15: case 19: case 20:
      return {{0, 10513}, {8, 10514}};
    case 3:
      return {{0, 10513}, {2, 10515}};
    case 8: case 9: case 10: case 11: case 12: case 16: case 21:
      return {{0, 10513}, {2, 10515}, {4, 10517}, {5, 10518}, {6, 10519}, {7, 10521}, {8, 10514}, {9, 10520},
              {11, 10523}};
    default:
      return {{0, 10513}};
  }
}

}  // namespace

CViewSysSMDR::CViewSysSMDR()
    : CViewFormBase(176),
      m_languages(LanguagesOf(AppModel())),
      m_fields(std::begin(kFields), std::end(kFields)),
      m_spec(kSpec) {
  // The fields refer to m_languages and the spec refers to m_fields without owning them, so
  // neither container may be resized or replaced afterwards.
  for (SScreenField& f : m_fields) {
    if (f.control == kLanguage) f.choices = m_languages;
  }
  m_spec.fields = m_fields;
}

// Returns 0 when all is well, otherwise the number of the first rule broken; ValidateScreenData
// uses it as an index and ReportInvalidData to form the message code.
int CViewSysSMDR::CheckSettings(int wordLength, int parity, int stopBit, int pageLength, int skip) {
  if (wordLength == 1 && ((parity == 1 && stopBit == 1) || (parity == 2 && (stopBit == 0 || stopBit == 1)))) return 1;
  if (pageLength >= 0 && pageLength <= 3) return 2;
  // More than three lines must remain after the skip: length 66 with skip 62 leaves 4 and passes,
  // while skip 63 leaves 3 and fails.
  if (pageLength - skip <= 3) return 3;
  return 0;
}

void CViewSysSMDR::OnScreenBuilt() {
  // The spin ranges repeat the limits given to PageNumber in kFields, so change them together.
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1096))) s->SetRange32(4, 99);
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(1100))) s->SetRange32(0, 95);
}

// A code absent from the model's list stops the screen: code 2 is accepted on model 3 but not on
// model 1.
bool CViewSysSMDR::AcceptLoadedItems() {
  const DWORD code = ItemBuffer().GetNum(kItemLanguage, 0);
  for (const SChoice& c : m_languages) {
    if (static_cast<DWORD>(c.number) == code) return true;
  }
  ShowMessage(CDlgMessageDialog::kIconStop, 0, 0, AppText(13012), MessageCode(0x12));
  return false;
}

int CViewSysSMDR::ValidateScreenData(int& failedControl) {
  const CItemBuffer& b = ItemBuffer();
  auto num = [&](DWORD item, int offset) { return static_cast<int>(b.GetNum(item, offset)); };
  // The arguments follow CheckSettings, not the stored order: word length at 8 comes before parity
  // at 0.
  const int rule = CheckSettings(num(kItemPort, 8), num(kItemPort, 0), num(kItemPort, 12), num(kItemPage, 0),
                                 num(kItemPage, 4));
  // Indexed by rule number, so a new rule in CheckSettings needs an entry here too.
  static constexpr int kFocus[] = {0, kWordLength, kPageLength, kSkip};
  failedControl = kFocus[rule];
  return rule;
}

void CViewSysSMDR::ReportInvalidData(int rule) {
  // Rules 2 and 3 share one text, and only the message code tells them apart.
  const UINT text = rule == 1 ? 10251 : 10247;
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(text),
              MessageCode(static_cast<BYTE>(FirstMessage() + rule - 1)));
}

// The first check message of the flow: OK 01, Cancel 04, Apply 07.
BYTE CViewSysSMDR::FirstMessage() const {
  // The starts lie three apart, one code per rule: rule 3 on Apply gives 7 + 3 - 1 = 9. Any flow
  // other than Cancel and Apply counts from 01.
  return CurrentFlow() == EFlow::Cancel ? 0x04 : CurrentFlow() == EFlow::Apply ? 0x07 : 0x01;
}
