// The ROM file reader: good and damaged files, the header rules against the connected PBX, the
// version comparison of the install and the same-file check before a download.
#include "console/maintenance/ClsRomFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>

#include "tests/console/core/StoreTestEnv.h"
#include "tests/console/maintenance/RomFileFixture.h"

namespace {

using romtest::SRomFixture;

class RomFile : public ::testing::Test {
 protected:
  // The default name is the same on each call, so a second Write replaces the first file at the
  // same path. The same-file test below relies on that to change a ROM file behind an object that
  // has already read it.
  std::string Write(const SRomFixture& rom, const std::string& name = "Main.s") {
    const std::string path = dir.File(name);
    rom.WriteTo(path);
    return path;
  }
  StoreTestDir dir;
};

}  // namespace

TEST_F(RomFile, AGoodFileGivesItsHeaderAndImage) {
  SRomFixture rom;
  rom.versionText = "2.01a";
  rom.model = 4;
  rom.trailing = 17;  // bytes after the image are no harm
  CClsRomFile file;
  ASSERT_EQ(file.Load(Write(rom)), kRomOk);
  EXPECT_EQ(file.Header().versionText, "2.01a");
  EXPECT_EQ(file.Header().model, 4);
  EXPECT_EQ(file.ImageLength(), rom.image.size());
  EXPECT_EQ(std::vector<std::uint8_t>(file.Image(), file.Image() + file.ImageLength()), rom.image);
  // The sum is worked out here from the fixture's image alone. If the 17 trailing bytes were
  // counted as image, the length, the bytes and possibly this sum would come out wrong.
  EXPECT_EQ(file.Header().imageSum, romtest::SumOf(rom.image));
  // The size is that of the whole file: 256 bytes in front of the image, the image, then the 17
  // trailing bytes. SameAs needs this full count, because the image length does not show trailing
  // bytes.
  EXPECT_EQ(file.FileSize(), 256 + rom.image.size() + 17);
}

// Every damaged file is refused before anything of it could be sent, and the object keeps none.
TEST_F(RomFile, DamagedFilesAreRefused) {
  // Starts from a fresh fixture for each case and applies one change to it, so the expected result
  // can be traced to that change and not to damage left by an earlier case.
  auto with = [](auto change) {
    SRomFixture rom;
    change(rom);
    return rom.Bytes();
  };
  // No zero byte among the 66 letters, so a reader that looks for the end of the text must stop at
  // the end of the field.
  std::vector<std::uint8_t> textWithoutEnd(66, 'A');
  // Both this text and the next one end in a zero byte, which leaves the character itself as the
  // reason for the refusal: 0xE9 lies above the ASCII range, 0x07 below the printable characters.
  std::vector<std::uint8_t> nonAscii = {'3', '.', 0xE9, 0};
  std::vector<std::uint8_t> control = {'3', '.', '1', 0x07, 0};
  // The result codes tell the stages of the check apart, so a new case needs the code of the stage
  // that should stop it. The length near 4 GiB guards the arithmetic: 256 + 0xFFFFFF00 is 0 in 32
  // bits, and a wrapped sum would seem to fit into the file.
  struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int result;
  } cases[] = {
      {"empty", {}, kRomShortHeader},
      {"91 bytes", std::vector<std::uint8_t>(91, 0), kRomShortHeader},
      {"version text without its end", with([&](SRomFixture& r) { r.versionField = textWithoutEnd; }), kRomBadHeader},
      {"version text not ASCII", with([&](SRomFixture& r) { r.versionField = nonAscii; }), kRomBadHeader},
      {"version text with a control byte", with([&](SRomFixture& r) { r.versionField = control; }), kRomBadHeader},
      {"image length 0", with([](SRomFixture& r) { r.imageLength = 0; }), kRomBadLength},
      {"image longer than the file", with([](SRomFixture& r) { r.imageLength = 601; }), kRomBadLength},
      {"image length near 4 GiB", with([](SRomFixture& r) { r.imageLength = 0xFFFFFF00u; }), kRomBadLength},
      {"image length above the limit", with([](SRomFixture& r) { r.imageLength = CClsRomFile::kImageMax + 1; }), kRomBadLength},
      {"header only", with([](SRomFixture& r) { r.image.clear(); r.imageLength = 10; }), kRomBadLength},
      {"wrong sum", with([](SRomFixture& r) { r.imageSum = static_cast<std::uint16_t>(romtest::SumOf(r.image) + 1); }), kRomBadSum},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("Bad.s");
    WriteAllBytes(path, c.bytes);
    CClsRomFile file;
    EXPECT_EQ(file.Load(path), c.result) << c.what;
    EXPECT_FALSE(file.IsLoaded()) << c.what;
    EXPECT_EQ(file.Image(), nullptr) << c.what;
  }
  // One object takes all three failing loads in a row. None of these paths is a regular file that
  // can be read, so they end as open failures and not as short headers.
  CClsRomFile file;
  EXPECT_EQ(file.Load(dir.File("missing.s")), kRomOpenFailed);
  EXPECT_EQ(file.Load(dir.path), kRomOpenFailed) << "a folder";
  // A plain blocking open of a FIFO for reading waits until a writer opens the other end. No
  // writer exists here, so a Load that waited would hang the test instead of failing it.
  const std::string fifo = dir.File("fifo.s");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(file.Load(fifo), kRomOpenFailed) << "a FIFO is no file to wait on";
}

