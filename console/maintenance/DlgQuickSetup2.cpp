// Quick Setup, step 2: operator and numbering plan.
#include "console/maintenance/DlgQuickSetup2.h"

#include "console/core/AppTexts.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "platform/ui/Controls.h"

namespace {

using Page = CDlgQuickSetup2;
using Setup = CClsQuickSetup;

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {Page::kNumbering, TextNo(13047)}, {1014, TextNo(13044)}, {1016, TextNo(13045)}, {1018, TextNo(13046)},
    {CDlgQuickSetupPage::kBackButton, TextNo(13058)}, {CDlgQuickSetupPage::kNextButton, TextNo(13059)},
    {CDlgQuickSetupPage::kCancelButton, TextNo(13057)}, {CDlgQuickSetupPage::kHelpButton, TextNo(13060)},
};
constexpr UINT kNoOperator = TextNo(13048);
constexpr UINT kOperatorJack = TextNo(13049);  // "Jack %02d", jacks 1 to 8
constexpr UINT kLocalAccess[] = {TextNo(13051), TextNo(13050)};
constexpr UINT kLocalAccessModel13[] = {TextNo(13053), TextNo(13052)};
constexpr UINT kPlans[] = {TextNo(13054), TextNo(13055), TextNo(13056)};
constexpr int kOperatorJacks = 8;
// Model/country index 1 has one plan and fixed access digits: only the operator is offered.
constexpr int kOnePlanModel = 1;
constexpr int kHiddenOnOnePlan[] = {1016, 1018, Page::kLocalAccessList, Page::kPlanList};

// The plan number stored, as a list position: plans 1 and 2, every other number plan 3.
int PlanPosition(DWORD plan) { return plan == 1 ? 0 : plan == 2 ? 1 : 2; }

void Fill(CComboBox* list, std::initializer_list<std::string> entries, int position) {
  if (list == nullptr) return;
  list->ResetContent();
  for (const std::string& e : entries) list->AddString(e.c_str());
  list->SetCurSel(position >= 0 && position < list->GetCount() ? position : 0);
}

}  // namespace

CDlgQuickSetup2::CDlgQuickSetup2(CClsQuickSetup& setup)
    : CDlgQuickSetupPage(kTemplateId, setup, 2, kHelpId),
      m_operator(static_cast<int>(setup.Defaults().GetNum(Setup::kItemOperator, 0))),
      m_localAccess(setup.Defaults().GetNum(Setup::kItemLocalAccess, 0) == 1 ? 1 : 0),
      m_plan(PlanPosition(setup.Defaults().GetNum(Setup::kItemNumbers, 0))) {}

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup2::Texts() const { return kTexts; }

BOOL CDlgQuickSetup2::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  auto* operators = dynamic_cast<CComboBox*>(GetDlgItem(kOperatorList));
  if (operators != nullptr) {
    operators->ResetContent();
    operators->AddString(AppText(kNoOperator).c_str());
    for (int jack = 1; jack <= kOperatorJacks; ++jack) operators->AddString(AppFormat(kOperatorJack, jack).c_str());
    operators->SetCurSel(m_operator >= 0 && m_operator <= kOperatorJacks ? m_operator : 0);
  }
  const UINT* access = Model() == 13 ? kLocalAccessModel13 : kLocalAccess;
  Fill(dynamic_cast<CComboBox*>(GetDlgItem(kLocalAccessList)), {AppText(access[0]), AppText(access[1])},
       m_localAccess);
  Fill(dynamic_cast<CComboBox*>(GetDlgItem(kPlanList)), {AppText(kPlans[0]), AppText(kPlans[1]), AppText(kPlans[2])},
       m_plan);
  if (Model() == kOnePlanModel) {
    for (int id : kHiddenOnOnePlan)
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
  }
  CheckDlgButton(kNumbering, m_numbering != 0 ? BST_CHECKED : BST_UNCHECKED);
  EnableLists();
  EnableControl(kBackButton, m_backEnabled == 1);
  PlanRecords plans;
  if (!ReadPlans(kSitePlans, plans)) {
    EndDialog(kCancelled);
    return TRUE;
  }
  for (std::size_t p = 0; p < plans.size(); ++p) m_firstNumbers[p] = plans[p].firstDefault;
  return TRUE;
}

BOOL CDlgQuickSetup2::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == kNumbering && HIWORD(wParam) == BN_CLICKED) {
    EnableLists();
    return TRUE;
  }
  return CDlgQuickSetupPage::OnCommand(wParam, lParam);
}

void CDlgQuickSetup2::EnableLists() {
  const bool on = IsDlgButtonChecked(kNumbering) == BST_CHECKED;
  for (int id : {kOperatorList, kLocalAccessList, kPlanList}) EnableControl(id, on);
}

void CDlgQuickSetup2::OnBack() {
  Store();
  EndDialog(kBack);
}

void CDlgQuickSetup2::OnNext() {
  Store();
  EndDialog(kNext);
}

void CDlgQuickSetup2::Store() {
  auto position = [this](int id) {
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(id));
    const int at = list != nullptr ? list->GetCurSel() : 0;
    return at < 0 ? 0 : at;
  };
  m_numbering = IsDlgButtonChecked(kNumbering) == BST_CHECKED ? 1 : 0;
  m_operator = position(kOperatorList);
  const bool onePlan = Model() == kOnePlanModel;
  m_localAccess = onePlan ? 1 : position(kLocalAccessList);
  m_plan = onePlan ? 0 : position(kPlanList);
  CItemBuffer& work = m_setup.Work();
  CItemBuffer& defaults = m_setup.Defaults();
  if (m_numbering != 0) {
    work.SetNum(Setup::kItemOperator, 0, static_cast<DWORD>(m_operator));
    work.SetNum(Setup::kItemLocalAccess, 0, static_cast<DWORD>(m_localAccess));
    work.SetNum(Setup::kItemNumbers, 0, static_cast<DWORD>(m_plan + 1));
    FillExtensionNumbers(m_plan + 1);
    return;
  }
  for (DWORD id : {Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers})
    work.SetBlock(id, defaults.Block(id));
  FillExtensionNumbers(static_cast<int>(defaults.GetNum(Setup::kItemNumbers, 0)));
}

void CDlgQuickSetup2::FillExtensionNumbers(int plan) {
  const int first = m_firstNumbers[static_cast<std::size_t>(PlanPosition(static_cast<DWORD>(plan)))];
  for (int jack = 0; jack < Setup::kJacks; ++jack) {
    // The default plans hold numbers of at most three digits (their reader refuses others).
    const std::string number = std::to_string(first + jack);
    for (CItemBuffer* copy : {&m_setup.Work(), &m_setup.Defaults()}) copy->SetText(Setup::kItemNumbers, 4 + 4 * jack, 4, number);
  }
}
