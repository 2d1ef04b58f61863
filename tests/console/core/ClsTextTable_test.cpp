// Language text table: lookups and fallbacks, the language file's lines, joined texts, display
// numbers of screen titles, and the fonts from the `Font` and `Model` settings.
#include "console/core/ClsTextTable.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "FakeAppServices.h"
#include "console/core/ClsRegistry.h"
#include "platform/codepage/CodePage.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const TempFolder g_dir = [] {
  TempFolder dir("vrlm-texttable");
  setenv("VRLM_REGISTRY_DIR", dir.File("registry").c_str(), 1);
  return dir;
}();

class ClsTextTableTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
    SetProcessCodePage(1252);
  }
  static void SetMachineValues(const char* font, std::optional<DWORD> model) {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    if (font) reg.SetString("Font", font);
    if (model) reg.SetDword("Model", *model);
    reg.Close();
  }
  static std::string WriteLanguage(const std::string& body) {
    const fs::path p = g_dir.Path() / "Language.ini";
    std::ofstream(p, std::ios::binary) << body;
    return p.string();
  }
};

const char kNotFound[] = "'s string is not found. Please for a while wait until it is registered.";

}  // namespace

TEST_F(ClsTextTableTest, FallbackTexts) {
  CClsTextTable table;
  EXPECT_EQ(table.GetText(10001), std::string("ID(10001)") + kNotFound);
  EXPECT_EQ(table.GetText(0), std::string("ID(0)") + kNotFound);

  EXPECT_EQ(table.Load((g_dir.Path() / "no-such" / "Language.ini").string()), 0);
  EXPECT_EQ(table.GetText(10001), "Resource No = 1");
  EXPECT_EQ(table.GetText(12345), "Resource No = 2345");
  EXPECT_EQ(table.GetText(14000), "Resource No = 4000");
  EXPECT_EQ(table.GetText(14001), std::string("ID(14001)") + kNotFound);

  CClsTextTable builtIn;
  builtIn.SetBuiltInTexts();
  EXPECT_EQ(builtIn.GetText(10229), "VR-LMD420 Maintenance Console");
  EXPECT_EQ(builtIn.GetText(10228), "System initialise failed.");
  EXPECT_EQ(builtIn.GetText(10232), "&OK");
}

TEST_F(ClsTextTableTest, LanguageFileLines) {
  CClsTextTable table;
  table.SetText(10500, "kept from before");
  const std::string path = WriteLanguage(
      "10001,Open\r\n"
      "10002,\"Save, as\"\r\n"
      "10003,Save, as\n"
      "10004\n"
      "\n"
      "10005,\"say \"\"hi\"\"\",ignored\n"
      "10001,Open again\n"
      "abc,no number\n");
  EXPECT_EQ(table.Load(path), 1);
  EXPECT_EQ(table.GetText(10001), "Open again");  // a later line replaces
  EXPECT_EQ(table.GetText(10002), "Save, as");
  EXPECT_EQ(table.GetText(10003), "Save");
  EXPECT_TRUE(table.HasText(10004));
  EXPECT_EQ(table.GetText(10004), "");
  EXPECT_EQ(table.GetText(10005), "say \"hi\"");
  EXPECT_EQ(table.GetText(0), "no number");  // the blank line's empty text, then replaced
  EXPECT_EQ(table.GetText(10500), "kept from before");

  // A text longer than the 1300-byte line buffer is cut, not overrun.
  table.Load(WriteLanguage("10006," + std::string(5000, 'x') + "\n"));
  EXPECT_EQ(table.GetText(10006).size(), 1299u);
}

