// The main frame's tables: the enable rule of the commands over mode, level, model and screens,
// and the node, icon and keyword tables checked as a whole; the toolbar's images as a user sees
// them.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "console/shell/ShellCommands.h"
#include "console/shell/ShellTables.h"

namespace {

SShellState State(int mode, int level = 1, int screens = 0) {
  SShellState s;
  s.mode = mode;
  s.level = level;
  s.screensOpen = screens;
  s.currentScreen = screens > 0 ? 102 : 0;
  return s;
}

// The modes 1..7 in which a command is enabled, as a string of digits.
std::string EnabledModes(UINT id, int screens = 0, int level = 1) {
  std::string modes;
  for (int mode = 1; mode <= 7; ++mode) {
    if (CommandEnableRule(id, State(mode, level, screens)) == 1) modes += static_cast<char>('0' + mode);
  }
  return modes;
}

}  // namespace

TEST(ShellTables, CommandsEnableByModeAndOpenScreens) {
  struct Case {
    UINT id;
    int screens;
    const char* modes;
  };
  const Case cases[] = {
      {ID_CMD_NEW, 0, "1234"},           {ID_CMD_OPEN, 0, "1234"},
      {ID_CMD_CLOSE, 0, "134"},          {ID_CMD_SAVE, 0, "134"},
      {ID_CMD_SAVE_AS, 0, "134"},        {ID_CMD_TRANSFER_TO_PBX, 0, "567"},
      {ID_CMD_TRANSFER_TO_PBX, 1, ""},   {ID_CMD_TRANSFER_FROM_PBX, 0, "567"},
      {ID_CMD_PROGRAM_LIST, 0, "134567"}, {ID_CMD_PRINT, 0, ""},
      {ID_CMD_PRINT, 1, "34567"},        {ID_CMD_PLATFORM_PRINT, 1, "34567"},
      {ID_CMD_PRINT_ALL, 0, "34"},       {ID_CMD_EXIT, 0, "1234567"},
      {ID_CMD_PROFILE_SETUP, 0, "1234567"}, {ID_CMD_CONNECT, 0, "2"},
      {ID_CMD_DISCONNECT, 0, "567"},     {ID_CMD_SOFTWARE_INSTALL, 0, "567"},
      {ID_CMD_SOFTWARE_INSTALL, 1, ""},  {ID_CMD_RESET_NORMAL, 0, "567"},
      {ID_CMD_RESET_DEFAULT, 0, "567"},  {ID_CMD_DATA_CLEAR, 0, "567"},
      {ID_CMD_OGM_CLEAR, 0, "567"},      {ID_CMD_BV_INITIALIZE, 0, "567"},
      {ID_CMD_CASCADE, 0, ""},           {ID_CMD_CASCADE, 1, "34567"},
      {ID_CMD_TILE, 1, "34567"},         {ID_CMD_SCREEN_FIRST, 0, "34567"},
      {ID_CMD_SCREEN_LAST, 0, "34567"},  {ID_CMD_SCREEN2_LAST, 0, "34567"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnabledModes(c.id, c.screens), c.modes) << c.id << " with " << c.screens << " screens";
  }
  // Platform rules and commands that are not the frame's stay untouched.
  EXPECT_EQ(CommandEnableRule(ID_CMD_TILE_VERT, State(4)), -1);
  EXPECT_EQ(CommandEnableRule(ID_CMD_TOOLBAR, State(4)), -1);
  EXPECT_EQ(CommandEnableRule(12345, State(4)), -1);
}

