// The Quick Setup pages for the snap tool ("quick-setup-1" to "quick-setup-5" and
// "quick-setup-country"), as the wizard shows them when started from the menu: a console of
// model/country index 9 against a PBX of index 8 for the country page, the PBX's own type for
// the others, the English texts and the shipped default numbering plans.
#include <memory>
#include <string>

#include "console/maintenance/ClsQuickSetup.h"
#include "console/maintenance/DlgQuickSetup1.h"
#include "console/maintenance/DlgQuickSetup1_CountryCodeSet.h"
#include "console/maintenance/DlgQuickSetup2.h"
#include "console/maintenance/DlgQuickSetup3.h"
#include "console/maintenance/DlgQuickSetup4.h"
#include "console/maintenance/DlgQuickSetup5.h"
#include "console/shell/GridCtrlEx.h"
#include "tests/console/maintenance/QuickSetupBench.h"
#include "tools/snap/SnapRegistry.h"

namespace {

struct SStand {
  std::unique_ptr<QuickSetupBench> bench;
  std::unique_ptr<CClsQuickSetup> setup;
};

SStand& Stand() {
  static SStand stand;
  return stand;
}

// A fresh wizard for each picture (the page shown last is destroyed with it).
CClsQuickSetup& Wizard(int pbxModel) {
  SStand& s = Stand();
  s.setup.reset();
  if (!s.bench) s.bench = std::make_unique<QuickSetupBench>(SnapResourceFolder(), 9);
  // Other pictures of the tool stand on services and a host of their own: these come back.
  CClsAppServices::Set(&s.bench->app);
  CClsMaintenanceHost::Set(&s.bench->host);
  s.bench->host.pbx.SetModel(pbxModel);
  s.setup = std::make_unique<CClsQuickSetup>();
  s.setup->SetEntryMode(1);
  return *s.setup;
}

CWnd* Show(CDlgQuickSetupPage& page, UINT templateId) {
  if (!page.Create(templateId, nullptr)) return nullptr;
  page.ShowWindow(SW_SHOW);
  return &page;
}

// The example jacks: plan 1's numbers 101 to 124 as step 2 gives them, and names as step 3
// leaves them for step 4.
void NumberJacks(CClsQuickSetup& setup) {
  for (int j = 1; j <= CClsQuickSetup::kJacks; ++j)
    setup.Work().SetText(CClsQuickSetup::kItemNumbers, 4 * j, 4, std::to_string(100 + j));
}
void NameJacks(CClsQuickSetup& setup) {
  const char* names[] = {"Reception", "Office", "Sales", "", "Workshop", "", "Manager", "Fax"};
  for (int j = 0; j < 8; ++j) setup.Work().SetText(CClsQuickSetup::kItemNames, 10 * j, 10, names[j]);
}

CWnd* Page1(CWnd*) { return Show(Wizard(9).Page1(), CDlgQuickSetup1::kTemplateId); }
CWnd* Country(CWnd*) { return Show(Wizard(8).CountryPage(), CDlgQuickSetup1_CountryCodeSet::kTemplateId); }
CWnd* Page2(CWnd*) { return Show(Wizard(9).Page2(), CDlgQuickSetup2::kTemplateId); }

CWnd* Page3(CWnd*) {
  CClsQuickSetup& setup = Wizard(9);
  NumberJacks(setup);
  CDlgQuickSetup3& page = setup.Page3();
  if (Show(page, CDlgQuickSetup3::kTemplateId) == nullptr || page.Grid() == nullptr) return nullptr;
  const char* names[] = {"Reception", "Office", "Sales", "", "Workshop"};
  for (int row = 1; row <= 5; ++row) page.Grid()->SetItemText(row, CDlgQuickSetup3::kNameColumn, names[row - 1]);
  page.Grid()->Refresh();
  return &page;
}

CWnd* Page4(CWnd*) {
  CClsQuickSetup& setup = Wizard(9);
  NumberJacks(setup);
  NameJacks(setup);
  return Show(setup.Page4(), CDlgQuickSetup4::kTemplateId);
}

CWnd* Page5(CWnd*) { return Show(Wizard(9).Page5(), CDlgQuickSetup5::kTemplateId); }

}  // namespace

VRLM_SNAP_DIALOG(CDlgQuickSetup1::kTemplateId, "quick-setup-1", &Page1);
VRLM_SNAP_DIALOG(CDlgQuickSetup1_CountryCodeSet::kTemplateId, "quick-setup-country", &Country);
VRLM_SNAP_DIALOG(CDlgQuickSetup2::kTemplateId, "quick-setup-2", &Page2);
VRLM_SNAP_DIALOG(CDlgQuickSetup3::kTemplateId, "quick-setup-3", &Page3);
VRLM_SNAP_DIALOG(CDlgQuickSetup4::kTemplateId, "quick-setup-4", &Page4);
VRLM_SNAP_DIALOG(CDlgQuickSetup5::kTemplateId, "quick-setup-5", &Page5);