TEST_F(ClsTextTableTest, ByteOrderMarksAreNoPartOfTheFirstText) {
  // One mark as an editor writes it, and two from a file marked twice: the first text stays.
  for (const char* marks : {"\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
    CClsTextTable table;
    EXPECT_EQ(table.Load(WriteLanguage(std::string(marks) + "10001,Open\r\n10002,Save\r\n")), 1);
    EXPECT_EQ(table.GetText(10001), "Open") << std::strlen(marks) / 3 << " marks";
    EXPECT_EQ(table.GetText(10002), "Save");
  }
}

TEST_F(ClsTextTableTest, BadFormatTextsAreShownAsTheyStand) {
  CClsTextTable table;
  table.Load(WriteLanguage("10100,Port %s failed %n%s%s\n10101,Code %d\n"));
  EXPECT_EQ(table.FormatText(10100, "COM1"), "Port %s failed %n%s%s [COM1]");
  EXPECT_EQ(table.FormatText(10101, 7), "Code 7");
  EXPECT_EQ(table.FormatText(10101, "seven"), "Code %d [seven]");
}

TEST_F(ClsTextTableTest, GarbageLanguageFileIsHarmless) {
  std::mt19937 rng(11);
  const char pieces[] = "%%dsnp*0123456789,\"\r\n\x00\xff lI64.-";
  std::string body;
  for (int i = 0; i < 4000; ++i) body.push_back(pieces[rng() % (sizeof pieces - 1)]);
  body += "\n";
  for (int n = 10001; n <= 10100; ++n) body += std::to_string(n) + ",%s%d%n%*d%999999s%" + std::string(rng() % 3, '%') + "\n";
  CClsTextTable table;
  ASSERT_EQ(table.Load(WriteLanguage(body)), 1);
  for (UINT n = 10001; n <= 10100; ++n) {
    EXPECT_NE(table.FormatText(n, 1, "x").find("%n"), std::string::npos);  // shown as it stands
  }
  for (UINT n = 0; n < 20000; n += 7) (void)table.FormatText(n, "a", 2, 3.0);
}

TEST_F(ClsTextTableTest, JoinTexts) {
  CClsTextTable table;
  table.SetText(10106, "First line.");
  table.SetText(10107, "Second line.");
  EXPECT_EQ(table.JoinTexts(10106, 10107, "\n"), "First line.\nSecond line.");
  EXPECT_EQ(table.JoinTexts(10107, 10106, "\n"), "");
  CClsTextTable gap;
  gap.SetText(10106, "First line.");
  EXPECT_EQ(gap.JoinTexts(10106, 10107, "\n"), "First line.\n");
  EXPECT_EQ(gap.JoinTexts(0xFFFFFFF0u, 0xFFFFFFFFu, "\n"), "");  // ends at the top number
}

TEST_F(ClsTextTableTest, DisplayNumbersOfTitles) {
  struct Case {
    int screen, model, pbx, shown;
  } cases[] = {{1203, 3, 1, 1103}, {1203, 3, 2, 1003}, {1203, 1, 1, 903}, {305, 1, 1, 304},
               {702, 1, 1, 602},   {1002, 1, 1, 802},  {401, 1, 1, 401},  {1001, 3, 2, 1001},
               {1401, 0, 2, 1201}};
  for (const Case& c : cases)
    EXPECT_EQ(CClsTextTable::DisplayNumber(c.screen, c.model, c.pbx), c.shown) << c.screen << "/" << c.model;

  FakeAppServices app;
  app.model = 3;
  app.pbxType = 2;
  CClsTextTable table;
  table.SetText(10600, "Caller ID");
  table.SetText(10601, "Call Log");
  EXPECT_EQ(table.FormatFrameTitle(1203, 10600, 10601), "10.Caller ID - 3.Call Log");
  EXPECT_EQ(table.FormatScreenHeading(1203, 10601), "10.3 Call Log");
}

TEST_F(ClsTextTableTest, FontsFromSettings) {
  SetProcessCodePage(1250);
  SetMachineValues(nullptr, 21);
  {
    CClsTextTable table;  // no `Font`: defaults, code page left alone, no message font
    const LOGFONT& lf = table.GetMainFont();
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
    EXPECT_FALSE(table.HasMessageFont());
    EXPECT_EQ(table.GetCaptionHeight(), 0);
    EXPECT_EQ(GetProcessCodePage(), 1250u);
  }
  SetMachineValues("-13:0:0:0:700:0:0:0:0:3:2:1:34:Tahoma", 21);
  {
    CClsTextTable::SystemMetrics system;
    system.messageFont = CClsTextTable::DefaultFont();
    system.messageFont.lfHeight = 15;
    system.captionHeight = 19;
    CClsTextTable table(system);
    const LOGFONT& lf = table.GetMainFont();
    EXPECT_STREQ(lf.lfFaceName, "Tahoma");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfCharSet, 161);
    EXPECT_EQ(lf.lfPitchAndFamily, 34);
    EXPECT_EQ(GetProcessCodePage(), 1253u);
    ASSERT_TRUE(table.HasMessageFont());
    EXPECT_EQ(table.GetMessageFont().lfHeight, 9);
    EXPECT_EQ(table.GetCaptionHeight(), 19);
  }
  // Missing fields give 0; a face name longer than the LOGFONT holds is cut to 31 characters.
  LOGFONT lf = CClsTextTable::ParseFontValue("-11:::::1::::::::\"" + std::string(80, 'F') + "\"");
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 0);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(std::strlen(lf.lfFaceName), 31u);
  lf = CClsTextTable::ParseFontValue("12");
  EXPECT_EQ(lf.lfHeight, 12);
  EXPECT_STREQ(lf.lfFaceName, "");
}