TEST(ShellTables, RulesThatLookAtLevelModelKindAndConnection) {
  SShellState s = State(5);
  // Print is off for the date and time screen.
  s.screensOpen = 1;
  s.currentScreen = 101;
  EXPECT_EQ(CommandEnableRule(ID_CMD_PRINT, s), 0);
  s = State(5);
  for (int level : {0, 1, 2}) {
    s.level = level;
    EXPECT_EQ(CommandEnableRule(ID_CMD_SCREEN_CUSTOMIZE, s), level == 1 ? 1 : level == 2 ? 0 : -1) << level;
  }
  s = State(5);
  for (int model = 0; model <= 26; ++model) {
    s.model = model;
    const bool off = model == 1 || model == 8 || model == 9 || model == 10 || model == 14 || model == 21;
    EXPECT_EQ(CommandEnableRule(ID_CMD_LANGUAGE, s), off ? 0 : 1) << model;
    s.pbxModel = model;
    const bool country = model == 8 || model == 9 || model == 11 || model == 16;
    EXPECT_EQ(CommandEnableRule(ID_CMD_COUNTRY_SETTING, s), country ? 1 : 0) << model;
  }
  s = State(6);
  s.model = 3;
  s.pbxModel = 4;
  EXPECT_EQ(CommandEnableRule(ID_CMD_QUICK_SETUP, s), 0);  // the PBX reports another model
  s.pbxModel = 3;
  EXPECT_EQ(CommandEnableRule(ID_CMD_QUICK_SETUP, s), 1);
  s.connectionKind = 3;
  EXPECT_EQ(CommandEnableRule(ID_CMD_SOFTWARE_INSTALL, s), 0);  // not over a modem
  s.pbxType = 2;
  EXPECT_EQ(CommandEnableRule(ID_CMD_BV_INITIALIZE, s), 0);  // no voice card on kind 2
}

TEST(ShellTables, NodesScreensCommandsAndIconsAgree) {
  std::set<int> nodes, screens, images;
  std::set<UINT> commands;
  for (const SShellNode& n : ShellNodes()) {
    EXPECT_TRUE(nodes.insert(n.node).second) << n.node;
    if (n.screenId == 0) {
      EXPECT_EQ(n.folder, n.node);
      continue;
    }
    EXPECT_TRUE(screens.insert(n.screenId).second) << n.node;
    EXPECT_TRUE(commands.insert(n.command).second) << n.node;
    EXPECT_TRUE(images.insert(n.image).second) << n.node;
    EXPECT_EQ(SideNodeToScreenId(n.folder, n.node), n.screenId);
    EXPECT_EQ(CommandToScreenId(n.command), n.screenId);
    EXPECT_NE(FindShellNode(n.folder), nullptr) << n.node;
  }
  EXPECT_EQ(screens.size(), 46u);
  // An item under a folder it does not belong to, or a folder outside the table, opens nothing.
  EXPECT_EQ(SideNodeToScreenId(1200, 1101), -1);
  EXPECT_EQ(SideNodeToScreenId(2100, 2101), -1);
  EXPECT_EQ(CommandToScreenId(32867), 1101);
  EXPECT_EQ(CommandToScreenId(ID_CMD_NEW), 0);
  // Doorphone: the ringing screen is 901 on command 32864, the options 902 on 32863.
  EXPECT_EQ(CommandToScreenId(32864), 901);
  EXPECT_EQ(CommandToScreenId(32863), 902);
  EXPECT_EQ(ScreenIconId(101), 228u);
  EXPECT_EQ(ScreenIconId(504), 226u);
  EXPECT_EQ(ScreenIconId(1404), 287u);
  EXPECT_EQ(ScreenIconId(9999), 226u);
}

TEST(ShellTables, MenuPrefixesAndFolderNumbersFollowModelAndKind) {
  struct Case {
    int node, model, kind;
    const char* prefix;
  };
  const Case cases[] = {{1100, 0, 1, "&1."}, {1111, 0, 1, "&b."}, {1305, 0, 1, "&4."}, {1700, 1, 1, "&6."},
                        {1700, 0, 1, "&7."}, {1900, 1, 1, "&7."}, {1900, 0, 1, "&9."}, {2000, 0, 1, "&a."},
                        {2200, 0, 1, "&b."}, {2200, 0, 2, "&a."}, {2200, 1, 1, "&9."}, {2400, 0, 1, "&d."},
                        {2400, 0, 2, "&c."}, {2400, 1, 2, "&b."}, {2404, 0, 1, "&4."}};
  for (const Case& c : cases) EXPECT_EQ(MenuPrefixOf(c.node, c.model, c.kind), c.prefix) << c.node;
  EXPECT_EQ(SideFolderNumber(1900, 1), 9);
  EXPECT_EQ(SideFolderNumber(2000, 1), 10);
  EXPECT_EQ(SideFolderNumber(2200, 1), 11);
  EXPECT_EQ(SideFolderNumber(2200, 2), 10);
  EXPECT_EQ(SideFolderNumber(2400, 1), 13);
  EXPECT_EQ(SideFolderNumber(2400, 2), 12);
}

