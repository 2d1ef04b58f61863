// The screen customisation and its file, the help launcher's hand-over and the program list
// table, without windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/shell/ClsHelpLauncher.h"
#include "console/shell/ClsProgramListTable.h"
#include "console/shell/ClsScreenCustomize.h"
#include "console/shell/ClsWindowManager.h"
#include "tests/support/TempFolder.h"

namespace {

class ExtrasFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  FakeAppServices app_;
  TempFolder temp_{"vrlm-extras"};
  std::filesystem::path dir_ = temp_.Path();
};

using ScreenCustomizeFile = ExtrasFiles;

TEST_F(ScreenCustomizeFile, LevelKindAndFeatureDecideWhatIsShown) {
  // Kind, shown, id; a doubled node, a short line and an empty line.
  CClsScreenCustomize c;
  c.SetFilePath(Write("ScreenCustomize.ini", "0,0,1102\r\n0,1,1102\n\n1,0,4105\n0,0,2000\n0\n1,1,4004\n"));
  ASSERT_EQ(c.Reload(), 1);
  EXPECT_EQ(c.GetEntries().size(), 6u);
  c.SetFeatureQuery([](int featureKind, DWORD id) { return featureKind == 1 && id == 1305 ? 0 : 1; });

  struct Case {
    int level, pbxType, mode, kind, id, ignoreLevel, shown;
  };
  const Case cases[] = {
      {1, 1, 2, 0, 1102, 0, 1},  // the installer sees everything
      {1, 1, 2, 0, 1102, 1, 0},  // ... unless the level is ignored: the first entry's flag
      {2, 1, 2, 0, 1102, 0, 0},  {2, 1, 2, 1, 4105, 0, 0},
      {2, 1, 2, 0, 1103, 0, 1},  // not in the file: shown
      {1, 1, 2, 0, 1305, 0, 0},  // the feature table does not offer it
      {1, 2, 2, 0, 2000, 0, 0},  // PBX kind 2 hides the voice message folder for every level
      {1, 2, 2, 1, 4108, 0, 0},  {1, 1, 2, 0, 2000, 0, 1},
      {1, 1, 2, 1, 4004, 0, 0},  // the settings menu before a document
      {2, 1, 4, 1, 4004, 0, 1},
  };
  for (const Case& k : cases) {
    app_.level = k.level;
    app_.pbxType = k.pbxType;
    app_.mode = k.mode;
    EXPECT_EQ(c.IsShown(k.kind, k.id, k.ignoreLevel), k.shown) << k.kind << "/" << k.id << " level " << k.level;
  }
  // The first entry answers IsShown and takes SetShown; IsIdShown gives the last.
  EXPECT_EQ(c.IsIdShown(1102), 1);
  c.SetShown(0, 1102, 1);
  app_.level = 2;
  app_.mode = 2;
  EXPECT_EQ(c.IsShown(0, 1102, 0), 1);
  // A node the file does not list cannot be hidden.
  c.SetShown(0, 1103, 0);
  EXPECT_EQ(c.IsShown(0, 1103, 0), 1);
  EXPECT_EQ(c.GetEntries().size(), 6u);
}

TEST_F(ScreenCustomizeFile, SaveWritesKindShownIdAndRevertUndoes) {
  const std::string path = Write("ScreenCustomize.ini", "0,1,1100\n0,1,1101\n1,1,4002\n");
  CClsScreenCustomize c;
  c.SetFilePath(path);
  ASSERT_EQ(c.Reload(), 1);
  c.TakeSnapshot();
  c.SetShown(0, 1101, 0);
  ASSERT_EQ(c.Save(), 1);
  EXPECT_EQ(Read(path), "0,1,1100\n0,0,1101\n1,1,4002\n");
  c.Revert();
  EXPECT_EQ(c.GetEntries().at(1).shown, 1);

  // A file that cannot be read: every node shown, the entries kept.
  c.SetFilePath((dir_ / "missing.ini").string());
  EXPECT_EQ(c.Reload(), 0);
  app_.level = 2;
  c.SetShown(0, 1101, 0);
  EXPECT_EQ(c.IsShown(0, 1101, 0), 1);
  EXPECT_EQ(c.GetEntries().size(), 3u);
  // A folder in the file's place opens but cannot be read: the same.
  c.SetFilePath(dir_.string());
  EXPECT_EQ(c.Reload(), 0);
  EXPECT_EQ(c.GetEntries().size(), 3u);
  // A file that cannot be created.
  c.SetFilePath((dir_ / "no-folder" / "ScreenCustomize.ini").string());
  EXPECT_EQ(c.Save(), 0);
}

