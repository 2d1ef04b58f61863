// Quick Setup, step 4: ringing assignment.
#include "console/maintenance/DlgQuickSetup4.h"

#include <cstdlib>

#include "console/core/AppTexts.h"
#include "console/maintenance/ClsQuickSetup.h"
#include "platform/ui/Controls.h"

namespace {

using Page = CDlgQuickSetup4;
using Setup = CClsQuickSetup;

constexpr CDlgQuickSetupPage::SPageText kTexts[] = {
    {1256, TextNo(13069)},
    {CDlgQuickSetupPage::kBackButton, TextNo(13075)}, {CDlgQuickSetupPage::kNextButton, TextNo(13076)},
    {CDlgQuickSetupPage::kCancelButton, TextNo(13074)}, {CDlgQuickSetupPage::kHelpButton, TextNo(13077)},
};
constexpr UINT kCoLine = TextNo(13070);       // "CO %d"
constexpr UINT kFirstEight = TextNo(13071);   // position 0: jacks 1 to 8 ring
constexpr UINT kNamedJack = TextNo(13072);    // jack, name, number
constexpr UINT kJack = TextNo(13073);         // jack, number
constexpr int kChoosableJacks = 8;
constexpr int kRowBytes = 4 * Setup::kJacks;  // one CO line's row of a ringing table
constexpr int kPairBytes = 8;                 // one CO line's pair of a ringing target

}  // namespace

CDlgQuickSetup4::CDlgQuickSetup4(CClsQuickSetup& setup) : CDlgQuickSetupPage(kTemplateId, setup, 4, kHelpId) {}

std::span<const CDlgQuickSetupPage::SPageText> CDlgQuickSetup4::Texts() const { return kTexts; }

int CDlgQuickSetup4::HasRingingChoice() const {
  for (std::size_t c = 0; c < m_boxes.size(); ++c)
    if (m_boxes[c] != 0 && m_positions[c] != 0) return 1;
  return 0;
}

BOOL CDlgQuickSetup4::OnInitDialog() {
  CDlgQuickSetupPage::OnInitDialog();
  const CItemBuffer& work = m_setup.Work();
  for (std::size_t c = 0; c < kLists.size(); ++c) {
    if (CWnd* box = GetDlgItem(kBoxes[c])) box->SetWindowText(AppFormat(kCoLine, static_cast<int>(c + 1)).c_str());
    CheckDlgButton(kBoxes[c], m_boxes[c] != 0 ? BST_CHECKED : BST_UNCHECKED);
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kLists[c]));
    if (list == nullptr) continue;
    list->ResetContent();
    list->AddString(AppText(kFirstEight).c_str());
    for (int jack = 1; jack <= kChoosableJacks; ++jack) {
      const std::string name = work.GetText(Setup::kItemNames, 10 * (jack - 1), 10);
      const int number = std::atoi(work.GetText(Setup::kItemNumbers, 4 * jack, 4).c_str());
      const std::string entry =
          name.empty() ? AppFormat(kJack, jack, number) : AppFormat(kNamedJack, jack, name.c_str(), number);
      list->AddString(entry.c_str());
    }
    list->SetCurSel(m_positions[c]);
  }
  EnableLists();
  return TRUE;
}

BOOL CDlgQuickSetup4::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    for (int box : kBoxes) {
      if (LOWORD(wParam) == box) {
        EnableLists();
        return TRUE;
      }
    }
  }
  return CDlgQuickSetupPage::OnCommand(wParam, lParam);
}

void CDlgQuickSetup4::EnableLists() {
  for (std::size_t c = 0; c < kLists.size(); ++c) EnableControl(kLists[c], IsDlgButtonChecked(kBoxes[c]) == BST_CHECKED);
}

void CDlgQuickSetup4::Take() {
  for (std::size_t c = 0; c < kLists.size(); ++c) {
    m_boxes[c] = IsDlgButtonChecked(kBoxes[c]) == BST_CHECKED ? 1 : 0;
    auto* list = dynamic_cast<CComboBox*>(GetDlgItem(kLists[c]));
    const int at = list != nullptr ? list->GetCurSel() : 0;
    m_positions[c] = at < 0 ? 0 : at;
  }
}

void CDlgQuickSetup4::OnBack() {
  Take();
  EndDialog(kBack);
}

// Row c of the six tables and pair c of the three targets belong to CO line c + 1. Tables A to C
// say which jacks ring, D to F are cleared with them; a target (1, jack) rings that one jack.
void CDlgQuickSetup4::OnNext() {
  Take();
  CItemBuffer& work = m_setup.Work();
  auto setJacks = [&](std::size_t c, int jacks, DWORD ringing) {
    for (int t = 0; t < Setup::kRingTables; ++t) {
      const DWORD value = t < 3 ? ringing : 0;
      for (int j = 0; j < jacks; ++j)
        work.SetNum(Setup::kItemRingA + static_cast<DWORD>(t), static_cast<int>(c) * kRowBytes + 4 * j, value);
    }
  };
  auto setTarget = [&](std::size_t c, DWORD kind, DWORD value) {
    for (int t = 0; t < Setup::kRingTargets; ++t) {
      const DWORD id = Setup::kItemTargetA + static_cast<DWORD>(t);
      work.SetNum(id, static_cast<int>(c) * kPairBytes, kind);
      work.SetNum(id, static_cast<int>(c) * kPairBytes + 4, value);
    }
  };
  for (std::size_t c = 0; c < kLists.size(); ++c) {
    if (m_boxes[c] == 0) {
      setJacks(c, Setup::kJacks, 1);
      setTarget(c, 0, 0);
    } else if (m_positions[c] == 0) {
      setJacks(c, kChoosableJacks, 1);
      setTarget(c, 0, 0);
    } else {
      setTarget(c, 1, static_cast<DWORD>(m_positions[c]));
    }
  }
  EndDialog(kNext);
}