TEST(ShellTables, ModelTextsAndKeywords) {
  EXPECT_EQ(StatusModelText(0), 10194u);
  EXPECT_EQ(StatusModelText(26), 10224u);
  EXPECT_EQ(StatusModelText(27), 0u);
  EXPECT_EQ(AboutModelText(21), 12544u);
  EXPECT_EQ(AboutModelText(-1), 12521u);
  EXPECT_EQ(AboutModelText(27), 12521u);
  std::set<std::string> words, settings;
  for (const SHiddenKeyword& k : HiddenKeywords()) {
    EXPECT_TRUE(words.insert(k.defaultWord).second);
    EXPECT_TRUE(settings.insert(k.setting).second);
    EXPECT_GE(k.message, 1001u);
    EXPECT_LE(k.message, 1007u);
    EXPECT_EQ(k.notOverModem, k.message == 1002u) << k.defaultWord;
  }
  EXPECT_EQ(words.size(), 8u);
  EXPECT_STREQ(HiddenKeywords().front().defaultWord, "NOWIFA");
  EXPECT_STREQ(HiddenKeywords().back().defaultWord, "QWZORN");
}

// The ten buttons of the toolbar at their size of 16 by 15 pixels: each has a sign that stands
// out from its ground by a stroke wider than a hairline, and no two look alike (another sign or
// another colour), the two transfer buttons included.
TEST(ShellTables, ToolbarImagesAreLegibleAndDistinct) {
  QImage strip(QStringLiteral(VRLM_TOOLBAR_IMAGE));
  ASSERT_FALSE(strip.isNull());
  ASSERT_EQ(strip.width(), 160);
  struct STile {
    QRgb ground;
    std::vector<bool> sign;
    int signPixels = 0;
  };
  std::vector<STile> tiles;
  for (int t = 0; t < 10; ++t) {
    STile tile;
    std::map<QRgb, int> counts;
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < 16; ++x) {
        const QRgb c = strip.pixel(t * 16 + x, y) & 0xFFFFFF;
        if (c != 0xC0C0C0) ++counts[c];  // the mask colour is no part of the button
      }
    }
    ASSERT_FALSE(counts.empty()) << t;
    tile.ground = std::max_element(counts.begin(), counts.end(), [](auto& l, auto& r) { return l.second < r.second; })->first;
    const int groundLight = QColor(tile.ground).lightness();
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < 16; ++x) {
        const QRgb c = strip.pixel(t * 16 + x, y) & 0xFFFFFF;
        const bool sign = c != 0xC0C0C0 && std::abs(QColor(c).lightness() - groundLight) > 90;
        tile.sign.push_back(sign);
        tile.signPixels += sign ? 1 : 0;
      }
    }
    tiles.push_back(tile);
  }
  for (int a = 0; a < 10; ++a) {
    EXPECT_GE(tiles[a].signPixels, 20) << "button " << a << ": its sign is too thin to read";
    for (int b = a + 1; b < 10; ++b) {
      int differ = 0;
      for (std::size_t i = 0; i < tiles[a].sign.size(); ++i) differ += tiles[a].sign[i] != tiles[b].sign[i] ? 1 : 0;
      const QColor ga(tiles[a].ground), gb(tiles[b].ground);
      const int colour = std::abs(ga.red() - gb.red()) + std::abs(ga.green() - gb.green()) + std::abs(ga.blue() - gb.blue());
      EXPECT_TRUE(differ >= 12 || colour >= 60) << "buttons " << a << " and " << b << " look alike";
    }
  }
}