TEST_F(ScreenCustomizeFile, FolderCountDateTimeOnlyAndVoiceFolder) {
  CClsScreenCustomize c;
  c.SetFilePath(Write("ScreenCustomize.ini",
                      "0,1,1100\n0,1,1101\n0,0,1102\n0,1,1600\n0,1,1800\n0,0,2000\n1,1,4000\n"));
  ASSERT_EQ(c.Reload(), 1);
  EXPECT_EQ(c.CountShownFolders(), 3);
  EXPECT_EQ(c.IsDateTimeOnly(), 1);
  EXPECT_EQ(c.IsBVFolderShown(), 0);
  app_.model = 1;  // 1600 and 1800 do not count; the voice folder is model 0's only
  EXPECT_EQ(c.CountShownFolders(), 1);
  EXPECT_EQ(c.IsBVFolderShown(), 1);
  c.SetShown(0, 1102, 1);
  EXPECT_EQ(c.IsDateTimeOnly(), 0);
  c.SetShown(0, 1102, 0);
  c.SetShown(0, 1101, 0);
  EXPECT_EQ(c.IsDateTimeOnly(), 0);
}

// The help launcher.
class HelpLauncher : public ExtrasFiles {
 protected:
  void SetUp() override {
    ExtrasFiles::SetUp();
    Write("Screenhelp.ini", "1,main.htm\n101,sys main.htm\n4002,lang.htm\n4003,not installed.htm\n");
    for (const char* page : {"main.htm", "sys main.htm", "lang.htm"}) Write(page, "<html></html>");
    windows_.SetHelpFolder(dir_.string());
    launcher_.SetRunner([this](const std::string& program, const std::vector<std::string>& args) {
      runs_.push_back({program, args});
      return true;
    });
  }
  struct Run {
    std::string program;
    std::vector<std::string> args;
  };
  CClsWindowManager windows_{96};
  CClsHelpLauncher launcher_{windows_};
  std::vector<Run> runs_;
};

TEST_F(HelpLauncher, PageGoesAsOneArgumentToTheAssociatedProgram) {
  int finds = 0;
  std::string browser = "/usr/bin/Web Browser";
  launcher_.SetFinder([&](const std::string& helpFile) {
    ++finds;
    EXPECT_EQ(helpFile, (dir_ / "main.htm").string());
    return browser;
  });
  ASSERT_EQ(launcher_.ShowHelp(101), 1);
  ASSERT_EQ(runs_.size(), 1u);
  EXPECT_EQ(runs_[0].program, "/usr/bin/Web Browser");  // the stored path keeps its case
  ASSERT_EQ(runs_[0].args.size(), 1u);
  EXPECT_EQ(runs_[0].args[0], "file://" + dir_.string() + "/sys%20main.htm");

  // Help id 0: the page of the window manager's current id; the program is found only once.
  windows_.SetHelpId(4002);
  ASSERT_EQ(launcher_.ShowHelp(0), 1);
  EXPECT_EQ(runs_.back().args[0], "file://" + dir_.string() + "/lang.htm");
  ASSERT_EQ(launcher_.ShowMainHelp(), 1);
  EXPECT_EQ(runs_.back().args[0], "file://" + dir_.string() + "/main.htm");
  EXPECT_EQ(finds, 1);
  // No page for the id, or a page listed but not installed: nothing runs.
  EXPECT_EQ(launcher_.ShowHelp(777), CClsHelpLauncher::kNoPage);
  EXPECT_EQ(launcher_.ShowHelp(4003), CClsHelpLauncher::kNoPage);
  EXPECT_EQ(runs_.size(), 3u);
}

TEST_F(HelpLauncher, BlanksAndShellCharactersStayInsideTheArgument) {
  struct Case {
    std::string browser, page, argument;
  };
  const Case cases[] = {
      {"/opt/IExplore/IEXPLORE.EXE", "/help/sys main.htm", "/help/sys main.htm"},
      {"/usr/bin/xdg-open", "/help/sys main.htm", "file:///help/sys%20main.htm"},
      {"/usr/bin/xdg-open", "/help/a;b $(x) `y`.htm", "file:///help/a;b%20$(x)%20%60y%60.htm"},
      {"/usr/bin/xdg-open", "/help/50%.htm", "file:///help/50%25.htm"},
  };
  for (const Case& k : cases) EXPECT_EQ(CClsHelpLauncher::PageArgument(k.browser, k.page), k.argument) << k.page;
  // A relative page is made absolute: it cannot be read as an option.
  const std::string relative = CClsHelpLauncher::PageArgument("/usr/bin/xdg-open", "-x.htm");
  EXPECT_EQ(relative.rfind("file:///", 0), 0u) << relative;
}

