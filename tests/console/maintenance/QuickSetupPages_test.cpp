// The Quick Setup wizard offscreen, its pages worked through their buttons, keys and lists,
// against a scripted PBX: what the one write holds for the choices made, each page's checks and
// their message codes, Cancel on every page, and the write that fails.
#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "console/core/ItemSizeTable.h"
#include "console/shell/ScreenProtocol.h"
#include "platform/base/Clock.h"
#include "tests/console/maintenance/QuickSetupBench.h"
#include "tests/console/maintenance/QuickSetupTestSupport.h"

namespace {

using namespace qstest;
using Setup = CClsQuickSetup;

// The bench for a console of model/country index 9 whose PBX has the same index.
class QuickSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    bench_ = std::make_unique<QuickSetupBench>((ui_test::SourceDir() / "console/res").string(), 9);
  }
  void TearDown() override {
    setup_.reset();
    bench_.reset();
  }
  // A new wizard on the bench (after the bench's settings of the test).
  CClsQuickSetup& Wizard(int entryMode = 1) {
    setup_.reset();
    setup_ = std::make_unique<CClsQuickSetup>();
    setup_->SetEntryMode(entryMode);
    return *setup_;
  }
  int RunWith(ModalSteps& steps) {
    CClsQuickSetup& setup = setup_ ? *setup_ : Wizard();
    return steps.Run([&setup] { return setup.Run(); });
  }
  FakeMaintenanceHost& Host() { return bench_->host; }
  std::vector<std::string> Codes() const { return bench_->host.Codes(); }

  std::unique_ptr<QuickSetupBench> bench_;
  std::unique_ptr<CClsQuickSetup> setup_;
};


constexpr DWORD kProbe = 0x10000001u;  // an item the console holds before the wizard runs

std::vector<DWORD> Ringing() {
  std::vector<DWORD> ids;
  for (DWORD id = Setup::kItemRingA; id <= Setup::kItemTargetA + 2; ++id) ids.push_back(id);
  return ids;
}

