// The code table screens of the System group.
#include "console/screens/system/ViewSysCodeTables.h"

#include "console/core/AppTexts.h"
#include "console/core/ClsAppServices.h"
#include "console/core/ClsTextTable.h"
#include "console/core/ui/DlgMessageDialog.h"

IMPLEMENT_DYNCREATE(CViewSysCarrier, CViewFormBase)
IMPLEMENT_DYNCREATE(CViewSysAutomatic, CViewFormBase)
IMPLEMENT_DYNCREATE(CViewSysAccountCodes, CViewFormBase)

namespace {
constexpr UINT kTextAccountCodeLength = 10246;
constexpr BYTE kMessageAccountCodeLength = 0x01;
}  // namespace

// Stops at the first code that is partly filled; an empty slot is valid.
int CViewSysAccountCodes::ValidateScreenData(int& failedControl) {
  const SCodeTableShape& s = sys_screens::kAccountShape;
  for (int n = 0; n < s.codes; ++n) {
    const std::size_t length = ItemBuffer().GetText(s.item, n * s.slotSize, s.codeLength).size();
    if (length == 0 || length == static_cast<std::size_t>(s.codeLength)) continue;
    // Ten codes share a grid: code 23 is reported as control 102, row 3, column 1.
    failedControl = 100 + n / 10;
    SetFailedCell(n % 10, 1);
    return 1;
  }
  return 0;
}

// The rule number is ignored because ValidateScreenData has one rule to report, so there is one
// message.
void CViewSysAccountCodes::ReportInvalidData(int) {
  ShowMessage(CDlgMessageDialog::kIconExclamation, 0, 0, AppText(kTextAccountCodeLength), MessageCode(kMessageAccountCodeLength));
}