TEST_F(HelpLauncher, WithoutAnAssociatedProgramNothingStartsAndTheSearchIsRepeated) {
  int finds = 0;
  launcher_.SetFinder([&](const std::string&) {
    ++finds;
    return std::string();
  });
  EXPECT_EQ(launcher_.ShowHelp(101), CClsHelpLauncher::kNoProgram);
  EXPECT_EQ(launcher_.ShowMainHelp(), CClsHelpLauncher::kNoProgram);
  EXPECT_TRUE(runs_.empty());
  EXPECT_EQ(finds, 2);
}

// The program list table.
TEST(ProgramListTable, NumbersAndTitlesFollowTheGapRule) {
  const auto& rows = CClsProgramList::Candidates();
  ASSERT_EQ(rows.size(), 326u);
  // Number texts upwards from 13430 without the gaps, 13766 placed behind 13746.
  const std::vector<int> gaps = {13473, 13649, 13696, 13700, 13715, 13723, 13729, 13730, 13731, 13732, 13745};
  std::vector<int> numbers;
  for (int n = 13430; n <= 13765; ++n) {
    if (std::find(gaps.begin(), gaps.end(), n) != gaps.end()) continue;
    numbers.push_back(n);
    if (n == 13746) numbers.push_back(13766);
  }
  ASSERT_EQ(numbers.size(), rows.size());
  int unconditional = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].numberTextId, numbers[i]) << "row " << i;
    EXPECT_EQ(rows[i].titleTextId, numbers[i] - (numbers[i] <= 13728 ? 338 : 337)) << "row " << i;
    if (rows[i].condition == kAll) ++unconditional;
  }
  EXPECT_EQ(rows.front().titleTextId, 13092);
  EXPECT_EQ(std::max_element(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
              return a.titleTextId < b.titleTextId;
            })->titleTextId,
            13429);
  EXPECT_EQ(unconditional, 230);
}

TEST(ProgramListTable, BuildFollowsModelPbxKindAndDataVersion) {
  FakeAppServices app;
  CClsProgramList list;
  auto count = [&](int model, int pbxType, bool has154) {
    app.model = model;
    app.pbxType = pbxType;
    list.SetItemQuery([has154](DWORD id) { return id == CClsProgramList::kItemProgram154 ? (has154 ? 1 : 0) : 1; });
    return list.Build();
  };
  const int base = count(0, 1, true);
  EXPECT_EQ(base, 230 + 13 + 36 + 17 + 9 + 2);  // a, b, c, d and e hold for model 0
  // Model 1 drops b and c, adds f, g and h.
  EXPECT_EQ(count(1, 1, true), base - 36 - 17 + 5 + 1 + 1);
  EXPECT_EQ(count(13, 1, true), base + 9);
  EXPECT_EQ(count(0, 2, true), base - 9);
  EXPECT_EQ(count(0, 1, false), base - 2);
  std::string number, title;
  EXPECT_EQ(list.GetItemTexts(111, 1092, number, title), 0);
  EXPECT_EQ(list.GetItemTexts(111, 1091, number, title), 1);
  // Every build of an installation lies between 250 and 316 rows.
  for (int model = 0; model <= 26; ++model) {
    for (int pbx = 1; pbx <= 2; ++pbx) {
      const int n = count(model, pbx, true);
      EXPECT_GE(n, 250);
      EXPECT_LE(n, 316);
    }
  }
}

TEST(ProgramListTable, LookUpFindsTheFirstRowAndExportKeepsTheOrder) {
  FakeAppServices app;
  app.table = std::make_unique<CClsTextTable>(CClsTextTable::DefaultSystemMetrics());
  CClsProgramList list;
  std::string number = "x", title = "y";
  EXPECT_EQ(list.GetItemTexts(101, 1025, number, title), 0);  // empty table
  EXPECT_TRUE(number.empty() && title.empty());
  list.Build();
  ASSERT_EQ(list.GetItemTexts(204, 102, number, title), 1);
  EXPECT_EQ(number, app.table->GetText(13743));
  EXPECT_EQ(title, app.table->GetText(13406));
  std::vector<SProgramListItem> items;
  EXPECT_EQ(list.Export(items), static_cast<int>(list.GetRows().size()));
  ASSERT_EQ(items.size(), list.GetRows().size());
  EXPECT_EQ(items[0].screenId, 101);
  EXPECT_EQ(items[0].controlId, 1025);
  EXPECT_EQ(items[0].numberText, app.table->GetText(13430));
  EXPECT_EQ(items.back().screenId, 1203);
  EXPECT_EQ(items.back().controlId, 1135);
}

}  // namespace
