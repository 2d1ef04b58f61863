// The one-extension dialog: caption, the settings a jack lacks shown empty and disabled and
// handed back unchanged, rows of settings a model lacks closed up, and the double click of a
// jack's label running it from the screen.
#include <QTimer>

#include <cstring>

#include "console/screens/extension/DlgExtMain.h"
#include "platform/ui/Controls.h"
#include "tests/console/shell/FrameworkTestSupport.h"

namespace {

// Checks the one-jack settings dialog in two ways. Three tests hand a record to a modeless dialog
// through Make, work its controls, and then either call OnOK and read the record back or measure
// the layout. The last test opens the whole screen on a filled store and lets a double click run
// the dialog modally, so a timer has to act inside it. Model and PBX kind sit in app_ and are set
// before a dialog or screen is made, since they decide which controls are usable.
class ExtMainDialog : public fwtest::ScreenFixture {
 protected:
  // Settings share one value, so a setting that comes back different stands out; setting 0 is a
  // list index and starts at 2. Jack 6 gives number 106.
  SExtMainRecord Record(int jack, std::int32_t value) {
    SExtMainRecord r;
    r.jack = jack;
    r.extNumber = 100 + jack;
    for (auto& s : r.settings) s = value;
    r.settings[0] = 2;
    return r;
  }
  // The dialog made modeless on the main window.
  std::unique_ptr<CDlgExtMain> Make(int model, int pbx, const SExtMainRecord& record) {
    app_.model = model;
    app_.pbxType = pbx;
    auto d = std::make_unique<CDlgExtMain>(host_->main);
    d->SetRecord(record);
    d->SetInvisible();
    EXPECT_TRUE(d->Create(CDlgExtMain::kTemplate, host_->main));
    return d;
  }
  CButton* Check(CWnd* d, int id) { return dynamic_cast<CButton*>(d->GetDlgItem(id)); }
  std::string Text(UINT n) { return app_.GetTextTable().GetText(n); }
};

TEST_F(ExtMainDialog, LimitedSettingsAreDisabledAndKeptOnOk) {
  const int limitedOnKind2[] = {1101, 1105, 1107, 1111, 1094, 1096, 1116};
  auto d = Make(8, 2, Record(6, 1));
  EXPECT_EQ(d->GetWindowTextString(), "Jack 6 : 106");
  for (int id : limitedOnKind2) {
    SCOPED_TRACE(id);
    CWnd* c = d->GetDlgItem(id);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsWindowEnabled());
    // Shown empty means unchecked or without list entries, although the record holds 1 for these
    // settings; that stored 1 is looked for again after OnOK.
    if (auto* b = dynamic_cast<CButton*>(c)) {
      EXPECT_EQ(b->GetCheck(), 0);
    }
    if (auto* l = dynamic_cast<CComboBox*>(c)) {
      EXPECT_EQ(l->GetCount(), 0);
    }
  }
  EXPECT_TRUE(d->GetDlgItem(1102)->IsWindowEnabled());
  EXPECT_EQ(Check(d.get(), 1102)->GetCheck(), 1);
  // Two usable controls are changed as well, to prove that OnOK does collect: setting 2 goes from
  // 1 to 0 and setting 0 from 2 to 3.
  Check(d.get(), 1102)->SetCheck(0);
  dynamic_cast<CComboBox*>(d->GetDlgItem(1100))->SetCurSel(3);
  d->OnOK();
  const SExtMainRecord& r = d->GetRecord();
  EXPECT_EQ(r.settings[0], 3);
  EXPECT_EQ(r.settings[2], 0);
  for (int s : {1, 5, 7, 10, 12, 14, 16}) EXPECT_EQ(r.settings[s], 1) << s;
}

TEST_F(ExtMainDialog, ModelTwentyTwoLetsJackSixChangeBgmControl) {
  auto d = Make(22, 2, Record(6, 0));
  ASSERT_TRUE(d->GetDlgItem(1116)->IsWindowEnabled());
  // Model 22 enables 1116, which model 8 disables for the same jack and kind, yet these four are
  // disabled.
  for (int id : {1105, 1106, 1109, 1095}) EXPECT_FALSE(d->GetDlgItem(id)->IsWindowEnabled()) << id;
  Check(d.get(), 1116)->SetCheck(1);
  d->OnOK();
  EXPECT_EQ(d->GetRecord().settings[16], 1);
}

