// The TRS and ARS screens reached as a user reaches them, in the whole console offline on a new
// system data file: each one chosen in the settings menu of the menu bar and in the side menu
// bar opens its screen.
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "console/shell/ClsScreenHost.h"
#include "console/shell/ClsWindowManager.h"
#include "console/shell/ShellTables.h"
#include "tests/console/shell/ConsoleAppFixture.h"

namespace {

using apptest::PumpUntil;

struct SScreen {
  int screenId;
  UINT group;     // menu texts of the group and the screen
  UINT menuText;
  int folderNode;  // side menu bar: the folder's and the item's nodes
  int itemNode;
};
constexpr SScreen kScreens[] = {
    {501, 10053, 10054, 1500, 1501}, {502, 10053, 10055, 1500, 1502}, {503, 10053, 10056, 1500, 1503},
    {504, 10053, 10057, 1500, 1504}, {601, 10058, 10059, 1600, 1601}, {602, 10058, 10060, 1600, 1602},
    {603, 10058, 10061, 1600, 1603},
};

class TrsArsMenus : public apptest::ConsoleAppFixture {
 protected:
  static QString Plain(const QString& text) {
    QString s = text.left(text.indexOf('\t') < 0 ? text.size() : text.indexOf('\t'));
    s.remove('&');
    return s;
  }
  // The action of a menu whose text is (or ends with, past its "1." number) the text.
  static QAction* Find(const QList<QAction*>& actions, const std::string& text) {
    const QString want = QString::fromStdString(text).remove('&');
    for (QAction* a : actions) {
      const QString t = Plain(a->text());
      if (t == want || t.endsWith("." + want)) return a;
    }
    return nullptr;
  }
  // Clicks an action of an open menu, and the menu it opens (none for a command).
  static QMenu* ClickIn(QMenu* menu, QAction* action) {
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    QMenu* sub = action->menu();
    if (sub) PumpUntil([sub] { return sub->isVisible(); }, 5.0);
    return sub;
  }
  bool IsOpen(int screenId) {
    CClsScreenHost* host = CClsScreenHost::Get();
    return host && host->GetWindowManager().FindScreen(screenId) != 0;
  }
  void CloseScreens() {
    app_->GetParts().CloseAllScreens(FALSE, TRUE);
    PumpUntil([this] { return app_->GetParts().GetOpenScreenCount() == 0; }, 10.0);
  }
};

TEST_F(TrsArsMenus, TheSettingsMenuOpensEveryScreen) {
  ASSERT_TRUE(Start());
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetMode(), 3);
  QMenuBar* bar = Frame().GetMainWindow()->menuBar();
  for (const SScreen& s : kScreens) {
    SCOPED_TRACE(s.screenId);
    QAction* view = Find(bar->actions(), T(10018));
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(view).center());
    ASSERT_TRUE(PumpUntil([view] { return view->menu()->isVisible(); }, 5.0));
    QAction* settings = Find(view->menu()->actions(), T(10025));
    ASSERT_NE(settings, nullptr);
    QMenu* groups = ClickIn(view->menu(), settings);
    ASSERT_NE(groups, nullptr);
    QAction* group = Find(groups->actions(), T(s.group));
    ASSERT_NE(group, nullptr);
    QMenu* screens = ClickIn(groups, group);
    ASSERT_NE(screens, nullptr);
    QAction* screen = Find(screens->actions(), T(s.menuText));
    ASSERT_NE(screen, nullptr);
    ClickIn(screens, screen);
    EXPECT_TRUE(PumpUntil([&] { return IsOpen(s.screenId); }, 10.0));
    for (const SStoreMessage& m : messages_) EXPECT_EQ(m.text.find("not part of this version"), std::string::npos) << m.text;
    CloseScreens();
  }
}

TEST_F(TrsArsMenus, TheSideMenuBarOpensEveryScreen) {
  ASSERT_TRUE(Start());
  Frame().OnFileNew();
  ASSERT_EQ(app_->GetMode(), 3);
  CGfxOutBarCtrl& outBar = Frame().GetSideBar().GetOutBar();
  auto click = [&](const RECT& r) {
    QTest::mouseClick(outBar.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    QCoreApplication::processEvents();
  };
  for (const SScreen& s : kScreens) {
    SCOPED_TRACE(s.screenId);
    int folder = -1;
    for (int f = 0; f < outBar.GetFolderCount(); ++f) {
      if (static_cast<int>(outBar.GetFolderData(f)) == s.folderNode) folder = f;
    }
    ASSERT_GE(folder, 0);
    RECT r{};
    ASSERT_TRUE(outBar.GetFolderRect(folder, &r));
    click(r);
    ASSERT_TRUE(PumpUntil([&] { return outBar.GetSelFolder() == folder; }, 5.0));
    int item = -1;
    for (int i = 0; i < outBar.GetItemCount(); ++i) {
      if (static_cast<int>(outBar.GetItemData(i)) == s.itemNode) item = i;
    }
    ASSERT_GE(item, 0);
    ASSERT_TRUE(outBar.GetItemRect(item, &r));
    click(r);
    EXPECT_TRUE(PumpUntil([&] { return IsOpen(s.screenId); }, 10.0));
    CloseScreens();
  }
  for (const SStoreMessage& m : messages_) EXPECT_EQ(m.text.find("not part of this version"), std::string::npos) << m.text;
}

}  // namespace