// The mode column follows the cases: 0 is the full install, 1 the update, 2 the boot program. A
// boot program passes in mode 2 alone, and main software is refused there.
TEST_F(RomFile, TheHeaderRulesAgainstThePbxInTheirOrder) {
  struct {
    const char* what;
    void (*change)(SRomFixture&);
    int pbxKind, pbxModel, mode, result;
  } cases[] = {
      {"any model", [](SRomFixture&) {}, 1, 7, 0, kRomOk},
      {"any model, kind 2", [](SRomFixture&) {}, 2, 26, 1, kRomOk},
      {"its model", [](SRomFixture& r) { r.model = 7; }, 1, 7, 0, kRomOk},
      {"another model", [](SRomFixture& r) { r.model = 8; }, 1, 7, 0, kRomBadHeader},
      {"reserved byte set", [](SRomFixture& r) { r.reserved1 = 1; }, 1, 0, 0, kRomBadHeader},
      {"kind text of the other PBX kind", [](SRomFixture& r) { r.kindText = "LM530 ROM File"; }, 1, 0, 0, kRomBadHeader},
      {"kind text of kind 0", [](SRomFixture& r) { r.kindText = "LM530 ROM File"; }, 0, 0, 0, kRomOk},
      {"kind text in lower case", [](SRomFixture& r) { r.kindText = "lm420 rom file"; }, 1, 0, 0, kRomBadHeader},
      {"a PBX kind without ROM files", [](SRomFixture&) {}, 3, 0, 0, kRomBadHeader},
      {"boot program in the full install", [](SRomFixture& r) { r.bootFlag = 1; }, 1, 0, 0, kRomBadHeader},
      {"boot program in the update", [](SRomFixture& r) { r.bootFlag = 1; }, 1, 0, 1, kRomBadHeader},
      {"boot program as a boot program", [](SRomFixture& r) { r.bootFlag = 1; }, 1, 0, 2, kRomOk},
      {"main software as a boot program", [](SRomFixture&) {}, 1, 0, 2, kRomBadHeader},
  };
  for (const auto& c : cases) {
    SRomFixture rom;
    c.change(rom);
    const std::vector<std::uint8_t> bytes = rom.Bytes();
    SRomFileHeader header;
    // Parsing has to succeed even for the headers that are refused afterwards: ParseHeader judges
    // the form of the header, CheckHeader whether it suits this PBX and mode. The assertion keeps
    // a parse error from passing as a rule that worked.
    ASSERT_EQ(CClsRomFile::ParseHeader(bytes.data(), CClsRomFile::kHeaderRead, header), kRomOk) << c.what;
    EXPECT_EQ(CClsRomFile::CheckHeader(header, c.pbxKind, c.pbxModel, c.mode), c.result) << c.what;
  }
}

