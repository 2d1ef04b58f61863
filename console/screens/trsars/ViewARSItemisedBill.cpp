#include "console/screens/trsars/ViewARSItemisedBill.h"

IMPLEMENT_DYNCREATE(CViewARSItemisedBill, CViewFormBase)

namespace {

using V = CViewARSItemisedBill;
constexpr UINT kCodeFilter = 0x2D;  // digits, "*", "#" and "P"

constexpr DWORD kItems[] = {kItemExtNames, kItemExtNumbers, V::kItemCodes};
constexpr DWORD kLabelItems[] = {kItemExtNames, kItemExtNumbers};
// The extensions' names and numbers are only shown here.
constexpr DWORD kSaveItems[] = {V::kItemCodes};

constexpr SJackColumnSpec kColumns[] = {{.column = 2, .width = 70, .fieldId = 101, .header = 11374,
                                         .field = TextField(V::kItemCodes, 0, 0, 3), .filter = kCodeFilter,
                                         .maxLength = 3}};

constexpr SJackTableShape kShape = {.screenId = V::kScreenId,
                                    .firstGrid = 100,
                                    .fixedRows = 1,
                                    .left = 10,
                                    .top = 65,
                                    .bottom = 240,
                                    .jackHeader = 11372,
                                    .extHeader = 11373,
                                    .jackWidth = 63,
                                    .namedText = 11375,
                                    .widthsByGrid = FALSE,
                                    .keepColumnWidths = FALSE,
                                    .columns = kColumns};

// Every code must be there before a change is saved: the first empty one (from jack 1) is
// refused with its cell focused, with one message code on OK, Apply and Cancel-Yes. The screen's
// only field is the code column the table makes.
constexpr SFieldRule kRules[] = {
    {.rule = ERule::NoneEmpty, .field = 0, .whenChanged = TRUE, .text = 10246, .onOk = 0x04, .onApply = 0x04, .onCancel = 0x04}};

constexpr SScreenSpec kSpec = {.screenId = V::kScreenId,
                               .moduleCode = 0x79,
                               .designSize = {468, 255},
                               .items = kItems,
                               .saveItems = kSaveItems,
                               .labelItems = kLabelItems,
                               .siteLoad = 0x01,
                               .siteSave = 0x02,
                               .siteReload = 0x03,
                               // A pasted value a cell refuses is told without a code.
                               .invalidInputMessage = 0,
                               .rules = kRules};

}  // namespace

CViewARSItemisedBill::CViewARSItemisedBill() : CViewFormBase(141), m_spec(kSpec) { m_table.Build(kShape, m_spec); }
