// Programmer levels and code changes, and the private code files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "console/connect/ClsProfileManager.h"
#include "console/connect/ClsProgrammerCodes.h"
#include "console/connect/ClsTransferLog.h"
#include "console/core/StoreTestEnv.h"

// The result is 1 for the installer code, 2 for the user code and 0 for neither. Case counts, and
// the user code is compared first, which decides the rows where both codes are equal.
TEST(ClsProgrammerCodes, LevelOfAnEntry) {
  struct {
    const char* entry;
    const char* user;
    const char* installer;
    int level;
  } cases[] = {
      {"INST", "USER", "INST", 1}, {"USER", "USER", "INST", 2}, {"inst", "USER", "INST", 0},
      {"SAME", "SAME", "SAME", 2},  // equal codes: the user level wins
      {"", "USER", "", 0},          // an empty installer code is never reached
      {"", "", "", 2},              // an empty entry is the empty user code
      {"", "USER", "INST", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CClsProgrammerCodes::CheckProgrammerCode(c.entry, c.user, c.installer), c.level)
        << c.entry << "/" << c.user << "/" << c.installer;
  }
}

// An installer code may not be empty, but a user code may. Neither may equal the other level's
// code, and both entries must match in case.
TEST(ClsProgrammerCodes, RulesOfACodeChange) {
  struct {
    // Here 1 stands for the installer and 0 for the user, unlike the result of
    // CheckProgrammerCode, where the user is 2.
    int level;
    const char* code;
    const char* again;
    const char* refusal;  // "" accepted
  } cases[] = {
      {1, "", "", "01203C01"},          {1, "abc", "ABC", "01213C02"},
      {1, "USER", "USER", "01203C03"},  {0, "INST", "INST", "01203C04"},
      {0, "", "", ""},                  {1, "0123456789abcdef", "0123456789abcdef", ""},
  };
  for (const auto& c : cases) {
    CClsProgrammerCodes::SRefusal refusal;
    // "USER" and "INST" are the codes in force, against which the new one is compared.
    const BOOL ok = CClsProgrammerCodes::ValidateCodes(c.level, c.code, c.again, "USER", "INST", refusal);
    EXPECT_EQ(ok != 0, std::string(c.refusal).empty()) << c.code;
    if (ok == 0) {
      // The code is read only after a refusal; an accepted change makes no claim about it.
      EXPECT_STREQ(refusal.code, c.refusal);
    }
  }
}

TEST(ClsProgrammerCodes, CodeFilesAreStoredScrambledAndPrivate) {
  StoreTestDir dir;
  const std::string path = CClsProgrammerCodes::CodeFilePath(dir.path, 1);
  std::filesystem::create_directories(dir.path + "/INSTALLER");
  ASSERT_EQ(CClsProgrammerCodes::WriteCodeFile(path, "Secret12"), 1);
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::vector<BYTE> raw = ReadAllBytes(path);
  // Looks for a part of the code, so a file that left only some of it readable would fail too.
  EXPECT_EQ(std::string(raw.begin(), raw.end()).find("Secret"), std::string::npos);
  std::string code;
  ASSERT_EQ(CClsProgrammerCodes::ReadCodeFile(path, code), 1);
  EXPECT_EQ(code, "Secret12");
  ASSERT_EQ(CClsProgrammerCodes::WriteCodeFile(path, ""), 1);
  // Preset so that an empty result can come only from the read.
  code = "x";
  ASSERT_EQ(CClsProgrammerCodes::ReadCodeFile(path, code), 1);
  EXPECT_EQ(code, "");
  // No USER folder was made here, so a missing file must give 0.
  EXPECT_EQ(CClsProgrammerCodes::ReadCodeFile(dir.path + "/USER/PrgCode.ini", code), 0);
}

// Every file that holds a secret ends owner-only whatever the umask, an old readable command log
// included, and no temporary file of a write stays beside it.
TEST(SecretFiles, EveryWriterLeavesItsFileOwnerOnly) {
  StoreTestDir dir;
  // With a mask of 0 the system removes no permission, so 0600 can come only from the writers. The
  // mask holds for the whole process and is put back after the writes.
  const mode_t mask = umask(0);
  std::filesystem::create_directories(dir.path + "/INSTALLER");
  const std::string oldLog = dir.File("Edit.log");
  std::ofstream(oldLog) << "an older entry\n";
  // Readable by everyone beforehand, so appending must also tighten the rights of a file that
  // already exists.
  chmod(oldLog.c_str(), 0644);
  CClsProfileManager profiles(dir.path);
  SProfileInfo profile;
  SetField(profile.Name, "site");
  SetField(profile.Password, "1234");
  const struct {
    const char* what;
    // Each writer runs later from the loop and captures by reference, so the folder, the log path
    // and the profile must outlive it.
    std::function<void()> write;
  } writers[] = {
      {"programmer code", [&] { CClsProgrammerCodes::WriteCodeFile(CClsProgrammerCodes::CodeFilePath(dir.path, 1), "Secret12"); }},
      {"profile", [&] { ASSERT_EQ(profiles.Save(profile), 1); }},
      {"new command log", [&] { CClsTransferLog::Append(dir.File("Show.log"), "date", {"002S/1234/"}); }},
      {"old command log", [&] { CClsTransferLog::Append(oldLog, "date", {"002S/1234/"}); }},
  };
  for (const auto& w : writers) w.write();
  umask(mask);
  int files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path)) {
    // Files below a registry folder are left out of the check.
    if (!e.is_regular_file() || e.path().string().find("/registry/") != std::string::npos) continue;
    ++files;
    struct stat st{};
    ASSERT_EQ(stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
  }
  // Code file, profile, new log and old log make four; without this count an empty folder would
  // pass.
  EXPECT_GE(files, 4);
}
