// Profiles: the record layouts, the 508-byte file, save / list / edit / delete and the safety of
// the folder (private files, nothing touched for a missing profile, memory after disk).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>

#include "console/connect/ClsConnectFiles.h"
#include "console/connect/ClsProfileManager.h"
#include "console/core/StoreTestEnv.h"

namespace {

// Everything but the name and the password is fixed, so two profiles made with the same arguments
// can be compared byte by byte.
SProfileInfo MakeProfile(const std::string& name, const std::string& password) {
  SProfileInfo p;
  SetField(p.Name, name);
  SetField(p.Password, password);
  p.DefaultPort = 2;
  p.Rs232c.BaudRate = 11;
  p.Rs232c.Setting18 = 1;
  p.Rs232c.WordLength = 1;
  SetField(p.Modem.InitString, "ATZ");
  // Holds only characters that the dial filter keeps, so reading the profile back does not alter
  // it.
  SetField(p.Modem.PhoneNumber, "0-12 34#*");
  SetField(p.Modem.Comment, "site");
  p.Modem.DialType = 1;
  p.Modem.Port = DefaultModemPort();
  return p;
}

// Compares the stored form: the bytes behind the end of each text count too, which a comparison of
// the fields would miss.
std::vector<BYTE> Bytes(const SProfileInfo& p) {
  const BYTE* b = reinterpret_cast<const BYTE*>(&p);
  return std::vector<BYTE>(b, b + sizeof(p));
}

}  // namespace

// The file tests below address raw bytes by these positions, the password at 22 and the telephone
// number at 225, so a moved field would make existing files unreadable.
TEST(ConnectRecords, LayoutsAreTheStoredOnes) {
  EXPECT_EQ(offsetof(SRs232cInfo, BaudRate), 14u);
  EXPECT_EQ(offsetof(SRs232cInfo, Setting18), 18u);
  EXPECT_EQ(offsetof(SRs232cInfo, FlowControl), 34u);
  EXPECT_EQ(offsetof(SModemInfo, PhoneNumber), 131u);
  EXPECT_EQ(offsetof(SModemInfo, Comment), 164u);
  EXPECT_EQ(offsetof(SModemInfo, DialType), 367u);
  EXPECT_EQ(offsetof(SModemInfo, Port), 371u);
  EXPECT_EQ(offsetof(SProfileInfo, Password), 22u);
  EXPECT_EQ(offsetof(SProfileInfo, DefaultPort), 52u);
  EXPECT_EQ(offsetof(SProfileInfo, Rs232c), 56u);
  // The modem record starts at 94 in the profile: 94 + 131 = 225 here, and 94 + 371 = 465 for its
  // port.
  EXPECT_EQ(offsetof(SProfileInfo, Modem) + offsetof(SModemInfo, PhoneNumber), 225u);
  EXPECT_EQ(offsetof(SProfileInfo, Modem) + offsetof(SModemInfo, Port), 465u);
  EXPECT_EQ(offsetof(SLastConnectChoice, ProfileName), 12u);
  EXPECT_EQ(FilterDialCharacters("12a3"), "123");
  // Digits, blank, minus, comma, # and * stay; the plus sign, the brackets, the letter and the tab
  // go.
  EXPECT_EQ(FilterDialCharacters("+1 (555) 0-9,#*x\t"), "1 555 0-9,#*");
}

