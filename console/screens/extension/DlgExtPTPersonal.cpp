#include "console/screens/extension/DlgExtPTPersonal.h"

#include <algorithm>
#include <cstring>
#include <cstddef>

#include "console/core/EditMask.h"
#include "console/screens/extension/ViewExtPTPersonal.h"

namespace {

using R = SExtPTPersonalRecord;
using D = CDlgExtPTPersonal;

// The dialog's texts: the caption, labels, groups, check boxes and buttons.
constexpr SCaption kCaptions[] = {
    {1135, 10825}, {1136, 10826}, {1137, 10827}, {1138, 10828}, {1085, 10829}, {1086, 10830},
    {1087, 10831}, {1128, 10832}, {1139, 10833}, {1140, 10834}, {1141, 10835}, {IDOK, 10836},
    {IDCANCEL, 10837}, {D::kHelpButton, 10838}};

// The lists follow the screen's columns; the password is masked, digits only, at most four.
const SScreenField kFields[] = {
    ChoiceField(kRecordItem, D::kLineOut, kPtLineChoices, offsetof(R, lineOut)),
    ChoiceField(kRecordItem, D::kLineIn, kPtLineChoices, offsetof(R, lineIn)),
    ChoiceField(kRecordItem, D::kIntercom, kPtIntercomChoices, offsetof(R, intercomAlert)),
    ChoiceField(kRecordItem, D::kWaitingTone, kPtWaitingToneChoices, offsetof(R, waitingTone)),
    ChoiceField(kRecordItem, D::kScreening, kPtScreeningChoices, offsetof(R, screening)),
    FlagField(kRecordItem, D::kRing1, offsetof(R, ringing), kFieldOnlyOne),
    FlagField(kRecordItem, D::kRing1 + 1, offsetof(R, ringing) + 4, kFieldOnlyOne),
    FlagField(kRecordItem, D::kRing1 + 2, offsetof(R, ringing) + 8, kFieldOnlyOne),
    {.item = kRecordItem, .offset = offsetof(R, password), .width = 4, .codec = EFieldCodec::Text, .control = D::kPassword,
     .editMask = CEditMask::kDigits},
};
// Jacks 5 to 8 on PBX kind 2 (not model 22) lack all but the password.
constexpr EJackLimit kKind2 = EJackLimit::Kind2;
constexpr SRecordEnable kEnable[] = {{D::kLineOut, kKind2}, {D::kLineIn, kKind2},   {D::kIntercom, kKind2},
                                     {D::kWaitingTone, kKind2}, {D::kScreening, kKind2}, {D::kRing1, kKind2},
                                     {D::kRing1 + 1, kKind2}, {D::kRing1 + 2, kKind2}, {1136, kKind2},
                                     {1137, kKind2}, {1138, kKind2}, {1139, kKind2}, {1140, kKind2}, {1141, kKind2}};
constexpr SLayoutRule kLayout[] = {{.control = 1141, .rule = ELayoutRule::Hide, .models = Models({14})},
                                   {.control = D::kScreening, .rule = ELayoutRule::Hide, .models = Models({14})}};

std::string Fixed(const char* bytes, std::size_t width) { return std::string(bytes, strnlen(bytes, width)); }

}  // namespace

// --- the record -----------------------------------------------------------------------------------
std::string SExtPTPersonalRecord::Name() const { return Fixed(name, kPtNameWidth); }
void SExtPTPersonalRecord::SetName(const std::string& text) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, text.data(), std::min<std::size_t>(text.size(), kPtNameWidth));
}
std::string SExtPTPersonalRecord::Password() const { return Fixed(password, 4); }
void SExtPTPersonalRecord::SetPassword(const std::string& text) {
  std::memset(password, 0, sizeof password);
  std::memcpy(password, text.data(), std::min<std::size_t>(text.size(), 4));
}
std::string SExtPTPersonalRecord::PasswordOf(int j) const {
  return j >= 1 && j <= 24 ? Fixed(passwords[j - 1], 4) : std::string();
}

// --- the dialog -----------------------------------------------------------------------------------
CDlgExtPTPersonal::CDlgExtPTPersonal(CWnd* parent)
    : TRecordDialog({.templateId = kTemplateId,
                     .helpId = 0,
                     .moduleCode = kModuleCode,
                     .helpButton = kHelpButton,
                     .captions = kCaptions,
                     .captionNamed = 10823,
                     .captionUnnamed = 10824,
                     .fields = kFields,
                     .enable = kEnable,
                     .layout = kLayout},
                    parent) {}

int CDlgExtPTPersonal::ValidateRecord(UINT& text, BYTE& message, int& focus) {
  const auto* r = reinterpret_cast<const SExtPTPersonalRecord*>(Record().Data());
  const std::string password = r->Password();
  focus = kPassword;
  if (password.empty()) return 0;
  // The edit takes digits only; a text put there another way is held to the same rule.
  if (password.size() != 4 || !std::all_of(password.begin(), password.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
    text = 10246;
    message = 0x01;
    return 1;
  }
  for (int j = 1; j <= 8; ++j) {
    if (j != r->jack && r->PasswordOf(j) == password) {
      text = 10820;
      message = 0x02;
      return 2;
    }
  }
  return 0;
}
