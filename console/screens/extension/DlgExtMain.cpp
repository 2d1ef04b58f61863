#include "console/screens/extension/DlgExtMain.h"

#include <cstddef>

#include "console/shell/AppModel.h"

const int CDlgExtMain::kSettingControls[kExtMainSettings] = {1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108,
                                                              1109, 1111, 1113, 1094, 1095, 1096, 1115, 1116};

namespace {

constexpr int kLcd = 10;
constexpr int kSettings = offsetof(SExtMainRecord, settings);
constexpr SChoice kAccount[] = {{0, 10666}, {1, 10667}, {2, 10668}, {3, 10669}};
constexpr SChoice kWireless[] = {{0, 10686}, {1, 10687}};
constexpr SChoice kLcs[] = {{0, 10688}, {1, 10689}};

constexpr SCaption kCaptions[] = {
    {1099, 10649}, {1101, 10653}, {1102, 10654}, {1103, 10655}, {1104, 10656}, {1105, 10657},
    {1106, 10658}, {1107, 10659}, {1108, 10660}, {1109, 10661}, {1110, 10650}, {1112, 10651},
    {1094, 10662}, {1095, 10663}, {1114, 10652}, {1115, 10664}, {1116, 10665}, {IDOK, 10690},
    {IDCANCEL, 10691}, {1012, 10692},
};

// A jack beyond a setting's limit has its control emptied and disabled.
constexpr SRecordEnable kEnable[] = {
    {1101, EJackLimit::Kind2}, {1105, EJackLimit::AnyKind2}, {1106, EJackLimit::Model22}, {1107, EJackLimit::Kind2},
    {1109, EJackLimit::Model22}, {1111, EJackLimit::Kind2}, {1113, EJackLimit::Kind2}, {1094, EJackLimit::Kind2},
    {1095, EJackLimit::Model22}, {1096, EJackLimit::Kind2}, {1116, EJackLimit::Kind2},
};

// What a model lacks is hidden, and the rows below close up (the dialog shrinks).
constexpr DWORD kModel1 = Models({1});
constexpr DWORD kModel14 = Models({14});
constexpr DWORD kWithLcd = Models({1, 2, 3, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21, 23});
constexpr SLayoutRule kLayout[] = {
    {.control = 1108, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1109, .rule = ELayoutRule::Hide, .models = kModel1},
    {.control = 1110, .rule = ELayoutRule::Hide, .models = kAllModels & ~kWithLcd},
    {.control = 1111, .rule = ELayoutRule::Hide, .models = kAllModels & ~kWithLcd},
    {.control = 1112, .rule = ELayoutRule::Hide, .models = kAllModels & ~kModel1},
    {.control = 1113, .rule = ELayoutRule::Hide, .models = kAllModels & ~kModel1},
    {.control = 1094, .rule = ELayoutRule::Hide, .models = kModel14},
    {.control = 1114, .rule = ELayoutRule::Hide, .models = kModel14},
    {.control = 1096, .rule = ELayoutRule::Hide, .models = kModel14},
};
constexpr int kRow0[] = {1099, 1100}, kRow1[] = {1101}, kRow2[] = {1102}, kRow3[] = {1103}, kRow4[] = {1104},
              kRow5[] = {1105}, kRow6[] = {1106}, kRow7[] = {1107}, kRow8[] = {1108}, kRow9[] = {1109},
              kRow10[] = {1110, 1111}, kRow11[] = {1112, 1113}, kRow12[] = {1094}, kRow13[] = {1095},
              kRow14[] = {1114, 1096}, kRow15[] = {1115}, kRow16[] = {1116};
constexpr std::span<const int> kRows[] = {kRow0, kRow1, kRow2, kRow3, kRow4, kRow5, kRow6, kRow7, kRow8,
                                          kRow9, kRow10, kRow11, kRow12, kRow13, kRow14, kRow15, kRow16};
constexpr int kButtons[] = {IDOK, IDCANCEL, 1012};
constexpr SRowGroup kRowGroups[] = {{.rows = kRows, .shrink = TRUE, .followers = kButtons, .byPitch = TRUE}};

bool IsList(int setting) { return setting == 0 || setting == kLcd || setting == 11 || setting == 14; }

}  // namespace

CDlgExtMain::CDlgExtMain(CWnd* parent)
    : TRecordDialog({.templateId = kTemplate,
                     .helpId = kHelpId,
                     .captions = kCaptions,
                     .captionNamed = 10647,
                     .captionUnnamed = 10648,
                     .enable = kEnable,
                     .layout = kLayout,
                     .rowGroups = kRowGroups},
                    parent),
      m_lcd(ExtMainLcdChoices(AppModel(), 10670)) {
  for (int s = 0; s < kExtMainSettings; ++s) {
    const int offset = kSettings + 4 * s;
    if (!IsList(s)) {
      m_fields.push_back(FlagField(kRecordItem, kSettingControls[s], offset, kFieldOnlyOne));
      continue;
    }
    std::span<const SChoice> choices = s == 0 ? std::span<const SChoice>(kAccount) : s == kLcd ? std::span<const SChoice>(m_lcd)
                                       : s == 11 ? std::span<const SChoice>(kWireless)
                                                 : std::span<const SChoice>(kLcs);
    m_fields.push_back(ChoiceField(kRecordItem, kSettingControls[s], choices, offset));
  }
  Spec().fields = m_fields;
}
