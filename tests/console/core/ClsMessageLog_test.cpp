// Coded-message texts, the MsgDlgCode.log line, line counting and the message box layout rules.
#include "console/core/ClsMessageLog.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>
#include <string_view>

#include "FakeAppServices.h"
#include "console/core/ClsRegistry.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

const TempFolder g_dir = [] {
  TempFolder dir("vrlm-msglog");
  setenv("VRLM_REGISTRY_DIR", dir.File("registry").c_str(), 1);
  return dir;
}();

// True when `text` has the shape: '#' stands for a digit, every other character for itself.
bool HasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (shape[i] == '#' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i]) return false;
  }
  return true;
}

// Width of a text as if every character were 10 pixels wide.
int TenPixels(std::string_view s) { return static_cast<int>(s.size()) * 10; }

}  // namespace

TEST(ClsMessageLog, CodedTextAndLogLine) {
  EXPECT_EQ(CClsMessageLog::FormatCodedText("Loading the settings failed.", "012F6101"),
            "Loading the settings failed.\n\n(012F6101H)");
  EXPECT_EQ(CClsMessageLog::FormatCodedText("100% %s %n", "012F6101"), "100% %s %n\n\n(012F6101H)");
  SYSTEMTIME t;
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 4;
  t.wDayOfWeek = 3;
  t.wHour = 5;
  t.wMinute = 6;
  t.wSecond = 7;
  t.wMilliseconds = 8;
  EXPECT_EQ(CClsMessageLog::FormatLogLine(t, "012F6101"), "2026/03/04 Wed  05:06:07.008  Code = 012F6101");
}

TEST(ClsMessageLog, AppendsOneLinePerCode) {
  FakeAppServices app;
  app.commLogPath = g_dir.File("logs");
  fs::create_directories(app.commLogPath);
  {
    CClsRegistry reg;
    ASSERT_EQ(reg.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    reg.SetDword("CheckDiskSize", 1);
    reg.Close();
  }
  EXPECT_EQ(CClsMessageLog::Append("012F6101"), 0);  // creates the log
  EXPECT_EQ(CClsMessageLog::Append("00740AF0"), 0);  // appends
  std::ifstream in(g_dir.Path() / "logs" / "MsgDlgCode.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string log = s.str();
  ASSERT_EQ(log.size(), 2u * 47) << log;
  for (int k = 0; k < 2; ++k) {
    const std::string row = log.substr(47u * k, 47);
    const std::string day = row.substr(11, 3);
    const std::size_t dayAt = std::string("SunMonTueWedThuFriSat").find(day);
    EXPECT_TRUE(dayAt != std::string::npos && dayAt % 3 == 0) << row;
    EXPECT_TRUE(HasShape(row.substr(0, 11) + row.substr(14), std::string("####/##/## ") + "  ##:##:##.###  Code = " +
                                                                   (k == 0 ? "012F6101" : "00740AF0") + "\r\n"))
        << row;
  }

  app.commLogPath = (g_dir.Path() / "no" / "such").string();
  EXPECT_NE(CClsMessageLog::Append("012F6101"), 0);  // skipped, no crash
  RegDeleteTree(HKEY_LOCAL_MACHINE, kProgramKey);
}

TEST(ClsMessageLog, LineCounts) {
  struct Case {
    std::string text;
    int lines;
  } cases[] = {
      {"", 0},
      {"short", 1},
      {"one\n\ntwo", 3},                        // the empty part counts too
      {"text\n", 1},                            // nothing after the last line feed
      {std::string(29, 'w'), 2},                // 290 px: 290 / 290 + 1 in the last part
      {std::string(29, 'w') + "\nx", 2},        // 290 px before a line feed: exactly one line
      {std::string(30, 'w') + "\nx", 3},        // 300 px: two lines, then one
      {"1\n2\n3\n4\n5", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(CClsMessageLog::CountLines(c.text, TenPixels), c.lines) << c.text;
}

TEST(ClsMessageLog, BoxLayout) {
  SMessageBoxLayout one = ComputeMessageBoxLayout(1, 321, 73, 75, 1);
  EXPECT_EQ(one.extraHeight, 0);
  EXPECT_TRUE(one.centreText);
  EXPECT_EQ(one.text.left, 70);
  EXPECT_EQ(one.text.top, 15);
  EXPECT_EQ(one.text.right - one.text.left, 290);
  EXPECT_EQ(one.text.bottom - one.text.top, 48);
  EXPECT_EQ(one.buttonLeft[0], 160 - 37);

  SMessageBoxLayout five = ComputeMessageBoxLayout(5, 321, 73, 75, 2);
  EXPECT_EQ(five.extraHeight, 42);  // 42 pixels taller, buttons 42 lower
  EXPECT_EQ(five.buttonTop, 73 + 42);
  EXPECT_EQ(five.text.bottom - five.text.top, 5 * 21 - 15);
  EXPECT_FALSE(five.centreText);
  EXPECT_EQ(five.buttonLeft[0], 160 - 75 - 9);
  EXPECT_EQ(five.buttonLeft[1], 160 + 9);

  SMessageBoxLayout three = ComputeMessageBoxLayout(3, 321, 73, 75, 3);
  EXPECT_EQ(three.extraHeight, 0);
  EXPECT_EQ(three.buttonLeft[1], 160 - 37);
  EXPECT_EQ(three.buttonLeft[0], 160 - 37 - 9 - 75);
  EXPECT_EQ(three.buttonLeft[2], 160 - 37 + 75 + 9);

  RECT box{0, 0, 300, 100};
  RECT placed = PlaceMessageBox(box, RECT{100, 100, 700, 500});
  EXPECT_EQ(placed.left, 250);
  EXPECT_EQ(placed.top, 250);
  placed = PlaceMessageBox(box, RECT{900, 700, 1300, 900});  // held inside 1024 x 740
  EXPECT_EQ(placed.right, 1024);
  EXPECT_EQ(placed.bottom, 740);
  placed = PlaceMessageBox(RECT{0, 0, 300, 900}, RECT{-500, -500, 0, 0});
  EXPECT_EQ(placed.left, 0);
  EXPECT_EQ(placed.bottom, 740);  // the top first goes to 0, then the bottom is held
}
