// The binary communication log: record layout, password masking and file roll-over.
#include "comm/ClsCommLog.h"
#include "comm/ClsFrameCodec.h"
#include "platform/file/File.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
bool g_haveDiskLen = true;
bool DiskLen(DWORD* v) {
  *v = 0;
  return g_haveDiskLen;
}

std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ClsCommLog, RecordLayoutAndPasswordMask) {
  SYSTEMTIME t{2026, 12, 4, 31, 1, 2, 3, 4};
  const std::vector<BYTE> r = CClsCommLog::BuildRecord(t, 1, {0xAA, 0xBB});
  ASSERT_EQ(r.size(), 23u);
  EXPECT_EQ(r[0], 0xEA);  // 2026 little-endian
  EXPECT_EQ(r[1], 0x07);
  EXPECT_EQ(r[16], 1);
  EXPECT_EQ(r[17], 2);
  EXPECT_EQ(r[18] | r[19] | r[20], 0);
  EXPECT_EQ(r[21], 0xAA);

  std::vector<BYTE> pw = CClsFrameCodec::BuildPassword("1234", 8);
  CClsCommLog::MaskPassword(pw);
  EXPECT_EQ(pw, (std::vector<BYTE>{0x0A, 0x00, 0x01, 0x04, 0x2A, 0x2A, 0x2A, 0x2A, 0x0D, 0x2A}));
}

TEST(ClsCommLog, RollOverKeepsEveryRecordAndEveryFile) {
  TempFolder dir("vrlm-commlog");
  CClsCommLog log;
  log.Configure({true, dir.String(), 40});
  const BYTE frame[5] = {0x05, 0x03, 0x01, 0x00, 0xF6};
  // Each record is 26 bytes: a file takes two before it passes 40 bytes, so ten records within
  // the same second or two make five files, none replacing another.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
    log.WriteOne(&DiskLen);
  }
  std::size_t files = 0, bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.String())) {
    ++files;
    bytes += ReadAll(e.path().string()).size();
    EXPECT_EQ(e.path().extension(), ".bry");
  }
  EXPECT_EQ(bytes, 10u * 26u);
  EXPECT_EQ(files, 5u);
}

TEST(ClsCommLog, SwitchesOffWithoutDiskLenAndStaysOffWithoutPath) {
  TempFolder dir("vrlm-commlog");
  CClsCommLog log;
  log.Configure({true, dir.String(), 1000});
  const BYTE frame[5] = {0x05, 0x03, 0x01, 0x00, 0xF6};
  g_haveDiskLen = false;
  ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  log.WriteOne(&DiskLen);
  g_haveDiskLen = true;
  EXPECT_FALSE(log.IsOn());
  EXPECT_FALSE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  EXPECT_TRUE(std::filesystem::is_empty(dir.String()));
}

namespace {
std::string Text(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFFu;
}
}  // namespace

// The log records the logon and the system data: no one but its owner may read it, from the
// moment it exists (whatever the umask), an appended file is made owner-only again, and a link
// put in the place of the current file is not followed.
TEST(ClsCommLog, FilesAreOwnerOnlyAndLinksAreNotFollowed) {
  TempFolder dir("vrlm-commlog");
  const mode_t oldMask = ::umask(0);
  CClsCommLog log;
  log.Configure({true, dir.String(), 1000});
  const BYTE frame[5] = {0x05, 0x03, 0x01, 0x00, 0xF6};
  ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  log.WriteOne(&DiskLen);
  const std::string file = log.CurrentFile();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(ModeOf(file), 0600u);

  ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
  ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  log.WriteOne(&DiskLen);
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ReadAll(file).size(), 2u * 26u);

  const std::string target = dir.String() + "/elsewhere";
  { std::ofstream(target) << "kept"; }
  std::filesystem::remove(file);
  std::filesystem::create_symlink(target, file);
  ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  log.WriteOne(&DiskLen);
  ::umask(oldMask);
  EXPECT_EQ(Text(ReadAll(target)), "kept");
  EXPECT_FALSE(log.IsOn());
}

// The lines of the password items are masked in the frames the log keeps (the edit that sets
// the system password, the show answer that carries it), as in the command logs; the check byte
// of such a frame is masked too, and every other frame is kept as it went over the line.
TEST(ClsCommLog, PasswordLinesAreMaskedInTheFramesKept) {
  auto block = [](BYTE cmd, const std::string& text) {
    // Show answer block: kind and block number; edit and show: the parameter byte.
    std::vector<BYTE> p = cmd == 0x13 ? std::vector<BYTE>{0x00, 0x00, 0x00} : std::vector<BYTE>{0x00};
    p.insert(p.end(), text.begin(), text.end());
    return CClsFrameCodec::BuildFrame(0x02, cmd, p.data(), p.size());
  };
  struct {
    const char* name;
    int type;
    BYTE cmd;
    std::string text;
    std::string kept;  // the text as the log keeps it
  } cases[] = {
      {"edit of the system password", CClsCommLog::kTypeSent, 0x01, "001S00/ABC/\r002S/1234567/\r",
       "001S00/ABC/\r002S/*******/\r"},
      {"show answer of the passwords", CClsCommLog::kTypeReceived, 0x13, "SN77*E01/1,987/\rPP7E02/4321/\r103S/5/\r",
       "SN77*E01/*****/\rPP7E02/****/\r103S/5/\r"},
      {"show request", CClsCommLog::kTypeSent, 0x11, "002S\r", "002S\r"},
      {"another header form of 002", CClsCommLog::kTypeSent, 0x01, "0021/x/\r", "0021/*/\r"},
      {"other programs", CClsCommLog::kTypeReceived, 0x13, "001S02/1234/\r", "001S02/1234/\r"},
  };
  TempFolder dir("vrlm-commlog");
  CClsCommLog log;
  log.Configure({true, dir.String(), 100000});
  for (const auto& c : cases) {
    const std::vector<BYTE> f = block(c.cmd, c.text);
    ASSERT_TRUE(log.Queue(c.type, f.data(), f.size(), 0));
    log.WriteOne(&DiskLen);
  }
  const std::vector<BYTE> all = ReadAll(log.CurrentFile());
  std::size_t at = 0;
  for (const auto& c : cases) {
    const std::vector<BYTE> f = block(c.cmd, c.text);
    ASSERT_LE(at + 21 + f.size(), all.size()) << c.name;
    const std::vector<BYTE> kept(all.begin() + static_cast<std::ptrdiff_t>(at + 21),
                                 all.begin() + static_cast<std::ptrdiff_t>(at + 21 + f.size()));
    const std::size_t head = c.cmd == 0x13 ? 6 : 4;
    EXPECT_EQ(Text(std::vector<BYTE>(kept.begin() + static_cast<std::ptrdiff_t>(head), kept.end() - 1)), c.kept) << c.name;
    EXPECT_EQ(kept.back(), c.kept == c.text ? f.back() : BYTE{0x2A}) << c.name;
    at += 21 + f.size();
  }
  EXPECT_EQ(at, all.size());
}