// The result is seen from the candidate: 1 when it is newer, -1 when it is older, 0 when both are
// equal. Fields compare as numbers and missing ones count as 0, so 3.000 against 3.000.1 is 3, 0,
// 0 against 3, 0, 1 and gives 1.
TEST(RomVersions, CompareAsTheInstallDoes) {
  struct {
    const char* current;
    const char* candidate;
    int result;
  } cases[] = {
      {"2.1", "2.01a", 0},           // both 2, 1, 0
      {"2.9", "2.10", 1},            // 10 above 9
      {"2.0.0", "1.9.9", -1},
      {"3.000", "3.000.1", 1},
      {"V3.10", "3.0", 1},           // a letter first: nothing of it counts
      {"3.1b7", "3.1", 0},           // cut before the letter
      {"", "", 0},
      {"1-2.3", "1.3", 0},           // a field's number ends at its first other byte
      {"99999999999999999999", "2147483647", 0},  // saturates, no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CClsRomFile::CompareVersions(c.current, c.candidate), c.result) << c.current << " / " << c.candidate;
  }
  // Only the major number decides in these three cases: for 3.000, both 3.10 and the older 2.99
  // are taken, while 4.00 is not.
  EXPECT_TRUE(CClsRomFile::DataVersionTakes("3.000", "3.10"));
  EXPECT_TRUE(CClsRomFile::DataVersionTakes("3.000", "2.99"));
  EXPECT_FALSE(CClsRomFile::DataVersionTakes("3.000", "4.00"));
}

TEST(RomVersions, PercentWithoutOverflow) {
  EXPECT_EQ(CClsRomFile::Percent(60, 120), 50);
  // A total of 0 must give 0 and not divide by zero; a count past the total is held at 100.
  EXPECT_EQ(CClsRomFile::Percent(0, 0), 0);
  EXPECT_EQ(CClsRomFile::Percent(121, 120), 100);
  EXPECT_EQ(CClsRomFile::Percent(50000000, 100000000), 50);  // 32-bit arithmetic would overflow
  // Multiplying by 100 first would overflow even 64 bits here. The result is also rounded down, so
  // 100 does not appear before the last byte is done.
  EXPECT_EQ(CClsRomFile::Percent(UINT64_MAX - 1, UINT64_MAX), 99);
}

TEST_F(RomFile, ASecondReadIsTheSameFileOnlyWithTheSameSizeAndHeader) {
  SRomFixture rom;
  const std::string path = Write(rom);
  CClsRomFile selected;
  ASSERT_EQ(selected.Load(path), kRomOk);
  CClsRomFile again;
  ASSERT_EQ(again.Load(path), kRomOk);
  EXPECT_TRUE(again.SameAs(selected));

  SRomFixture other = rom;
  other.versionText = "3.11";
  Write(other);
  ASSERT_EQ(again.Load(path), kRomOk);
  EXPECT_FALSE(again.SameAs(selected)) << "another header";
  // Copied from rom again and not from other, so the header is the selected one's and the single
  // trailing byte is the only difference.
  SRomFixture longer = rom;
  longer.trailing = 1;
  Write(longer);
  ASSERT_EQ(again.Load(path), kRomOk);
  EXPECT_FALSE(again.SameAs(selected)) << "another size";
  CClsRomFile none;
  // An object that has loaded nothing is not the same file even as itself, so two empty objects
  // cannot pass the check before a download.
  EXPECT_FALSE(none.SameAs(none));
}
