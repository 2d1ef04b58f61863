// Quick Setup, step 1: the CO line types.
#include "console/maintenance/DlgQuickSetup1.h"

#include "console/maintenance/ClsQuickSetup.h"

namespace {

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {CDlgQuickSetupPage::kWelcome, TextNo(13020)}, {1307, TextNo(13021)},
    {CDlgQuickSetup1::kAutoConfig, TextNo(13030)}, {1010, TextNo(13028)},
    {CDlgQuickSetupPage::kBackButton, TextNo(13034)}, {CDlgQuickSetupPage::kNextButton, TextNo(13035)},
    {CDlgQuickSetupPage::kCancelButton, TextNo(13032)}, {CDlgQuickSetupPage::kHelpButton, TextNo(13033)},
};

constexpr int kFlags = 7;

}  // namespace

CDlgQuickSetup1::CDlgQuickSetup1(CClsQuickSetup& setup)
    : CDlgQuickSetupPage(kTemplateId, setup, 1, kHelpId),
      m_autoConfig(setup.Work().GetNum(CClsQuickSetup::kItemAutoConfig, 0) != 0 ? 1 : 0) {}

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup1::Texts() const { return kTexts; }

BOOL CDlgQuickSetup1::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  CheckDlgButton(kAutoConfig, m_autoConfig != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDlgQuickSetup1::OnNext() {
  m_autoConfig = IsDlgButtonChecked(kAutoConfig) == BST_CHECKED ? 1 : 0;
  CItemBuffer& work = m_setup.Work();
  for (int f = 0; f < kFlags; ++f) work.SetNum(CClsQuickSetup::kItemAutoConfig, 4 * f, f == 0 ? m_autoConfig : 0);
  EndDialog(kNext);
}
