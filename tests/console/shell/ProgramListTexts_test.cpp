// The program list against the shipped English language file: every row that a build for any
// model and PBX kind holds shows a programming number and a title, and no two rows read alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "console/core/FakeAppServices.h"
#include "console/shell/ClsProgramListTable.h"

namespace {

class ProgramListTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("VRLM_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(app_.GetTextTable().Load(std::string(source) + "/console/res/English/Language.ini"), 1);
  }
  FakeAppServices app_;
};

// A number as the console writes it: three digits, or a family name such as SN71, PP#1 or PBM01.
bool IsProgramNumber(const std::string& text) {
  static const std::regex form(R"(\[([0-9]{3}|(SN|PP)[0-9A-Z*#]+|[PD]B[A-Z]+[0-9]*)\])");
  return std::regex_match(text, form);
}

TEST_F(ProgramListTexts, EveryRowOfEveryBuildHasItsNumberAndTitle) {
  const std::string missing = app_.GetTextTable().GetText(13473);  // a number the list skips has no text
  ASSERT_NE(missing.find("is not found"), std::string::npos);
  CClsProgramList list;
  for (int model = 0; model <= 26; ++model) {
    for (int pbxType = 1; pbxType <= 2; ++pbxType) {
      app_.model = model;
      app_.pbxType = pbxType;
      list.Build();
      std::vector<SProgramListItem> items;
      list.Export(items);
      // Jump opens the first item whose number and title both match, so a pair that two rows
      // share would send the second row's user to the first row's screen.
      std::map<std::pair<std::string, std::string>, std::pair<int, int>> seen;
      for (const SProgramListItem& item : items) {
        SCOPED_TRACE("model " + std::to_string(model) + ", PBX kind " + std::to_string(pbxType) + ", screen " +
                     std::to_string(item.screenId) + " control " + std::to_string(item.controlId));
        EXPECT_TRUE(IsProgramNumber(item.numberText)) << item.numberText;
        EXPECT_FALSE(item.titleText.empty());
        EXPECT_EQ(item.titleText.find("is not found"), std::string::npos) << item.titleText;
        EXPECT_EQ(item.titleText.find('"'), std::string::npos) << item.titleText;
        const auto [at, fresh] = seen.emplace(std::make_pair(item.numberText, item.titleText),
                                              std::make_pair(item.screenId, item.controlId));
        EXPECT_TRUE(fresh) << item.numberText << " " << item.titleText << " also on screen " << at->second.first
                           << " control " << at->second.second;
      }
    }
  }
}

TEST_F(ProgramListTexts, ScreensShowTheNumberOfTheProgramTheyEdit) {
  // One control of each kind of program: numbered, per-extension family, button family, the
  // row whose title text lies behind the gap and the second row of a doubled pair.
  app_.model = 0;
  app_.pbxType = 1;
  CClsProgramList list;
  list.Build();
  struct Case {
    int screen, control;
    const char* number;
  };
  const Case cases[] = {
      {101, 1025, "[000]"}, {102, 1028, "[002]"}, {103, 102, "[009]"},  {106, 701, "[213]"},
      {202, 101, "[SN71]"}, {203, 114, "[PP#1]"}, {204, 101, "[PBC]"},  {205, 1016, "[003]"},
      {701, 10, "[549]"},   {1203, 1135, "[SN737]"}, {1403, 125, "[189]"}, {111, 1085, "[968]"},
  };
  for (const Case& c : cases) {
    std::string number, title;
    ASSERT_EQ(list.GetItemTexts(c.screen, c.control, number, title), 1) << c.screen << "/" << c.control;
    EXPECT_EQ(number, c.number) << c.screen << "/" << c.control;
  }
  std::vector<SProgramListItem> items;
  list.Export(items);
  int pfRows = 0;
  for (const SProgramListItem& item : items) {
    if (item.screenId == 204 && item.controlId == 102) ++pfRows;
  }
  EXPECT_EQ(pfRows, 2);
}

}  // namespace
