// The pbxsim command line: options into the configuration, fault texts into faults.
#include "tools/pbxsim/PbxSimOptions.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>

// The text form is kind:class:command@nth xtimes =value without blanks, class and command in hex
// and the parts after the kind optional. Left out, class and command match anything (0xFF) and the
// three numbers are 1. So "refuse:01:04@2x3=3" hits the second to fourth match with value 3.
TEST(PbxSimOptionsTest, FaultTexts) {
  struct SCase {
    const char* text;
    bool good;
    EPbxSimFault kind;
    int frameClass, command, nth, times, value;
  };
  // A count of x0 is accepted and means no end to the hits, while @0 is refused because matches
  // count from 1. The value must fit a byte, so 300 fails.
  const SCase cases[] = {
      {"drop", true, EPbxSimFault::Drop, 0xFF, 0xFF, 1, 1, 1},
      {"drop:02:13@3", true, EPbxSimFault::Drop, 0x02, 0x13, 3, 1, 1},
      {"noanswer:03:01x0", true, EPbxSimFault::NoAnswer, 0x03, 0x01, 1, 0, 1},
      {"refuse:01:04@2x3=3", true, EPbxSimFault::Refuse, 0x01, 0x04, 2, 3, 3},
      {"wrongkind:05", true, EPbxSimFault::WrongBlockKind, 0x05, 0xFF, 1, 1, 1},
      {"dialnocarrier@2", true, EPbxSimFault::DialNoCarrier, 0xFF, 0xFF, 2, 1, 1},
      {"refuseedit:02:01x0=2", true, EPbxSimFault::RefuseEdit, 0x02, 0x01, 1, 0, 2},
      {"refuserequest:04:01=1", true, EPbxSimFault::RefuseRequest, 0x04, 0x01, 1, 1, 1},
      {"explode", false, EPbxSimFault::Drop, 0, 0, 0, 0, 0},
      {"drop:1G:00", false, EPbxSimFault::Drop, 0, 0, 0, 0, 0},
      {"drop@0", false, EPbxSimFault::Drop, 0, 0, 0, 0, 0},
      {"refuse=300", false, EPbxSimFault::Drop, 0, 0, 0, 0, 0},
  };
  for (const SCase& c : cases) {
    SPbxSimFault fault;
    std::string error;
    ASSERT_EQ(CPbxSimOptions::ParseFault(c.text, fault, error), c.good) << c.text;
    if (!c.good) {
      EXPECT_FALSE(error.empty());
      // The remaining columns of a bad row are fillers with nothing to compare.
      continue;
    }
    EXPECT_EQ(fault.kind, c.kind) << c.text;
    EXPECT_EQ(fault.frameClass, c.frameClass) << c.text;
    EXPECT_EQ(fault.command, c.command) << c.text;
    EXPECT_EQ(fault.nth, c.nth) << c.text;
    EXPECT_EQ(fault.times, c.times) << c.text;
    EXPECT_EQ(fault.value, c.value) << c.text;
  }
}

TEST(PbxSimOptionsTest, CommandLine) {
  CPbxSimOptions options;
  std::string error;
  ASSERT_TRUE(options.Parse({"--pty", "--modem", "--password", "4321", "--kind", "2", "--success-kind", "1",
                             "--block-size", "60", "--line-speed", "960", "--restart-ms", "2500", "--fault",
                             "drop:03:02"},
                            error))
      << error;
  EXPECT_TRUE(options.modem);
  EXPECT_EQ(options.config.password, "4321");
  EXPECT_EQ(options.config.pbxKind, 2);
  EXPECT_EQ(options.config.successKind, 1);
  EXPECT_EQ(options.config.blockSize, 60);
  EXPECT_EQ(options.config.lineBytesPerSecond, 960);
  EXPECT_EQ(options.config.restartMs, 2500);
  ASSERT_EQ(options.config.faults.size(), 1u);

  const TempFolder temp("vrlm-pbxsim");
  const std::string file = temp.File("password");
  // The unnamed stream is closed at the end of this statement, so the text is on disk before Parse
  // reads it. The line end must not become part of the password.
  std::ofstream(file) << "7654\r\n";
  CPbxSimOptions fromFile;
  ASSERT_TRUE(fromFile.Parse({"--password-file", file}, error)) << error;
  EXPECT_EQ(fromFile.config.password, "7654");
  // Removed on purpose before the list below, whose first row names this path as a missing file.
  std::remove(file.c_str());

  // A missing file, a block size and a password too long, a success kind past 2, an option without
  // its value, an unknown option and a negative time.
  const std::vector<std::vector<std::string>> bad = {{"--password-file", file},
      {"--block-size", "126"}, {"--password", "12345678"}, {"--success-kind", "3"}, {"--kind"}, {"--bogus"},
      {"--restart-ms", "-1"}};
  for (const auto& args : bad) {
    // A fresh object per row, so nothing carries over from a refused command line.
    CPbxSimOptions refused;
    EXPECT_FALSE(refused.Parse(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}