TEST_F(ExtMainDialog, HiddenRowsCloseUpPerModel) {
  auto RectOf = [](CWnd* d, int id) {
    RECT r{};
    d->GetDlgItem(id)->GetWindowRect(&r);
    return r;
  };
  auto full = Make(1, 1, Record(1, 0));  // 1108 and 1109 hidden
  auto other = Make(0, 1, Record(1, 0)); // 1110 to 1113 hidden
  auto tall = Make(2, 1, Record(1, 0));  // wireless hidden only
  EXPECT_TRUE(full->IsControlHidden(1108));
  EXPECT_FALSE(full->IsControlHidden(1113));
  EXPECT_TRUE(other->IsControlHidden(1111));
  EXPECT_TRUE(other->IsControlHidden(1110));
  EXPECT_FALSE(tall->IsControlHidden(1111));
  const RECT okFull = RectOf(full.get(), IDOK), okOther = RectOf(other.get(), IDOK), okTall = RectOf(tall.get(), IDOK);
  const RECT t = RectOf(tall.get(), 1110);
  const RECT w = RectOf(tall.get(), 1094);
  // Only distances inside one dialog are compared, so where each window stands on the desktop
  // drops out.
  EXPECT_LT(okOther.top - RectOf(other.get(), 1100).top, okTall.top - RectOf(tall.get(), 1100).top);
  // The dialog of model 1 may be taller than that of model 2, but by less than one row step, w.top
  // - t.top.
  EXPECT_LT(okFull.top - RectOf(full.get(), 1100).top, okTall.top - RectOf(tall.get(), 1100).top + (w.top - t.top));
  // The rows stay in order without gaps: the message waiting row right under the LCD row.
  EXPECT_EQ(w.top - t.top, RectOf(full.get(), 1112).top - RectOf(full.get(), 1110).top);
  RECT a, b;
  full->GetWindowRect(&a);
  tall->GetWindowRect(&b);
  EXPECT_LT(a.bottom - a.top, (b.bottom - b.top) + (w.top - t.top));
}

TEST_F(ExtMainDialog, DoubleClickOnAJackLabelEditsThatJack) {
  for (DWORD item : kExtMainSettingItems) host_->store[item].assign(96, 0);
  host_->store[kItemExtNumbers].assign(100, 0);
  host_->store[kItemExtNames].assign(240, 0);
  // Numbers are four-byte fields after four leading bytes, so jack 5 is at 4 + 4 * 4 = 20; its
  // fourth byte stays zero.
  std::memcpy(host_->store[kItemExtNumbers].data() + 4 + 16, "105", 3);
  app_.model = 8;
  app_.pbxType = 2;
  host_->screens.OpenScreen(CViewExtMain::kScreenId, 0);
  Pump();
  auto* v = dynamic_cast<CViewExtMain*>(CWnd::FromHandle(host_->windows.FindScreen(CViewExtMain::kScreenId)));
  ASSERT_NE(v, nullptr);
  std::string caption;
  bool sawDisabled = false;
  // Set before the double click, because SendMessage returns only after the modal dialog has
  // closed; this runs from the dialog's message loop.
  QTimer::singleShot(50, [&] {
    std::vector<int> keys;
    std::vector<HWND> dialogs;
    host_->windows.GetOpenDialogs(keys, dialogs);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      auto* d = dynamic_cast<CDlgExtMain*>(CWnd::FromHandle(dialogs[i]));
      if (keys[i] != CViewExtMain::kScreenId || !d) continue;
      caption = d->GetWindowTextString();
      sawDisabled = !d->GetDlgItem(1101)->IsWindowEnabled();
      dynamic_cast<CButton*>(d->GetDlgItem(1103))->SetCheck(1);  // executive busy override
      // Posted so that the dialog closes after this handler has returned.
      d->PostMessage(WM_COMMAND, IDOK, 0);
    }
  });
  NM_GRIDVIEW nm{};
  nm.hdr.idFrom = 101;
  nm.hdr.code = NM_DBLCLK;
  nm.iRow = 7;  // jack 5
  nm.iColumn = 1;
  v->SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(caption, "Jack 5 : 105");
  EXPECT_TRUE(sawDisabled);
  auto* cell = dynamic_cast<CGridCellCheck*>(v->GetGrid(101)->GetCell(7, 5));
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsChecked());
  EXPECT_EQ(v->GetGrid(101)->GetFocusCell().row, 7);
  EXPECT_EQ(host_->windows.GetHelpId(), CViewExtMain::kScreenId);
  // A header or a settings cell opens nothing.
  nm.iRow = 1;
  // No timer is waiting now, so a dialog opened by mistake would keep SendMessage from returning.
  nm.iColumn = 0;
  v->SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&nm));
  nm.iRow = 5;
  nm.iColumn = 3;
  v->SendMessage(WM_NOTIFY, 101, reinterpret_cast<LPARAM>(&nm));
  std::vector<int> keys;
  std::vector<HWND> dialogs;
  host_->windows.GetOpenDialogs(keys, dialogs);
  EXPECT_TRUE(keys.empty());
}

}  // namespace