TEST(ClsProfileManager, SaveListEditDeleteAndTheFileOnDisk) {
  StoreTestDir dir;
  {
    CClsProfileManager empty(dir.path);
    // The entry put in beforehand shows that GetNames empties the list even when it finds no
    // profile.
    std::vector<std::string> names{"x"};
    EXPECT_EQ(empty.GetNames(names), 0);
    EXPECT_TRUE(names.empty());
  }
  CClsProfileManager manager(dir.path);
  ASSERT_EQ(manager.Save(MakeProfile("site B", "1234")), 1);
  ASSERT_EQ(manager.Save(MakeProfile("abc", "")), 1);
  // Differs from the profile before it only in case and must not replace it.
  ASSERT_EQ(manager.Save(MakeProfile("ABC", "7654321")), 1);
  const std::string file = manager.GetFileName("site B");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.rfind("Profile", 0), 0u);
  // The search starts at 7, the length of "Profile", so whatever follows must be digits.
  EXPECT_EQ(file.find_first_not_of("0123456789", 7), std::string::npos);

  // The file: 508 bytes, private, the password scrambled (8 letters for 4 digits).
  const std::vector<BYTE> raw = ReadAllBytes(dir.File(file));
  ASSERT_EQ(raw.size(), 508u);
  struct stat st{};
  ASSERT_EQ(stat(dir.File(file).c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The password field starts at byte 22, and the string ends at its first NUL.
  const std::string stored(reinterpret_cast<const char*>(raw.data()) + 22);
  EXPECT_EQ(stored.size(), 8u);
  EXPECT_NE(stored, "1234");

  // A new manager reads them back; names differ by case; an edit rewrites the same file.
  CClsProfileManager again(dir.path);
  std::vector<std::string> names;
  EXPECT_EQ(again.GetNames(names), 3);
  // The folder gives the names in no fixed order, so they are sorted before they are compared.
  CClsProfileManager::SortNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"ABC", "abc", "site B"}));
  SProfileInfo read;
  ASSERT_EQ(again.GetProfile("site B", &read), 1);
  // The password comes back in plain form, so the scrambling exists only in the file.
  EXPECT_EQ(Bytes(read), Bytes(MakeProfile("site B", "1234")));
  ASSERT_EQ(again.GetProfile("abc", &read), 1);
  EXPECT_EQ(GetField(read.Password), "");
  // Neither "abc" nor "ABC" matches "Abc" exactly, so the name is free.
  EXPECT_EQ(again.IsNameFree("Abc"), 1);
  EXPECT_EQ(again.IsNameFree("abc"), 0);
  SProfileInfo edited = MakeProfile("site B", "4321");
  ASSERT_EQ(again.Save(edited), 1);
  // The file belongs to the name: saving under a known name keeps the file that another manager
  // chose for it.
  EXPECT_EQ(again.GetFileName("site B"), file);
  // Saved under a new name: a new file, the old profile stays.
  SetField(edited.Name, "site C");
  ASSERT_EQ(again.Save(edited), 1);
  EXPECT_NE(again.GetFileName("site C"), file);
  EXPECT_EQ(again.IsNameFree("site B"), 0);

  // Delete: the file goes; a missing name touches nothing.
  const auto before = dir.Files();
  EXPECT_EQ(again.Delete("nobody"), 0);
  // An empty name must not be taken for the folder itself, whose survival is checked below.
  EXPECT_EQ(again.Delete(""), 0);
  EXPECT_EQ(dir.Files(), before);
  EXPECT_TRUE(std::filesystem::exists(dir.path));
  EXPECT_EQ(again.Delete("site B"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File(file)));
  // Four profiles were held, abc, ABC, site B and site C, and one is gone.
  EXPECT_EQ(again.GetNames(names), 3);
  // A manager that reads the folder anew finds the same number, so memory and disk agree after the
  // delete.
  EXPECT_EQ(CClsProfileManager(dir.path).GetNames(names), 3);
}

TEST(ClsProfileManager, AFileWrittenByTheConsoleReadsBackTheSame508Bytes) {
  StoreTestDir dir;
  CClsProfileManager manager(dir.path);
  ASSERT_EQ(manager.Save(MakeProfile("round", "0246813")), 1);
  const std::string path = dir.File(manager.GetFileName("round"));
  const std::vector<BYTE> first = ReadAllBytes(path);
  SProfileInfo read;
  // Mind the return values: reading gives 1 on success, while WriteProfileFile below gives 0.
  ASSERT_EQ(CClsProfileManager::ReadProfileFile(path, read), 1);
  EXPECT_EQ(GetField(read.Password), "0246813");
  ASSERT_EQ(CClsProfileManager::WriteProfileFile(path, read), 0);
  // Scrambling must be repeatable: the same password gives the same bytes each time.
  EXPECT_EQ(ReadAllBytes(path), first);
}

TEST(ClsProfileManager, FolderContentsOtherThanWholeProfiles) {
  StoreTestDir dir;
  CClsProfileManager writer(dir.path);
  ASSERT_EQ(writer.Save(MakeProfile("twin", "1111")), 1);
  // A valid file serves as the pattern from which the odd ones are made.
  std::vector<BYTE> bytes = ReadAllBytes(dir.File(writer.GetFileName("twin")));
  // A 600-byte file is a profile from its first 508 bytes; a 500-byte one is none; a second
  // file of the same name is listed twice and reached as the one read last.
  std::vector<BYTE> longer = bytes;
  // The bytes behind 508 are set to 0x55 and must have no effect on the profile.
  longer.resize(600, 0x55);
  WriteAllBytes(dir.File("zz-long"), longer);
  // Eight bytes too few, so it must not appear in the list.
  std::vector<BYTE> shorter(bytes.begin(), bytes.begin() + 500);
  WriteAllBytes(dir.File("short"), shorter);
  // A foreign file whose telephone number holds letters and whose texts lack their NUL.
  std::vector<BYTE> odd = bytes;
  // Fills the first 21 bytes without an end mark; the name is then read as 20 characters, as the
  // list below expects.
  std::fill(odd.begin(), odd.begin() + 21, BYTE{'N'});
  const char* phone = "12a3;rm";
  // Clears the old number first, so that nothing of it remains behind the 7 characters copied in.
  std::fill(odd.begin() + 225, odd.begin() + 256, BYTE{0});
  std::copy(phone, phone + 7, odd.begin() + 225);
  WriteAllBytes(dir.File("odd"), odd);
  // A folder among the files must be passed over.
  std::filesystem::create_directory(dir.File("folder"));

  CClsProfileManager manager(dir.path);
  std::vector<std::string> names;
  manager.GetNames(names);
  CClsProfileManager::SortNames(names);
  // Three names from five entries: the short file and the folder give none, and capitals sort
  // before small letters.
  EXPECT_EQ(names, (std::vector<std::string>{std::string(20, 'N'), "twin", "twin"}));
  // The file name need not begin with "Profile"; this one is read after the manager's own file and
  // so takes over the name.
  EXPECT_EQ(manager.GetFileName("twin"), "zz-long");
  SProfileInfo read;
  ASSERT_EQ(manager.GetProfile(std::string(20, 'N'), &read), 1);
  // The number is filtered while reading: 12a3;rm leaves 123, so letters and the semicolon of a
  // foreign file never reach the profile.
  EXPECT_EQ(GetField(read.Modem.PhoneNumber), "123");
}

