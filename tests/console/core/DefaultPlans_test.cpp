// The default numbering plans file as shipped and as it may be damaged, and the numbering rules
// of the extension numbers.
#include "console/core/DefaultPlans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

std::string Source(const std::string& rel) {
  const char* dir = std::getenv("VRLM_SOURCE_DIR");
  return std::string(dir ? dir : ".") + "/" + rel;
}

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void PutInt(std::vector<char>& b, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

class DefaultPlans : public testing::Test {
 protected:
  void SetUp() override {
    shipped_ = Bytes(Source("console/res/DefPlanExt"));
  }
  std::string Write(const std::vector<char>& b) {
    std::ofstream(path_, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    return path_.string();
  }
  TempFolder temp_{"vrlm-defplan"};
  std::filesystem::path path_ = temp_.Path() / "DefPlanExt";
  std::vector<char> shipped_;
};

TEST_F(DefaultPlans, TheShippedFileGivesEveryModelItsThreePlans) {
  ASSERT_EQ(shipped_.size(), 4u + 27u * 72u);
  for (int model = 0; model < kPlanModels; ++model) {
    PlanRecords r;
    ASSERT_EQ(ReadDefaultPlans(Source("console/res/DefPlanExt"), model, r), 0) << model;
    EXPECT_EQ(r[0].model, model);
    EXPECT_EQ((std::vector<int>{r[0].lowest, r[0].highest, r[0].firstDefault, r[0].lastDefault}),
              (std::vector<int>{100, 199, 101, 124}));
    EXPECT_EQ((std::vector<int>{r[1].lowest, r[1].highest}), (std::vector<int>{100, 499}));
    EXPECT_EQ((std::vector<int>{r[2].lowest, r[2].highest, r[2].firstDefault, r[2].lastDefault}),
              (std::vector<int>{10, 49, 11, 34}));
  }
}

TEST_F(DefaultPlans, AShortOrMisfittingFileIsUnreadable) {
  struct Case {
    const char* name;
    std::size_t cut;   // bytes kept (0: all)
    std::size_t at;    // an int32 replaced (SIZE_MAX: none)
    std::int32_t value;
    int result;
  } cases[] = {
      {"ends inside model 5's records", 4 + 5 * 72 + 30, SIZE_MAX, 0, 3},
      {"ends before the count", 2, SIZE_MAX, 0, 3},
      {"no groups", 0, 0, 0, kPlanFileDoesNotFit},
      {"more groups than models", 0, 0, 28, kPlanFileDoesNotFit},
      {"too few groups for the model", 0, 0, 5, 3},
      {"a record of another model", 0, 4 + 5 * 72 + 24, 6, kPlanFileDoesNotFit},
      {"four-digit range", 0, 4 + 5 * 72 + 20, 1000, kPlanFileDoesNotFit},
      {"lowest above highest", 0, 4 + 5 * 72 + 16, 300, kPlanFileDoesNotFit},
      {"default range not 24 numbers", 0, 4 + 5 * 72 + 12, 130, kPlanFileDoesNotFit},
      {"default range outside the available one", 0, 4 + 5 * 72 + 48 + 8, 5, kPlanFileDoesNotFit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> b = shipped_;
    if (c.at != SIZE_MAX) PutInt(b, c.at, c.value);
    if (c.cut) b.resize(c.cut);
    PlanRecords r{};
    r[0].lowest = -7;
    EXPECT_EQ(ReadDefaultPlans(Write(b), 5, r), c.result);
    EXPECT_EQ(r[0].lowest, -7) << "nothing taken from a file that does not fit";
  }
  PlanRecords r;
  EXPECT_EQ(ReadDefaultPlans("", 5, r), 1);
  EXPECT_EQ(ReadDefaultPlans(path_.string() + "-missing", 5, r), 2);
  EXPECT_EQ(ReadDefaultPlans(Write(shipped_), 27, r), kPlanFileDoesNotFit);
}

TEST_F(DefaultPlans, ADefaultRangeWhoseEndsAreFarApartIsUnreadable) {
  // first 2147483630 and last -2147483643 lie 23 apart only once the difference wraps round.
  std::vector<char> b = shipped_;
  PutInt(b, 4 + 5 * 72 + 8, 2147483630);
  PutInt(b, 4 + 5 * 72 + 12, -2147483643);
  PlanRecords r;
  EXPECT_EQ(ReadDefaultPlans(Write(b), 5, r), kPlanFileDoesNotFit);
}

TEST(NumberingRules, ClampsPlansAndRenumbersTheUpperJacksIntoTheNewRange) {
  EXPECT_EQ(ClampPlan(0), 1);
  EXPECT_EQ(ClampPlan(2), 2);
  EXPECT_EQ(ClampPlan(9), 3);
  const SPlanRecord plan3{.firstDefault = 11, .lastDefault = 34, .lowest = 10, .highest = 49};
  std::vector<std::string> jacks;
  for (int j = 1; j <= 8; ++j) jacks.push_back(std::to_string(10 + j));    // 11 to 18 after the change
  for (int j = 9; j <= 24; ++j) jacks.push_back(std::to_string(100 + j));  // 109 to 124 from plan 1
  RenumberUpperJacks(jacks, plan3);
  EXPECT_EQ(jacks[8], "10");
  for (int j = 10; j <= 24; ++j) EXPECT_EQ(jacks[static_cast<std::size_t>(j - 1)], std::to_string(j + 9)) << j;
  const std::vector<std::string> once = jacks;
  RenumberUpperJacks(jacks, plan3);
  EXPECT_EQ(jacks, once) << "a second renumbering changes nothing";

  // A full range: the jack keeps its number.
  const SPlanRecord tiny{.firstDefault = 11, .lastDefault = 34, .lowest = 11, .highest = 12};
  std::vector<std::string> full(24, "");
  full[0] = "11";
  full[1] = "12";
  full[8] = "77";
  RenumberUpperJacks(full, tiny);
  EXPECT_EQ(full[8], "77");
}

TEST(NumberingRules, OfferedNumbers) {
  const SPlanRecord plan{.firstDefault = 11, .lastDefault = 34, .lowest = 10, .highest = 49};
  std::vector<std::string> jacks = {"11", "12", "13", "14", "15", "16", "17", "40", "10"};
  const std::vector<std::string> onLoad = OfferedOnLoad("40", jacks, plan);
  ASSERT_GE(onLoad.size(), 3u);
  EXPECT_EQ(onLoad[0], "40");
  EXPECT_EQ(onLoad[1], "10") << "jack 9's number is not among jacks 1 to 8";
  EXPECT_EQ(onLoad[2], "18");
  EXPECT_EQ(onLoad.size(), 1u + 40u - 8u);
  const std::vector<std::string> changed = OfferedAfterPlanChange(3, plan);
  EXPECT_EQ(changed, (std::vector<std::string>{"13", "10", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44",
                                               "45", "46", "47", "48", "49"}));
}

}  // namespace
