#include "console/screens/trsars/ViewTRSClass.h"

IMPLEMENT_DYNCREATE(CViewTRSClass, CViewFormBase)

namespace {

// Class n is stored as n and named "Class n"; a stored value outside 1 to 5 shows no class and
// is kept.
constexpr auto kClasses = ChoiceFormatted<5>(11308, 1, 1);

constexpr DWORD kItems[] = {kItemExtNames, kItemExtNumbers, CViewTRSClass::kItemClasses[0],
                            CViewTRSClass::kItemClasses[1], CViewTRSClass::kItemClasses[2]};
constexpr DWORD kLabelItems[] = {kItemExtNames, kItemExtNumbers};
// The extensions' names and numbers are only shown here.
constexpr DWORD kSaveItems[] = {CViewTRSClass::kItemClasses[0], CViewTRSClass::kItemClasses[1],
                                CViewTRSClass::kItemClasses[2]};

// The three class columns share one kind code: a class copied from one may go to another.
constexpr SJackColumnSpec Column(int column, UINT header, int fieldId) {
  return {.column = column, .width = 65, .fieldId = fieldId, .header = header,
          .field = ChoiceField(CViewTRSClass::kItemClasses[column - 2], 0, kClasses), .code = 1};
}
constexpr SJackColumnSpec kColumns[] = {Column(2, 11304, 101), Column(3, 11305, 102), Column(4, 11306, 103)};

constexpr SJackTableShape kShape = {.screenId = CViewTRSClass::kScreenId,
                                    .firstGrid = 100,
                                    .fixedRows = 1,
                                    .left = 10,
                                    .top = 65,
                                    .bottom = 240,
                                    .jackHeader = 11302,
                                    .extHeader = 11303,
                                    .jackWidth = 63,
                                    .namedText = 11307,
                                    .widthsByGrid = FALSE,
                                    .columns = kColumns};

constexpr SScreenSpec kSpec = {.screenId = CViewTRSClass::kScreenId,
                               .moduleCode = 0x9E,
                               .designSize = {470, 256},
                               .items = kItems,
                               .saveItems = kSaveItems,
                               .labelItems = kLabelItems,
                               .siteLoad = 0x04,
                               .siteSave = 0x02,
                               .siteReload = 0x03,
                               .messageCategory = 0x21};

}  // namespace

CViewTRSClass::CViewTRSClass() : CViewFormBase(141), m_spec(kSpec) { m_table.Build(kShape, m_spec); }