TEST(ClsProfileManager, AFailedWriteChangesNeitherMemoryNorTheOtherFiles) {
  StoreTestDir dir;
  std::vector<std::string> reports;
  CClsProfileManager manager(dir.path, [&](UINT text, const std::string& code) {
    reports.push_back(std::to_string(text) + ":" + code);
  });
  ASSERT_EQ(manager.Save(MakeProfile("keep", "1234")), 1);
  const std::string file = manager.GetFileName("keep");
  // The profile's file cannot be replaced: a folder stands in its place.
  std::filesystem::remove(dir.File(file));
  // A folder cannot be replaced by a file whatever rights the test runs with, which would not hold
  // for permission bits.
  std::filesystem::create_directory(dir.File(file));
  EXPECT_EQ(manager.Save(MakeProfile("keep", "9999")), 0);
  SProfileInfo read;
  ASSERT_EQ(manager.GetProfile("keep", &read), 1);
  // The old password is still there, so a save changes memory only after the disk write has
  // succeeded.
  EXPECT_EQ(GetField(read.Password), "1234");
  // A new profile into a folder that is gone is not added.
  CClsProfileManager lost(dir.File("missing"));
  EXPECT_EQ(lost.Save(MakeProfile("new", "1")), 0);
  // The name stays free, so a failed first save leaves no entry behind in memory.
  EXPECT_EQ(lost.IsNameFree("new"), 1);
}

TEST(ClsConnectFiles, MissingOrShortFilesGiveTheDefaults) {
  StoreTestDir dir;
  const SLastConnectChoice none = CClsConnectFiles::ReadLastChoice(dir.File("nothing"));
  EXPECT_EQ(none.ConnectToPbx + none.PortKind + none.UseProfile, 0);
  EXPECT_EQ(GetField(none.ProfileName), "");
  // One byte short of the 452 of a whole file. All bytes are 1, so anything taken from it would
  // show up in place of the defaults.
  WriteAllBytes(dir.File("short"), std::vector<BYTE>(451, 1));
  const SCommPortSettings d = CClsConnectFiles::ReadPortSettings(dir.File("short"));
  EXPECT_EQ(GetField(d.Rs232c.PortName), "COM1");
  EXPECT_EQ(d.Rs232c.BaudRate, 6);
  EXPECT_EQ(GetField(d.Modem.Port.PortName), "COM3");
  // The modem's port has defaults of its own, different from those of the RS-232C port.
  EXPECT_EQ(d.Modem.Port.BaudRate, 17);
  EXPECT_EQ(d.Modem.Port.FlowControl, 1);
  EXPECT_EQ(GetField(d.Modem.InitString), "");

  SCommPortSettings s = d;
  SetField(s.Modem.PhoneNumber, "9x8");
  ASSERT_EQ(CClsConnectFiles::WritePortSettings(dir.File("ports"), s), 1);
  EXPECT_EQ(ReadAllBytes(dir.File("ports")).size(), 452u);
  // The letter is gone after a write and a read; the test does not tell which of the two drops it.
  EXPECT_EQ(GetField(CClsConnectFiles::ReadPortSettings(dir.File("ports")).Modem.PhoneNumber), "98");
  SLastConnectChoice c;
  c.ConnectToPbx = 1;
  c.PortKind = 2;
  SetField(c.ProfileName, "site");
  ASSERT_EQ(CClsConnectFiles::WriteLastChoice(dir.File("last"), c), 1);
  // The profile name starts at 12, behind the three numbers, and the file ends at 36.
  EXPECT_EQ(ReadAllBytes(dir.File("last")).size(), 36u);
  EXPECT_EQ(GetField(CClsConnectFiles::ReadLastChoice(dir.File("last")).ProfileName), "site");
}