std::vector<DWORD> Join(std::initializer_list<std::vector<DWORD>> parts) {
  std::vector<DWORD> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

INT Int(const std::vector<BYTE>& block, int offset) {
  INT v = 0;
  std::memcpy(&v, block.data() + offset, 4);
  return v;
}

std::string Text(const std::vector<BYTE>& block, int offset, int width) {
  std::string s(reinterpret_cast<const char*>(block.data() + offset), static_cast<std::size_t>(width));
  return s.substr(0, s.find('\0'));
}

struct SChoices {
  bool autoConfig = true;
  bool numbering = true;
  int plan = 0;  // list position
  bool extensions = true;
  std::array<bool, 3> ring = {true, true, true};
  std::array<int, 3> positions = {0, 0, 0};
  const char* password = "4321";
};

// The steps of a run that leaves every page as it comes, but for the choices given; `last`
// acts on page 5 in place of finishing with the choices' password.
void Walk(ModalSteps& steps, const SChoices& c, std::function<void(CDlgQuickSetup5&)> last = {}) {
  steps.Then<CDlgQuickSetup1>([c](CDlgQuickSetup1& p) {
         Check(p, CDlgQuickSetup1::kAutoConfig, c.autoConfig);
         Click(p, Page::kNextButton);
       })
      .Then<CDlgQuickSetup2>([c](CDlgQuickSetup2& p) {
        Check(p, CDlgQuickSetup2::kNumbering, c.numbering);
        if (c.numbering) Choose(p, CDlgQuickSetup2::kPlanList, c.plan);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([c](CDlgQuickSetup3& p) {
        Check(p, CDlgQuickSetup3::kNumbering, c.extensions);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([c](CDlgQuickSetup4& p) {
        for (std::size_t i = 0; i < 3; ++i) {
          Check(p, CDlgQuickSetup4::kBoxes[i], c.ring[i]);
          if (c.ring[i]) Choose(p, CDlgQuickSetup4::kLists[i], c.positions[i]);
        }
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup5>([c, last](CDlgQuickSetup5& p) { last ? last(p) : Finish(p, c.password); });
}

class QuickSetupPages : public QuickSetupTest {
 protected:
  void HoldProbe() {
    const BYTE block[3200] = {};
    ASSERT_NE(bench_->data.GetCurrentStore().SetItem(kProbe, block, 3200), 0);
  }
  bool ProbeHeld() const { return bench_->data.GetCurrentStore().HasItem(kProbe) != 0; }
};

}  // namespace

TEST(QuickSetupItems, EveryItemHasTheSizeThePagesLayOutInEitherDataVersion) {
  const int sizes[] = {4, 28, 4, 4, 100, 240, 768, 768, 768, 768, 768, 768, 64, 64, 64, 12, 8};
  for (int major : {2, 3}) {
    for (std::size_t i = 0; i < Setup::Items().size(); ++i)
      EXPECT_EQ(ItemSizeOf(major, Setup::Items()[i]), sizes[i]) << std::hex << Setup::Items()[i];
  }
}

TEST_F(QuickSetupPages, TheOneWriteHoldsTheItemsOfTheStepsChosenInTheirOrder) {
  struct {
    const char* name;
    SChoices choices;
    std::vector<DWORD> ids;
    bool reset;  // the console's own data is dropped before the write
  } cases[] = {
      {"every step", {.ring = {false, true, false}, .positions = {0, 5, 0}},
       Join({{Setup::kItemAutoConfig, Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers,
              Setup::kItemNames},
             Ringing(),
             {Setup::kItemClock, Setup::kItemPassword}}),
       true},
      {"no step", {.autoConfig = false, .numbering = false, .extensions = false, .ring = {true, false, false}},
       {Setup::kItemClock, Setup::kItemPassword}, false},
      {"numbers only through step 3", {.autoConfig = false, .numbering = false},
       {Setup::kItemNumbers, Setup::kItemNames, Setup::kItemClock, Setup::kItemPassword}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bench_->transfer.sets.clear();
    Host().messages.clear();
    HoldProbe();
    Wizard();
    ModalSteps steps;
    Walk(steps, c.choices);
    EXPECT_EQ(RunWith(steps), Setup::kWritten);
    ASSERT_EQ(bench_->transfer.sets.size(), 1u);
    EXPECT_EQ(bench_->WrittenIds(), c.ids);
    EXPECT_EQ(ProbeHeld(), !c.reset);
    ASSERT_FALSE(Host().messages.empty());
    EXPECT_EQ(Host().messages.back().icon, 64);
    EXPECT_EQ(Host().messages.back().text, bench_->app.GetTextTable().GetText(13089));
    EXPECT_EQ(Host().modes.back(), 5);
  }
}

TEST_F(QuickSetupPages, CancelOnAnyPageAsksAndThenWritesNothing) {
  // The page on which Cancel is pressed, reached by Next on the pages before it.
  for (int at = 0; at < 5; ++at) {
    SCOPED_TRACE(at);
    bench_->transfer.sets.clear();
    Host().messages.clear();
    Host().answers = {7, 6};  // No first: the page stays; then Yes
    Wizard();
    ModalSteps steps;
    auto next = [](CWnd& p) { Click(p, Page::kNextButton); };
    auto cancel = [](CWnd& p) {
      Click(p, Page::kCancelButton);
      Key(p, Qt::Key_Escape);
    };
    auto on = [&](int i, auto* pageType) {
      using T = std::remove_pointer_t<decltype(pageType)>;
      steps.Then<T>([i, at, next, cancel](T& p) { i == at ? cancel(p) : next(p); });
    };
    on(0, static_cast<CDlgQuickSetup1*>(nullptr));
    if (at >= 1) on(1, static_cast<CDlgQuickSetup2*>(nullptr));
    if (at >= 2) on(2, static_cast<CDlgQuickSetup3*>(nullptr));
    if (at >= 3) on(3, static_cast<CDlgQuickSetup4*>(nullptr));
    if (at >= 4) on(4, static_cast<CDlgQuickSetup5*>(nullptr));
    EXPECT_EQ(RunWith(steps), Setup::kCancelled);
    EXPECT_TRUE(bench_->transfer.sets.empty());
    ASSERT_EQ(Host().messages.size(), 2u);
    for (const SQuickMessage& m : Host().messages) {
      EXPECT_EQ(m.text, bench_->app.GetTextTable().GetText(13091));
      EXPECT_EQ(m.icon, 32);
      EXPECT_EQ(m.buttons, 4);
      EXPECT_EQ(m.defaultButton, 1);  // No
    }
  }
}

TEST_F(QuickSetupPages, StartedAutomaticallyThePagesOfferNoWayOut) {
  Wizard(0);
  ModalSteps steps;
  bool sawCancel = true;
  steps.Then<CDlgQuickSetup1>([&](CDlgQuickSetup1& p) {
         sawCancel = Button(p, Page::kCancelButton)->IsWindowVisible() != FALSE;
         EXPECT_EQ(p.GetStyle() & WS_SYSMENU, 0u);
         Key(p, Qt::Key_Escape);
         p.SendMessage(WM_CLOSE);
         Click(p, Page::kCancelButton);
         ui_test::Pump();
         EXPECT_TRUE(p.IsModal()) << "the page stays";
         Click(p, Page::kNextButton);
       })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  EXPECT_FALSE(sawCancel);
  EXPECT_EQ(Host().messages.size(), 1u) << "no question was asked";
}

TEST_F(QuickSetupPages, APageThatACommunicationFailureReachesEndsAsCancelled) {
  Wizard(0);
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { p.SendMessage(WM_COMM_ERROR, 175, 0); });
  EXPECT_EQ(RunWith(steps), Setup::kCancelled);
  EXPECT_TRUE(bench_->transfer.sets.empty());
  EXPECT_TRUE(Host().messages.empty());
}

TEST_F(QuickSetupPages, HelpAndF1OpenEachPagesHelp) {
  Wizard();
  ModalSteps steps;
  auto help = [](CWnd& p) {
    Click(p, Page::kHelpButton);
    Key(p, Qt::Key_F1);
  };
  steps.Then<CDlgQuickSetup1>([&](CDlgQuickSetup1& p) { help(p); Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([&](CDlgQuickSetup2& p) { help(p); Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup3>([&](CDlgQuickSetup3& p) { help(p); Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup4>([&](CDlgQuickSetup4& p) { help(p); Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([&](CDlgQuickSetup5& p) { help(p); Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  EXPECT_EQ(Host().helps, (std::vector<int>{4209, 4209, 4211, 4211, 4212, 4212, 4213, 4213, 4214, 4214}));
}

TEST_F(QuickSetupPages, ThePasswordMustBeTheSameFourToSevenDigitsTwice) {
  struct {
    std::string typed;
    std::string repeated;
    bool accepted;
  } cases[] = {{"123", "123", false}, {"1234", "1235", false}, {"", "", false}, {"1234", "1234", true},
               {"1234567", "1234567", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + "/" + c.repeated);
    Host().messages.clear();
    Wizard();
    ModalSteps steps;
    Walk(steps, {.autoConfig = false, .numbering = false, .extensions = false}, [&](CDlgQuickSetup5& p) {
      Type(p, CDlgQuickSetup5::kPassword, c.typed);
      Type(p, CDlgQuickSetup5::kRepeat, c.repeated);
      Click(p, CDlgQuickSetup5::kFinishButton);
      if (c.accepted) return;
      EXPECT_TRUE(p.IsModal()) << "the page stays";
      std::string left;
      p.GetDlgItemText(CDlgQuickSetup5::kPassword, left);
      EXPECT_EQ(left, "");
      p.GetDlgItemText(CDlgQuickSetup5::kRepeat, left);
      EXPECT_EQ(left, "");
      // The focus child of the page (also when the window is not the active one).
      EXPECT_EQ(p.GetWidget()->focusWidget(), p.GetDlgItem(CDlgQuickSetup5::kPassword)->GetWidget());
      Finish(p, "9999");
    });
    EXPECT_EQ(RunWith(steps), Setup::kWritten);
    const std::vector<BYTE> password = bench_->Written(Setup::kItemPassword);
    ASSERT_EQ(password.size(), 8u);
    const std::string expected = c.accepted ? c.typed : "9999";
    EXPECT_EQ(std::string(password.begin(), password.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(std::all_of(password.begin() + static_cast<long>(expected.size()), password.end(),
                            [](BYTE b) { return b == 0; }));
    if (!c.accepted) {
      ASSERT_FALSE(Host().messages.empty());
      EXPECT_EQ(Host().messages.front().code, "01204201");
      EXPECT_EQ(Host().messages.front().icon, 48);
      EXPECT_EQ(Host().messages.front().text, bench_->app.GetTextTable().GetText(10246));
    }
  }
}

TEST_F(QuickSetupPages, ThePlanGivesTheTwentyFourExtensionsTheirNumbers) {
  struct {
    const char* name;
    int model;
    bool numbering;
    int plan;  // list position chosen
    std::vector<DWORD> ids;
    INT plan1;  // plan written
    int first;  // first extension number
    INT access;
  } cases[] = {
      {"plan 3 chosen", 9, true, 2, {Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers}, 3, 11, 1},
      {"the default plan, box clear", 9, false, 2, {Setup::kItemNumbers}, 1, 101, 1},
      {"model 1: one plan, fixed access", 1, true, 2, {Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers},
       1, 101, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bench_->app.model = c.model;
    Host().pbx.SetModel(c.model);
    // The default local access 0, so that model 1's fixed 1 shows.
    bench_->WriteDefaultFile({{Setup::kItemLocalAccess, {0, 0, 0, 0}}});
    Wizard();
    ModalSteps steps;
    std::vector<bool> shown;
    steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) {
           Check(p, CDlgQuickSetup1::kAutoConfig, false);
           Click(p, Page::kNextButton);
         })
        .Then<CDlgQuickSetup2>([&](CDlgQuickSetup2& p) {
          for (int id : {1016, 1018, CDlgQuickSetup2::kLocalAccessList, CDlgQuickSetup2::kPlanList})
            shown.push_back(p.GetDlgItem(id)->IsWindowVisible() != FALSE);
          Check(p, CDlgQuickSetup2::kNumbering, c.numbering);
          if (c.model != 1 && c.numbering) {
            Choose(p, CDlgQuickSetup2::kPlanList, c.plan);
            Choose(p, CDlgQuickSetup2::kLocalAccessList, 1);
          }
          Click(p, Page::kNextButton);
        })
        .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
          Check(p, CDlgQuickSetup3::kNumbering, true);
          Click(p, Page::kNextButton);
        })
        .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
        .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
    EXPECT_EQ(RunWith(steps), Setup::kWritten);
    std::vector<DWORD> ids = c.ids;
    ids.insert(ids.end(), {Setup::kItemNames, Setup::kItemClock, Setup::kItemPassword});
    EXPECT_EQ(bench_->WrittenIds(), ids);
    const std::vector<BYTE> numbers = bench_->Written(Setup::kItemNumbers);
    ASSERT_EQ(numbers.size(), 100u);
    EXPECT_EQ(Int(numbers, 0), c.plan1);
    for (int j = 1; j <= 24; ++j) EXPECT_EQ(Text(numbers, 4 * j, 4), std::to_string(c.first + j - 1)) << j;
    if (c.numbering) {
      EXPECT_EQ(Int(bench_->Written(Setup::kItemLocalAccess), 0), c.access);
    }
    EXPECT_EQ(shown, std::vector<bool>(4, c.model != 1));
  }
}

TEST_F(QuickSetupPages, AnUnusableDefaultPlansFileStopsTheStepThatReadsIt) {
  const std::filesystem::path plans = std::filesystem::path(bench_->Dir()) / "plans";
  std::filesystem::create_directories(plans);
  CClsRegistry key;
  ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
  (void)key.SetString("InstallPath", plans.string());
  key.Close();
  const std::vector<BYTE> shipped = ReadAllBytes((ui_test::SourceDir() / "console/res/DefPlanExt").string());
  struct {
    const char* name;
    bool onStep3;  // the file goes bad while step 2 is shown
    std::vector<BYTE> file;  // empty: no file
    const char* code;
  } cases[] = {
      {"no file at step 2", false, {}, "01013F01"},
      {"no count at step 2", false, std::vector<BYTE>(shipped.begin(), shipped.begin() + 2), "01023F02"},
      {"too few plans at step 2", false, std::vector<BYTE>(shipped.begin(), shipped.begin() + 100), "01023F03"},
      {"no file at step 3", true, {}, "01014001"},
      {"no count at step 3", true, std::vector<BYTE>(shipped.begin(), shipped.begin() + 2), "01024002"},
      {"too few plans at step 3", true, std::vector<BYTE>(shipped.begin(), shipped.begin() + 100), "01024003"},
  };
  const std::string file = (plans / "DefPlanExt").string();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host().messages.clear();
    bench_->transfer.sets.clear();
    auto place = [&](bool good) {
      std::filesystem::remove(file);
      if (good) WriteAllBytes(file, shipped);
      else if (!c.file.empty()) WriteAllBytes(file, c.file);
    };
    place(c.onStep3);
    Wizard();
    ModalSteps steps;
    steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); });
    if (c.onStep3) {
      steps.Then<CDlgQuickSetup2>([&](CDlgQuickSetup2& p) {
        place(false);
        Click(p, Page::kNextButton);
      });
    }
    EXPECT_EQ(RunWith(steps), Setup::kCancelled);
    EXPECT_TRUE(bench_->transfer.sets.empty());
    EXPECT_EQ(Codes(), std::vector<std::string>{c.code});
    EXPECT_EQ(Host().messages.front().icon, 16);
  }
}

TEST_F(QuickSetupPages, ANumberGivenToOneOfTheFirstEightJacksIsTakenFromTheLaterJackThatHadIt) {
  // The default plan 1 file holds jacks 1 to 24 as 101 to 124; step 2 regenerates the same.
  Wizard();
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        // Each row offers the free numbers of the plan and its own, never another row's number.
        const std::vector<std::string> row2 = Offered(p, 2);
        EXPECT_EQ(std::count(row2.begin(), row2.end(), "102"), 1);
        EXPECT_EQ(std::count(row2.begin(), row2.end(), "101"), 0);
        EXPECT_EQ(p.Candidates().front(), 100);
        ChooseNumber(p, 3, "112");  // jack 12's number
        EXPECT_EQ(p.Grid()->GetItemText(3, CDlgQuickSetup3::kNumberColumn), "112");
        const std::vector<std::string> row1 = Offered(p, 1);
        EXPECT_EQ(std::count(row1.begin(), row1.end(), "112"), 0) << "now jack 3's";
        EXPECT_EQ(std::count(row1.begin(), row1.end(), "103"), 1) << "jack 3's old number is free";
        p.Grid()->SetItemText(1, CDlgQuickSetup3::kNameColumn, "Reception");
        p.Grid()->SetItemText(2, CDlgQuickSetup3::kNameColumn, "ABCDEFGHIJ");
        Click(p, Page::kBackButton);
      })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        // The names come back; the numbers were made again from the plan.
        EXPECT_EQ(p.Grid()->GetItemText(1, CDlgQuickSetup3::kNameColumn), "Reception");
        EXPECT_EQ(p.Grid()->GetItemText(3, CDlgQuickSetup3::kNumberColumn), "103");
        ChooseNumber(p, 3, "112");
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) {
        auto* list = dynamic_cast<CComboBox*>(p.GetDlgItem(CDlgQuickSetup4::kLists[0]));
        std::string entry;
        list->GetLBText(1, entry);
        EXPECT_EQ(entry, "Jack 01 : Reception (101)");
        list->GetLBText(3, entry);
        EXPECT_EQ(entry, "Jack 03 (112)");
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  const std::vector<BYTE> numbers = bench_->Written(Setup::kItemNumbers);
  EXPECT_EQ(Text(numbers, 4 * 3, 4), "112");
  EXPECT_EQ(Text(numbers, 4 * 12, 4), "100") << "the first number no jack holds";
  const std::vector<BYTE> names = bench_->Written(Setup::kItemNames);
  EXPECT_EQ(Text(names, 0, 10), "Reception");
  EXPECT_EQ(std::string(names.begin() + 10, names.begin() + 20), "ABCDEFGHIJ") << "ten letters, no terminator";
  EXPECT_EQ(names[20], 0);
}

TEST_F(QuickSetupPages, WhenThePlanRangeIsFullTheDisplacedJackTakesTheNumberLeftFree) {
  // Plan 3 (10 to 49) with a range cut to 24 numbers: the jacks hold all of them.
  std::vector<BYTE> plans = ReadAllBytes((ui_test::SourceDir() / "console/res/DefPlanExt").string());
  const std::size_t record = 4 + 72 * 9 + 24 * 2;
  const INT low = 11, high = 34;
  std::memcpy(plans.data() + record + 16, &low, 4);
  std::memcpy(plans.data() + record + 20, &high, 4);
  const std::filesystem::path folder = std::filesystem::path(bench_->Dir()) / "plans";
  std::filesystem::create_directories(folder);
  WriteAllBytes((folder / "DefPlanExt").string(), plans);
  CClsRegistry key;
  ASSERT_EQ(key.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
  (void)key.SetString("InstallPath", folder.string());
  key.Close();
  Wizard();
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) {
        Choose(p, CDlgQuickSetup2::kPlanList, 2);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        // Jacks 9 to 24's numbers are offered (choosing one moves that jack), none is free.
        const std::vector<std::string> offered = Offered(p, 1);
        EXPECT_EQ(offered.size(), 17u);
        EXPECT_EQ(offered.back(), "11");
        EXPECT_EQ(p.FirstFreeNumber(), 0);
        ChooseNumber(p, 1, "20");  // jack 10's
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  const std::vector<BYTE> numbers = bench_->Written(Setup::kItemNumbers);
  EXPECT_EQ(Text(numbers, 4, 4), "20");
  EXPECT_EQ(Text(numbers, 4 * 10, 4), "11") << "jack 1's old number, the only one free";
}

TEST_F(QuickSetupPages, ANumberCellChangedOutsideItsListMustHoldAFreeNumberOfThePlan) {
  struct {
    const char* text;
    const char* code;
    UINT message;
  } cases[] = {
      {"1234", "01204001", 10246},  // longer than the plan's numbers: refused, not cut
      {"", "01204001", 10246},      // emptied by Delete
      {"1x5", "01204001", 10246},
      {"250", "01204002", 10245},   // outside 100 to 199
      {"102", "01204003", 13395},   // jack 2's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Host().messages.clear();
    bench_->transfer.sets.clear();
    Wizard();
    ModalSteps steps;
    steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
        .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { Click(p, Page::kNextButton); })
        .Then<CDlgQuickSetup3>([&](CDlgQuickSetup3& p) {
          // As a paste leaves it: the text in the cell, no end of an edit reported.
          p.Grid()->SetItemText(1, CDlgQuickSetup3::kNumberColumn, c.text);
          Click(p, Page::kNextButton);
          EXPECT_TRUE(p.IsModal()) << "the page stays";
          const CCellID focus = p.Grid()->GetFocusCell();
          EXPECT_EQ(focus.row, 1);
          EXPECT_EQ(focus.col, CDlgQuickSetup3::kNumberColumn);
          // A free number of the plan, pasted, is taken as if chosen from the list.
          p.Grid()->SetItemText(1, CDlgQuickSetup3::kNumberColumn, "150");
          Click(p, Page::kNextButton);
        })
        .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
        .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
    EXPECT_EQ(RunWith(steps), Setup::kWritten);
    ASSERT_GE(Host().messages.size(), 1u);
    EXPECT_EQ(Host().messages.front().code, c.code);
    EXPECT_EQ(Host().messages.front().icon, 48);
    const std::string expected = c.message == 13395 ? bench_->app.GetTextTable().FormatText(13395, c.text)
                                                    : bench_->app.GetTextTable().GetText(c.message);
    EXPECT_EQ(Host().messages.front().text, expected);
    EXPECT_EQ(Text(bench_->Written(Setup::kItemNumbers), 4, 4), "150");
  }
}

TEST_F(QuickSetupPages, WithStepThreesBoxClearTheWriteCarriesNoNamesAndTheRegeneratedNumbers) {
  Wizard();
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) {
        Check(p, CDlgQuickSetup2::kNumbering, false);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) {
        p.Grid()->SetItemText(1, CDlgQuickSetup3::kNameColumn, "Reception");
        ChooseNumber(p, 1, "150");
        Check(p, CDlgQuickSetup3::kNumbering, false);
        EXPECT_FALSE(p.Grid()->IsWindowEnabled());
        EXPECT_EQ(p.Grid()->GetItemFgColour(1, 1), RGB(128, 128, 128));
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  // Neither box set: the extensions' items are not written at all.
  EXPECT_EQ(bench_->WrittenIds(), (std::vector<DWORD>{Setup::kItemAutoConfig, Setup::kItemClock, Setup::kItemPassword}));
  // Step 3's box set again, step 2's clear: the default plan's block with regenerated numbers.
  bench_->transfer.sets.clear();
  Wizard();
  ModalSteps again;
  again.Then<CDlgQuickSetup1>([](CDlgQuickSetup1& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) {
        Check(p, CDlgQuickSetup2::kNumbering, false);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(again), Setup::kWritten);
  const std::vector<BYTE> numbers = bench_->Written(Setup::kItemNumbers);
  EXPECT_EQ(Int(numbers, 0), 1);
  for (int j = 1; j <= 24; ++j) EXPECT_EQ(Text(numbers, 4 * j, 4), std::to_string(100 + j)) << j;
  const std::vector<BYTE> names = bench_->Written(Setup::kItemNames);
  EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](BYTE b) { return b == 0; }));
}

TEST_F(QuickSetupPages, RingingRowsFollowTheChoicesAndOneJackIsATarget) {
  Wizard();
  ModalSteps steps;
  Walk(steps, {.autoConfig = false, .numbering = false, .extensions = false, .ring = {true, true, false},
               .positions = {0, 5, 0}});
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  const std::vector<DWORD> ids = bench_->WrittenIds();
  ASSERT_EQ(ids.size(), 11u);
  const std::vector<BYTE> defaultD = FakeDataTransfer::Pattern(Setup::kItemRingA + 3, 768);
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    const std::vector<BYTE> table = bench_->Written(Setup::kItemRingA + static_cast<DWORD>(t));
    ASSERT_EQ(table.size(), 768u);
    const INT on = t < 3 ? 1 : 0;
    for (int j = 0; j < 24; ++j) {
      // CO 1: jacks 1 to 8 ring (A to C), D to F cleared there; CO 3 (box clear): all 24.
      if (j < 8) {
        EXPECT_EQ(Int(table, 4 * j), on) << j;
      }
      EXPECT_EQ(Int(table, 2 * 96 + 4 * j), on) << j;
    }
    // CO 2 chose one jack: its rows keep the defaults (A to C built in: jacks 1 to 8).
    if (t < 3) {
      EXPECT_EQ(Int(table, 96), 1);
    } else if (t == 3) {
      EXPECT_EQ(std::vector<BYTE>(table.begin() + 96, table.begin() + 192),
                std::vector<BYTE>(defaultD.begin() + 96, defaultD.begin() + 192));
    }
  }
  for (int t = 0; t < 3; ++t) {
    const std::vector<BYTE> target = bench_->Written(Setup::kItemTargetA + static_cast<DWORD>(t));
    EXPECT_EQ(Int(target, 8), 1);
    EXPECT_EQ(Int(target, 12), 5);
    EXPECT_EQ(Int(target, 0), 0);
    EXPECT_EQ(Int(target, 16), 0);
  }
}

TEST_F(QuickSetupPages, TheClockBlockIsTwelveDigitsAndThePasswordFollowsItUntouched) {
  struct {
    int hour;  // as set into the time picker
    int halfDay;
    const char* time;
  } cases[] = {{12, 1, "12301"}, {12, 0, "12300"}, {14, 0, "02300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    Wizard();
    ModalSteps steps;
    Walk(steps, {.autoConfig = false, .numbering = false, .extensions = false}, [&](CDlgQuickSetup5& p) {
      auto* date = dynamic_cast<CDateTimeCtrl*>(p.GetDlgItem(CDlgQuickSetup5::kDate));
      auto* time = dynamic_cast<CDateTimeCtrl*>(p.GetDlgItem(CDlgQuickSetup5::kTime));
      SYSTEMTIME d{};
      d.wYear = 2004;
      d.wMonth = 1;
      d.wDay = 1;
      d.wDayOfWeek = 4;
      date->SetTime(&d);
      SYSTEMTIME t = d;
      t.wHour = static_cast<WORD>(c.hour);
      t.wMinute = 30;
      time->SetTime(&t);
      if (c.hour > 12) {
        // A change in the picker: what the user's step does.
        NMDATETIMECHANGE nm;
        nm.nmhdr.hwndFrom = time->m_hWnd;
        nm.nmhdr.idFrom = CDlgQuickSetup5::kTime;
        nm.nmhdr.code = DTN_DATETIMECHANGE;
        p.SendMessage(WM_NOTIFY, CDlgQuickSetup5::kTime, reinterpret_cast<LPARAM>(&nm));
        SYSTEMTIME now{};
        time->GetTime(&now);
        EXPECT_EQ(now.wHour, c.hour - 12);
      }
      Choose(p, CDlgQuickSetup5::kHalfDay, c.halfDay);
      Finish(p, "1234");
    });
    EXPECT_EQ(RunWith(steps), Setup::kWritten);
    const std::vector<DWORD> ids = bench_->WrittenIds();
    ASSERT_EQ(ids, (std::vector<DWORD>{Setup::kItemClock, Setup::kItemPassword}));
    // The twelve digits alone: nothing spills onto the password, whose block follows them.
    const std::vector<BYTE> clock = bench_->Written(Setup::kItemClock);
    EXPECT_EQ(std::string(clock.begin(), clock.end()), std::string("0401014") + c.time);
    EXPECT_EQ(Text(bench_->Written(Setup::kItemPassword), 0, 8), "1234");
  }
}

namespace {

// The console of index 9 and a PBX of index 8: the country page takes step 1. The clock runs a
// hundred times as fast, so that the page's 10 s waits take 0.1 s.
class QuickSetupCountry : public QuickSetupPages {
 protected:
  void SetUp() override {
    QuickSetupPages::SetUp();
    Host().pbx.SetModel(8);
    SetClockScale(0.01);
  }
  void TearDown() override {
    SetClockScale(1);
    QuickSetupPages::TearDown();
  }
  // Reconnects that fail `failures` times with `result`, then succeed; each logs its clock time.
  void Reconnects(int failures, int result) {
    setup_->CountryPage().SetReconnect([this, failures, result](int& answer) {
      attempts_.push_back(GetTickCount());
      if (static_cast<int>(attempts_.size()) <= failures) {
        answer = result;
        return false;
      }
      // The PBX came back with its new country; the connect set the mode (not the wizard).
      answer = 0;
      Host().pbx.SetModel(9);
      bench_->app.mode = 5;
      return true;
    });
  }
  std::vector<DWORD> attempts_;
};

}  // namespace

TEST_F(QuickSetupCountry, ThePbxGetsTheConsolesCountryAndTheWizardGoesOnOnceItIsBack) {
  HoldProbe();
  Wizard();
  Reconnects(1, 87);
  DWORD written = 0;
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1_CountryCodeSet>([&](CDlgQuickSetup1_CountryCodeSet& p) {
         std::string current;
         std::string wanted;
         p.GetDlgItemText(CDlgQuickSetup1_CountryCodeSet::kCurrentType, current);
         p.GetDlgItemText(CDlgQuickSetup1_CountryCodeSet::kNewType, wanted);
         EXPECT_EQ(current, bench_->app.GetTextTable().GetText(13037));
         EXPECT_EQ(wanted, bench_->app.GetTextTable().GetText(13042));
         EXPECT_EQ(p.GetDlgItem(Page::kBackButton), nullptr);
         Click(p, CDlgQuickSetup1_CountryCodeSet::kOk);
         written = GetTickCount();
         for (int id : {CDlgQuickSetup1_CountryCodeSet::kOk, Page::kCancelButton, Page::kHelpButton})
           EXPECT_FALSE(p.GetDlgItem(id)->IsWindowEnabled()) << id;
         Key(p, Qt::Key_Escape);  // waiting for the PBX: nothing ends the page
       })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) {
        EXPECT_FALSE(p.GetDlgItem(Page::kBackButton)->IsWindowEnabled());
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) {
        Choose(p, CDlgQuickSetup4::kLists[1], 5);
        Click(p, Page::kNextButton);
      })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  ASSERT_EQ(bench_->transfer.sets.size(), 2u);
  EXPECT_EQ(bench_->transfer.sets[0].ids, std::vector<DWORD>{Setup::kItemCountry});
  EXPECT_EQ(Int(bench_->Written(Setup::kItemCountry), 0), 1);  // the code of index 9
  // Disconnected for the restart, connected again at the second attempt, about 10 s apart.
  EXPECT_EQ(Host().modes, (std::vector<int>{2, 5}));
  ASSERT_EQ(attempts_.size(), 2u);
  EXPECT_GE(attempts_[0] - written, 9000u);
  EXPECT_GE(attempts_[1] - attempts_[0], 9000u);
  // Every item but the CO line configuration, and the console's data kept.
  EXPECT_EQ(bench_->WrittenIds(),
            Join({{Setup::kItemOperator, Setup::kItemLocalAccess, Setup::kItemNumbers, Setup::kItemNames}, Ringing(),
                  {Setup::kItemClock, Setup::kItemPassword}}));
  EXPECT_TRUE(ProbeHeld());
}

TEST_F(QuickSetupCountry, AfterFourFailedReconnectsThePageGivesUpOnce) {
  for (int result : {87, 0, -1}) {  // an error code, and reconnects that end without one
    SCOPED_TRACE(result);
    bench_->app.mode = 5;
    Host().messages.clear();
    Host().modes.clear();
    bench_->transfer.sets.clear();
    Wizard();
    Reconnects(4, result);
    ModalSteps steps;
    steps.Then<CDlgQuickSetup1_CountryCodeSet>(
        [](CDlgQuickSetup1_CountryCodeSet& p) { Click(p, CDlgQuickSetup1_CountryCodeSet::kOk); });
    EXPECT_EQ(RunWith(steps), Setup::kStopped);
    EXPECT_EQ(attempts_.size(), 4u);
    attempts_.clear();
    EXPECT_EQ(Codes(), std::vector<std::string>{result > 0 ? "00873E02" : "00003E02"});
    EXPECT_EQ(Host().messages.front().text, bench_->app.GetTextTable().GetText(13090));
    EXPECT_EQ(Host().modes, (std::vector<int>{2, 2}));
    EXPECT_EQ(bench_->transfer.sets.size(), 1u) << "only the country";
  }
}

TEST_F(QuickSetupCountry, ACountryTheWriteDoesNotTakeStopsTheWizard) {
  struct {
    FakeDataTransfer::Ending ending;
    const char* code;
    std::vector<int> modes;
  } cases[] = {
      {FakeDataTransfer::Failed(1), "00013E01", {}},
      {FakeDataTransfer::Failed(-1), "012F3E01", {}},
      {FakeDataTransfer::Failed(175), "00AF3E01", {2}},  // the line is gone: disconnected
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    bench_->app.mode = 5;
    Host().messages.clear();
    Host().modes.clear();
    bench_->transfer.script = {c.ending};
    Wizard();
    Reconnects(0, 0);
    ModalSteps steps;
    steps.Then<CDlgQuickSetup1_CountryCodeSet>(
        [](CDlgQuickSetup1_CountryCodeSet& p) { Click(p, CDlgQuickSetup1_CountryCodeSet::kOk); });
    EXPECT_EQ(RunWith(steps), Setup::kStopped);
    EXPECT_EQ(Codes(), std::vector<std::string>{c.code});
    EXPECT_EQ(Host().modes, c.modes);
    EXPECT_TRUE(attempts_.empty());
  }
}

TEST_F(QuickSetupCountry, TypesOutsideOnePairAreNotMatchedAndNothingHappens) {
  for (auto [pbx, console] : {std::pair{8, 11}, std::pair{16, 9}, std::pair{3, 5}}) {
    Host().pbx.SetModel(pbx);
    bench_->app.model = console;
    Wizard();
    ModalSteps none;
    EXPECT_EQ(RunWith(none), Setup::kCountryMismatch);
  }
  EXPECT_TRUE(Host().messages.empty());
  EXPECT_TRUE(bench_->transfer.sets.empty());
  EXPECT_EQ(Setup::CountryPathOf(16, 11), 1);
  EXPECT_EQ(Setup::CountryPathOf(11, 11), 0);
}

TEST_F(QuickSetupPages, AFailedWriteStaysOnTheLastPageWithTheValuesAndSaysWhatWasNotWritten) {
  bench_->transfer.script = {FakeDataTransfer::Failed(1)};  // the PBX refuses the edit
  Wizard();
  ModalSteps steps;
  Walk(steps, {.autoConfig = false, .extensions = false}, [](CDlgQuickSetup5& p) {
    Finish(p, "5678");
  });
  steps.Then<CDlgQuickSetup5>([this](CDlgQuickSetup5& p) {
    // Back on the last page, its values kept: Finish again writes them.
    ASSERT_EQ(Host().messages.size(), 1u);
    std::string password;
    p.GetDlgItemText(CDlgQuickSetup5::kPassword, password);
    EXPECT_EQ(password, "5678");
    Click(p, CDlgQuickSetup5::kFinishButton);
  });
  EXPECT_EQ(RunWith(steps), Setup::kWritten);
  ASSERT_EQ(Host().messages.size(), 2u);
  const SQuickMessage& failed = Host().messages[0];
  EXPECT_EQ(failed.code, "00011404");
  EXPECT_EQ(failed.icon, 16);
  const CClsTextTable& t = bench_->app.GetTextTable();
  const std::string list = "Operator & Numbering plan, " + t.GetText(13092) + ", " + t.GetText(13094);
  EXPECT_EQ(failed.text, t.GetText(13391) + "\n" + t.FormatText(13393, list.c_str()) + "\n" + t.GetText(13018) +
                             "\n" + t.GetText(13394));
  EXPECT_EQ(bench_->transfer.sets.size(), 2u);
  EXPECT_EQ(Text(bench_->Written(Setup::kItemPassword), 0, 8), "5678");
}

TEST_F(QuickSetupCountry, AWriteThatLosesTheLineEndsWithTheFailurePairAfterTheReport) {
  Wizard();
  Reconnects(0, 0);
  ModalSteps steps;
  steps.Then<CDlgQuickSetup1_CountryCodeSet>([this](CDlgQuickSetup1_CountryCodeSet& p) {
         bench_->transfer.script = {FakeDataTransfer::Done(), FakeDataTransfer::Failed(175)};
         Click(p, CDlgQuickSetup1_CountryCodeSet::kOk);
       })
      .Then<CDlgQuickSetup2>([](CDlgQuickSetup2& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup3>([](CDlgQuickSetup3& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup4>([](CDlgQuickSetup4& p) { Click(p, Page::kNextButton); })
      .Then<CDlgQuickSetup5>([](CDlgQuickSetup5& p) { Finish(p); });
  EXPECT_EQ(RunWith(steps), Setup::kCommFailed);
  int result = 0;
  int site = 0;
  setup_->GetCommError(result, site);
  EXPECT_EQ(result, 175);
  EXPECT_EQ(site, Setup::kSiteCountryWrite);
  ASSERT_EQ(Host().messages.size(), 1u);
  const CClsTextTable& t = bench_->app.GetTextTable();
  EXPECT_EQ(Host().messages[0].text.rfind(t.GetText(13391) + "\n" + t.FormatText(13392, t.GetText(13022).c_str()), 0),
            0u);
  EXPECT_EQ(Host().messages[0].text.find(t.GetText(13394)), std::string::npos) << "the wizard does not stay";
}

TEST_F(QuickSetupPages, WithoutTheDefaultSystemDataTheWizardStopsAtOnce) {
  std::filesystem::remove(bench_->storeHost.defaultPath);
  Wizard();
  ModalSteps none;
  EXPECT_EQ(RunWith(none), Setup::kStopped);
  EXPECT_EQ(Codes(), std::vector<std::string>{"01021401"});
  EXPECT_TRUE(bench_->transfer.sets.empty());
}

TEST_F(QuickSetupPages, OnlyOneWizardRunsAtATime) {
  EXPECT_EQ(Setup::Running(), nullptr);
  Wizard();
  EXPECT_EQ(Setup::Running(), setup_.get());
  setup_.reset();
  EXPECT_EQ(Setup::Running(), nullptr);
}
