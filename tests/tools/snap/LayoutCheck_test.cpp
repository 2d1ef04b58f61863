// The layout check over every dialog and screen that the snap tool knows, at the desktop
// scales users run, and the check itself on windows made to fail it.
#include "tools/snap/LayoutCheck.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tests/platform/ui/UiTestMain.h"
#include "tools/snap/SnapRegistry.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

class LayoutCheck : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUi();
    SetSnapResourceFolder(UiTestResourceDir());
  }
  void TearDown() override { UiSetDisplayDpi(96); }
};

TEST_F(LayoutCheck, EveryDialogAndScreenAtEveryScale) {
  ASSERT_FALSE(SnapScreenNames().empty());
  for (int percent : {100, 125, 150, 200}) {
    UiSetDisplayDpi(96 * percent / 100);
    for (const std::string& name : SnapScreenNames()) {
      CWnd host;
      ASSERT_TRUE(host.CreateEx(0, "SnapHost", "snap", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, 0));
      CWnd* shown = (*FindSnapScreen(name))(&host);
      ASSERT_NE(shown, nullptr) << name;
      EXPECT_EQ(Joined(CheckLayout(shown)), "") << name << " at " << percent << " %";
      if (shown != &host) shown->DestroyWindow();
      CloseSnapWindows();
      host.DestroyWindow();
    }
    // The templates as they stand, the ones no class shows among them (the settings view, the
    // profile editor's pages): a page in a host window of its own size.
    for (UINT id : AppResources().DialogIds()) {
      const DialogTemplate* tpl = AppResources().FindDialog(id);
      ASSERT_NE(tpl, nullptr);
      CWnd host;
      ASSERT_TRUE(host.CreateEx(0, "SnapHost", "snap", WS_POPUP, RECT{0, 0, 2000, 2000}, nullptr, 0));
      CDialog dialog;
      DialogTemplate placed = *tpl;
      placed.x = 0;
      placed.y = 0;
      ASSERT_TRUE(dialog.CreateIndirect(placed, (tpl->style & WS_CHILD) ? &host : nullptr)) << id;
      dialog.ShowWindow(SW_SHOW);
      EXPECT_EQ(Joined(CheckLayout(&dialog)), "") << "template " << id << " at " << percent << " %";
      dialog.DestroyWindow();
      host.DestroyWindow();
    }
  }
}

// The profile editor's pages sit below its tab strip at every scale: a click on the Modem tab
// reaches the tab control and shows the modem page.
TEST_F(LayoutCheck, TheModemTabTakesAClickAtEveryScale) {
  for (int percent : {100, 125, 150, 200}) {
    UiSetDisplayDpi(96 * percent / 100);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "SnapHost", "snap", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, 0));
    CWnd* editor = (*FindSnapScreen("profile-editor"))(&host);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    auto* tab = dynamic_cast<CTabCtrl*>(editor->GetDlgItem(1191));
    ASSERT_NE(tab, nullptr);
    RECT item{};
    ASSERT_TRUE(tab->GetItemRect(1, &item));
    const QPoint inTab((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    QWidget* dialog = editor->GetWidget();
    const QPoint at = tab->GetWidget()->mapTo(dialog, inTab);
    QWidget* hit = dialog->childAt(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == tab->GetWidget() || tab->GetWidget()->isAncestorOf(hit)) << percent << " %: the click lands elsewhere";
    const QPoint local = hit->mapFrom(dialog, at);
    QMouseEvent press(QEvent::MouseButtonPress, local, hit->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, hit->mapToGlobal(local), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &press);
    QApplication::sendEvent(hit, &release);
    QApplication::processEvents();
    EXPECT_EQ(tab->GetCurSel(), 1) << percent << " %";
    bool modemShown = false;
    for (QObject* o : dialog->children()) {
      auto* page = dynamic_cast<CDialog*>(CWnd::FromWidget(qobject_cast<QWidget*>(o)));
      if (page && page->GetTemplateId() == 216) modemShown = page->IsWindowVisible() != FALSE;
    }
    EXPECT_TRUE(modemShown) << percent << " %";
    editor->DestroyWindow();
    CloseSnapWindows();
    host.DestroyWindow();
  }
}

// Windows built to fail: a control outside its window, two that overlap, a label too narrow for
// its text, a picture stacked above a label; a group box with a control inside it, a wrapped
// label that fits and a label on a picture below it pass.
TEST_F(LayoutCheck, ReportsWhatAUserWouldSee) {
  struct Case {
    const char* text;
    DWORD style;
    RECT rect;
  };
  const Case controls[] = {
      {"Outside", SS_LEFT, {150, 10, 260, 30}},                          // right edge past 200
      {"A", SS_LEFT, {10, 40, 60, 60}},                                  // overlaps the next
      {"B", SS_LEFT, {50, 50, 100, 70}},
      {"A label far too long for its place", SS_LEFTNOWORDWRAP, {10, 80, 60, 100}},
      {"two short lines of words", SS_LEFT, {10, 110, 90, 150}},         // wraps and fits
      {"", SS_BITMAP, {10, 155, 95, 195}},                               // the backdrop of the next
      {"On", SS_LEFT, {20, 160, 40, 175}},
      {"Under", SS_LEFT, {50, 178, 90, 193}},                            // under the next picture
      {"", SS_BITMAP, {45, 176, 95, 195}},
  };
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, "SnapHost", "check", WS_POPUP, RECT{0, 0, 200, 200}, nullptr, 0));
  int id = 100;
  for (const Case& c : controls) {
    auto* label = new CStatic;
    label->m_ownedByParent = true;
    ASSERT_TRUE(label->Create(c.text, WS_CHILD | WS_VISIBLE | c.style, c.rect, &window, static_cast<UINT>(id++)));
  }
  auto* group = new CButton;
  group->m_ownedByParent = true;
  ASSERT_TRUE(group->Create("Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, RECT{100, 100, 190, 190}, &window, 200));
  auto* inside = new CButton;
  inside->m_ownedByParent = true;
  ASSERT_TRUE(inside->Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{110, 150, 180, 175}, &window, 201));
  window.ShowWindow(SW_SHOW);

  const std::string faults = Joined(CheckLayout(&window));
  EXPECT_NE(faults.find("100 label \"Outside\": (150,10)-(260,30) outside"), std::string::npos) << faults;
  EXPECT_NE(faults.find("101 label \"A\" (10,40)-(60,60) and 102 label \"B\""), std::string::npos) << faults;
  EXPECT_NE(faults.find("103 label \"A label far too long for its place\": its text needs"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("104"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("106"), std::string::npos) << faults;
  EXPECT_NE(faults.find("107 label \"Under\" (50,178)-(90,193) and 108 picture (45,176)-(95,195) overlap"), std::string::npos)
      << faults;
  EXPECT_EQ(faults.find("200 group box"), std::string::npos) << faults;
  EXPECT_EQ(faults.find("201 button"), std::string::npos) << faults;
  window.DestroyWindow();
}

}  // namespace
