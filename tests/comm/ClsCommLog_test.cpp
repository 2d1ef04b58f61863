// The binary communication log: record layout, password masking and file roll-over.
#include "comm/ClsCommLog.h"
#include "comm/ClsFrameCodec.h"
#include "platform/file/File.h"

#include <gtest/gtest.h>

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

class TempFolder {
 public:
  TempFolder() {
    std::string p = (std::filesystem::temp_directory_path() / "vrlm-commlog-XXXXXX").string();
    path = mkdtemp(p.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};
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
  TempFolder dir;
  CClsCommLog log;
  log.Configure({true, dir.path, 40});
  const BYTE frame[5] = {0x05, 0x03, 0x01, 0x00, 0xF6};
  // Each record is 26 bytes: a file takes two before it passes 40 bytes, so ten records within
  // the same second or two make five files, none replacing another.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
    log.WriteOne(&DiskLen);
  }
  std::size_t files = 0, bytes = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
    ++files;
    bytes += ReadAll(e.path().string()).size();
    EXPECT_EQ(e.path().extension(), ".bry");
  }
  EXPECT_EQ(bytes, 10u * 26u);
  EXPECT_EQ(files, 5u);
}

TEST(ClsCommLog, SwitchesOffWithoutDiskLenAndStaysOffWithoutPath) {
  TempFolder dir;
  CClsCommLog log;
  log.Configure({true, dir.path, 1000});
  const BYTE frame[5] = {0x05, 0x03, 0x01, 0x00, 0xF6};
  g_haveDiskLen = false;
  ASSERT_TRUE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  log.WriteOne(&DiskLen);
  g_haveDiskLen = true;
  EXPECT_FALSE(log.IsOn());
  EXPECT_FALSE(log.Queue(CClsCommLog::kTypeSent, frame, sizeof frame, 0));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}
