// The simulator's core without a line: what it keeps of the frames that came in.
#include "tools/pbxsim/PbxSimCore.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A show request, which a PBX not logged on records and ignores; a number in its text.
PbxSimBytes Numbered(std::size_t number) {
  PbxSimBytes frame = {7, 0x02, 0x11, static_cast<std::uint8_t>(number & 0xFF),
                       static_cast<std::uint8_t>(number >> 8), 0, 0};
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
  frame.back() = static_cast<std::uint8_t>(~sum & 0xFF);
  return frame;
}

}  // namespace

TEST(PbxSimCoreTest, ReceivedFramesKeepTheLastOnesOldestFirst) {
  CPbxSimFaults faults;
  CPbxSimCore core(faults);
  core.Configure(SPbxSimConfig{});
  constexpr std::size_t kKept = 4096;
  for (const std::size_t total : {std::size_t{5}, kKept + 1000, 3 * kKept + 7}) {
    core.ResetCounters();
    for (std::size_t i = 0; i < total; ++i) {
      const PbxSimBytes frame = Numbered(i);
      SPbxSimOutput out;
      core.OnMessage(frame.data(), frame.size(), 0, out);
      EXPECT_TRUE(out.frames.empty());
    }
    const std::vector<PbxSimBytes> received = core.ReceivedFrames();
    const std::size_t kept = std::min(total, kKept);
    ASSERT_EQ(received.size(), kept) << total;
    for (std::size_t i = 0; i < kept; ++i) {
      ASSERT_EQ(received[i], Numbered(total - kept + i)) << total << " " << i;
    }
    EXPECT_EQ(core.ReceivedCount(0x02, 0x11), static_cast<int>(total));
  }
  core.ResetCounters();
  EXPECT_TRUE(core.ReceivedFrames().empty());
}
