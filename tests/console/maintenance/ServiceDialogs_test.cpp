// The hidden service dialogs end to end against the simulated PBX: opened by the About box's
// keyword or the frame's hidden message, used through their controls and grid cells, their checks
// refused with their codes, their reads and writes reaching the PBX, their files written whole.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "console/maintenance/DlgAddInfo.h"
#include "console/maintenance/DlgHiddenProg.h"
#include "console/maintenance/DlgMemory.h"
#include "console/maintenance/DlgPBXInf.h"
#include "console/maintenance/DlgSetModel.h"
#include "console/maintenance/DlgTraceData.h"
#include "console/core/ClsDataBlockStore.h"
#include "console/core/ClsSystemData.h"
#include "console/shell/AboutDlg.h"
#include "console/shell/GridCtrlEx.h"
#include "console/shell/ShellCommands.h"
#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "tests/console/maintenance/MaintenanceTestSupport.h"

namespace fs = std::filesystem;

namespace {

using maintest::AnswerFileDialog;
using maintest::Boxes;
using maintest::ChooseInCell;
using maintest::Click;
using maintest::ClickCheck;
using maintest::PumpUntil;
using maintest::TypeInto;
using maintest::TypeIntoCell;
using maintest::WhenModal;

class ServiceDialogs : public maintest::MaintenanceFixture {
 protected:
  // Runs `act` in the dialog of kind D that the hidden message opens; true once it has ended.
  template <class D>
  bool RunService(UINT message, const std::function<void(D&)>& act) {
    bool ran = false;
    WhenModal<D>([&](D& dialog) {
      ran = true;
      act(dialog);
    });
    Frame().PostMessage(message, 0, 0);
    if (PumpUntil([&] { return ran && QApplication::activeModalWidget() == nullptr; }, 60.0)) return true;
    // A check that failed inside left the dialogs open: they are ended, so that the test ends.
    while (QWidget* modal = QApplication::activeModalWidget()) {
      auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(modal));
      if (dialog == nullptr) break;
      dialog->EndDialog(IDCANCEL);
      PumpUntil([&] { return QApplication::activeModalWidget() != modal; }, 5.0);
    }
    return false;
  }
  std::string Line(const std::string& header) const {
    std::string line;
    sim_->GetLine(header, line);
    return line;
  }
  static std::string Text(CWnd& dialog, int id) {
    std::string text;
    dialog.GetDlgItemText(id, text);
    return text;
  }
};

std::vector<char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(ServiceDialogs, TheAboutBoxsKeywordOpensThePbxInformation) {
  Online();
  std::vector<std::string> shown;
  WhenModal<CAboutDlg>([&](CAboutDlg& about) {
    WhenModal<CDlgPBXInf>([&](CDlgPBXInf& info) {
      for (int id : {CDlgPBXInf::kModel, CDlgPBXInf::kFirmware, CDlgPBXInf::kRom, CDlgPBXInf::kDetail})
        shown.push_back(Text(info, id));
      Click(info, CDlgPBXInf::kOk);
    });
    // The keyword as the About box takes its keys (capital letters with Alt, then Alt let go).
    for (char c : std::string("QWZORN")) about.OnKeyDown(static_cast<UINT>(c), true, true, 0);
    about.OnKeyUp(18, app_->GetMode(), app_->GetConnectionKind());
    PumpUntil([&] { return !shown.empty(); }, 10.0);
    about.EndDialog(IDOK);
  });
  ASSERT_TRUE(ChooseCommand(ID_CMD_ABOUT));
  ASSERT_TRUE(PumpUntil([&] { return !shown.empty() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(shown, (std::vector<std::string>{T(12979), "Version 3.000", "VRLMD420V010", "VRLMD420V010"}));
}

// Without an identity (offline, a new document) the model field keeps its label's text; the
// detail comes from the document.
TEST_F(ServiceDialogs, OfflineThePbxInformationShowsTheDocumentsDetail) {
  StartPbx();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ChooseCommand(ID_CMD_NEW));
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 3; }));
  std::string model;
  std::string detail;
  WhenModal<CDlgPBXInf>([&](CDlgPBXInf& info) {
    model = Text(info, CDlgPBXInf::kModel);
    detail = Text(info, CDlgPBXInf::kDetail);
    Click(info, CDlgPBXInf::kOk);
  });
  CDlgPBXInf info;
  EXPECT_EQ(info.DoModal(), IDOK);
  EXPECT_EQ(model, T(12975));
  EXPECT_EQ(detail, "VRLMD420V010");
}

TEST_F(ServiceDialogs, APbxInformationThatCannotBeReadEndsTheConnectionWithItsPlace) {
  SetRetries(1);
  Online();
  sim_->SetFaults({{EPbxSimFault::NoAnswer, 0x02, 0x11, 1, 0}, {EPbxSimFault::NoAnswer, 0xF0, 0xFE, 1, 0}});
  Frame().PostMessage(WM_HIDDEN_PBX_INFO, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 2 && !messages_.empty(); }, 60.0));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, T(13767));
  EXPECT_EQ(messages_[0].code.substr(4), "A501");
}

// A range read in requests of at most 96 bytes, shown, changed, written back whole and saved.
TEST_F(ServiceDialogs, AMemoryRangeIsReadShownWrittenBackAndSaved) {
  Online();
  sim_->WriteMemory(0x100, {0x11, 0x22});
  const std::string dump = dir_ + "/dump.txt";
  std::vector<std::string> lines;
  ASSERT_TRUE(RunService<CDlgMemory>(WM_HIDDEN_MEMORY, [&](CDlgMemory& d) {
    auto enabled = [&](int id) { return d.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    EXPECT_FALSE(enabled(CDlgMemory::kRead));
    TypeInto(d, CDlgMemory::kAddress, "100");
    TypeInto(d, CDlgMemory::kSize, "C1");
    EXPECT_TRUE(enabled(CDlgMemory::kRead));
    Click(d, CDlgMemory::kRead);
    ASSERT_TRUE(PumpUntil([&] { return enabled(CDlgMemory::kSave); }));
    EXPECT_EQ(sim_->GetCounters().memoryReads, 3);  // 96, 96 and 1 bytes
    CGridCtrlEx& grid = d.Grid();
    ASSERT_EQ(grid.GetRowCount(), 1 + 13);
    EXPECT_EQ(grid.GetItemText(1, 0), "000100");
    EXPECT_EQ(grid.GetItemText(1, 1), "11");
    EXPECT_EQ(grid.GetItemText(13, 1), "C0");
    EXPECT_EQ(grid.GetItemText(13, 2), "");
    EXPECT_FALSE(enabled(CDlgMemory::kWrite));
    TypeIntoCell(grid, 1, 3, "A");
    EXPECT_EQ(grid.GetItemText(1, 3), "0A");
    EXPECT_TRUE(enabled(CDlgMemory::kWrite));
    EXPECT_FALSE(enabled(CDlgMemory::kSave));
    Click(d, CDlgMemory::kWrite);
    ASSERT_TRUE(PumpUntil([&] { return enabled(CDlgMemory::kSave); }));
    EXPECT_EQ(sim_->GetCounters().memoryWrites, 3) << "every byte of the range, changed or not";
    AnswerFileDialog(dump);
    Click(d, CDlgMemory::kSave);
    ASSERT_TRUE(PumpUntil([&] { return fs::exists(dump) && QApplication::activeModalWidget() == d.GetWidget(); }));
    lines = d.DumpLines();
    Click(d, CDlgMemory::kClose);
  }));
  EXPECT_EQ(sim_->ReadMemory(0x100, 3), (std::vector<std::uint8_t>{0x11, 0x22, 0x0A}));
  ASSERT_EQ(lines.size(), 13u);
  std::string last = "0001C0 C0 ";
  for (int i = 0; i < 15; ++i) last += "-- ";
  EXPECT_EQ(lines.back(), last + "\n");
  std::ifstream in(dump);
  std::stringstream saved;
  saved << in.rdbuf();
  std::string joined;
  for (const std::string& line : lines) joined += line.substr(0, line.size() - 1) + "\r\n";  // a text file
  EXPECT_EQ(saved.str(), joined);
  EXPECT_TRUE(messages_.empty());
}

// Ranges that cannot be read are refused before a request goes out; program memory reads, grey
// and not editable.
TEST_F(ServiceDialogs, AMemoryRangeThatCannotBeReadIsRefusedWithItsCode) {
  Online();
  struct {
    const char* address;
    const char* size;
    std::string box;
  } cases[] = {
      {"FFFFFF", "2", Box(13782, "01013610")},
      {"0", "0", Box(13782, "01013610")},
      {"100", "0", Box(13782, "01013610")},
      {"900000", "10", Box(12972, "01013611")},
      {"200000", "10", Box(12972, "01013611")},  // registers take writes only
  };
  bool greyAndFixed = false;
  bool ramEditable = false;
  ASSERT_TRUE(RunService<CDlgMemory>(WM_HIDDEN_MEMORY, [&](CDlgMemory& d) {
    for (const auto& c : cases) {
      messages_.clear();
      TypeInto(d, CDlgMemory::kAddress, c.address);
      TypeInto(d, CDlgMemory::kSize, c.size);
      Click(d, CDlgMemory::kRead);
      EXPECT_EQ(Boxes(messages_), (std::vector<std::string>{c.box})) << c.address << " " << c.size;
      EXPECT_TRUE(d.GetDlgItem(CDlgMemory::kRead)->IsWindowEnabled()) << c.address;
    }
    TypeInto(d, CDlgMemory::kAddress, "07FFF8");
    TypeInto(d, CDlgMemory::kSize, "10");
    Click(d, CDlgMemory::kRead);
    PumpUntil([&] { return d.GetDlgItem(CDlgMemory::kSave)->IsWindowEnabled() != FALSE; });
    ramEditable = d.Grid().IsCellEditable(1, 1) != FALSE;
    TypeInto(d, CDlgMemory::kAddress, "100000");
    Click(d, CDlgMemory::kRead);
    PumpUntil([&] { return d.GetDlgItem(CDlgMemory::kSave)->IsWindowEnabled() != FALSE; });
    greyAndFixed = d.Grid().GetItemText(1, 1) == "00" && d.Grid().GetItemFgColour(1, 1) == CDlgMemory::kGrey &&
                   !d.Grid().IsCellEditable(1, 1);
    Click(d, CDlgMemory::kClose);
  }));
  EXPECT_TRUE(ramEditable);
  EXPECT_TRUE(greyAndFixed);
  EXPECT_EQ(sim_->GetCounters().memoryReads, 2);
  EXPECT_EQ(sim_->GetCounters().memoryRefusals, 0);
}

// Each frame of a long read lost, corrupted or cut once: the read completes with the PBX's
// bytes; a link that keeps failing ends the dialog and the connection with the read's place.
TEST_F(ServiceDialogs, EveryFaultOfALongMemoryReadIsRecoveredOrReported) {
  Online();
  std::vector<std::uint8_t> pattern(0x180);
  for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<std::uint8_t>(i * 7 + 3);
  sim_->WriteMemory(0, pattern);
  struct {
    EPbxSimFault kind;
    std::uint8_t frameClass, command;
    int times;
  } plans[] = {{EPbxSimFault::Drop, 0x05, 0x02, 1},
               {EPbxSimFault::Corrupt, 0x05, 0x02, 1},
               {EPbxSimFault::BadLength, 0x05, 0x02, 1},
               {EPbxSimFault::NoAnswer, 0x05, 0x01, 1},
               {EPbxSimFault::NoAnswer, 0x05, 0x01, 0}};  // the request never taken from the third on
  for (const auto& plan : plans) {
    for (int n = 1;; ++n) {
      if (app_->GetMode() != 5) {
        sim_->SetFaults({});
        Connect();
        ASSERT_EQ(app_->GetMode(), 5);
      }
      sim_->SetFaults({{plan.kind, plan.frameClass, plan.command, n, plan.times}});
      messages_.clear();
      bool complete = false;
      std::vector<std::uint8_t> shown;
      ASSERT_TRUE(RunService<CDlgMemory>(WM_HIDDEN_MEMORY, [&](CDlgMemory& d) {
        TypeInto(d, CDlgMemory::kAddress, "0");
        TypeInto(d, CDlgMemory::kSize, "180");
        Click(d, CDlgMemory::kRead);
        PumpUntil([&] { return d.GetDlgItem(CDlgMemory::kSave)->IsWindowEnabled() || d.GetModalResult() != -1; });
        complete = d.GetModalResult() == -1;
        for (int r = 1; complete && r < d.Grid().GetRowCount(); ++r) {
          for (int c = 1; c <= 16; ++c) {
            shown.push_back(static_cast<std::uint8_t>(std::stoi(d.Grid().GetItemText(r, c), nullptr, 16)));
          }
        }
        if (complete) Click(d, CDlgMemory::kClose);
      })) << n;
      const int fired = sim_->GetCounters().faultsFired;
      if (complete) {
        EXPECT_EQ(shown, pattern) << "fault " << static_cast<int>(plan.kind) << " at " << n;
        EXPECT_TRUE(messages_.empty()) << n;
      } else {
        // Reported, once: a lost link with the read's place, or an answer for another range
        // (the PBX can only repeat its last answer for a request it never had) as a refusal.
        ASSERT_TRUE(PumpUntil([&] { return !messages_.empty(); }));
        ASSERT_EQ(messages_.size(), 1u) << n;
        const SStoreMessage& m = messages_.back();
        const bool lost = m.text == T(13767) && m.code.substr(4) == "3608";
        const bool refused = m.text == T(12973) && m.code.substr(5) == "3606";
        EXPECT_TRUE(lost || refused) << n << ": " << m.text << " " << m.code;
        EXPECT_TRUE(plan.times == 0 || plan.kind == EPbxSimFault::NoAnswer) << "a lost answer is recovered: " << n;
      }
      if (fired == 0 || plan.times == 0) break;
    }
  }
}

TEST_F(ServiceDialogs, TheTraceIsCapturedToAFileOfOneMebibyte) {
  SPbxSimConfig config;
  config.traceData.resize(5000);
  for (std::size_t i = 0; i < config.traceData.size(); ++i) config.traceData[i] = static_cast<std::uint8_t>(i % 251 + 1);
  Online(config);
  const std::string file = dir_ + "/trace.bin";
  AnswerFileDialog(file);
  Frame().PostMessage(WM_HIDDEN_TRACE, 0, 0);  // the dialog ends by itself once the trace is in
  ASSERT_TRUE(PumpUntil([&] { return !messages_.empty() && QApplication::activeModalWidget() == nullptr; }));
  EXPECT_EQ(Boxes(messages_), (std::vector<std::string>{Box(12959)}));
  const std::vector<char> bytes = FileBytes(file);
  ASSERT_EQ(bytes.size(), CDlgTraceData::kFileSize);
  EXPECT_TRUE(std::equal(config.traceData.begin(), config.traceData.end(), bytes.begin(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
  EXPECT_TRUE(std::all_of(bytes.begin() + 5000, bytes.end(), [](char b) { return b == 0; }));
  EXPECT_EQ(app_->GetMode(), 5);
}

// Cancel while the blocks come: the PBX is told to stop and what came is saved; a file dialog
// cancelled ends the dialog at once, with nothing written and the connection kept.
TEST_F(ServiceDialogs, ACancelledTraceStopsThePbxAndEndsTheDialog) {
  SPbxSimConfig config;
  config.traceData.assign(60000, 0x5A);
  config.answerDelayMs = 20;
  Online(config);
  const std::string file = dir_ + "/stopped.bin";
  AnswerFileDialog(file);
  ASSERT_TRUE(RunService<CDlgTraceData>(WM_HIDDEN_TRACE, [&](CDlgTraceData& d) {
    PumpUntil([&] { return sim_->GetCounters().traceBlocks >= 2; });
    Click(d, IDCANCEL);
    Click(d, IDCANCEL);  // asked once only
    PumpUntil([&] { return d.GetModalResult() != -1; });
  }));
  EXPECT_EQ(Boxes(messages_), (std::vector<std::string>{T(12957) + "\n" + T(12958) + " (01034C04)"}));
  EXPECT_EQ(FileBytes(file).size(), CDlgTraceData::kFileSize);
  EXPECT_LT(sim_->GetCounters().traceBlocks, 400);

  messages_.clear();
  bool asked = false;
  WhenModal<QFileDialog>([&](QFileDialog& dialog) {
    asked = true;
    dialog.reject();
  });
  Frame().PostMessage(WM_HIDDEN_TRACE, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return asked && QApplication::activeModalWidget() == nullptr; }));
  PumpUntil([] { return false; }, 0.3);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(app_->GetMode(), 5);
  EXPECT_EQ(sim_->GetCounters().traces, 1);
}

// Program 992 as ten rows of sixteen bits: a change written by Apply, an unchanged OK sending
// nothing, Cancel asking before it drops a change.
TEST_F(ServiceDialogs, AdditionalInformationWritesTheChangedBitsOfProgram992) {
  Online();
  sim_->SetLine("992S0/1000000000000001/");
  int editsAfterApply = 0;
  ASSERT_TRUE(RunService<CDlgAddInfo>(WM_HIDDEN_ADD_INFO, [&](CDlgAddInfo& d) {
    CGridCtrlEx& grid = d.Grid();
    for (int c = 1; c <= 16; ++c) {
      const auto* check = dynamic_cast<const CGridCellCheck*>(grid.GetCell(1, c));
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(check->IsChecked() != FALSE, c == 1 || c == 16) << c;
    }
    const int edits = sim_->GetCounters().edits;
    Click(d, CDlgAddInfo::kApply);  // nothing changed: nothing sent
    EXPECT_EQ(sim_->GetCounters().edits, edits);
    ClickCheck(grid, 1, 2);
    Click(d, CDlgAddInfo::kApply);
    PumpUntil([&] { return sim_->GetCounters().edits > edits; });
    editsAfterApply = sim_->GetCounters().edits;
    Click(d, CDlgAddInfo::kOk);  // no further change: ends at once
  }));
  EXPECT_EQ(Line("992S0"), "992S0/1100000000000001/");
  EXPECT_EQ(sim_->GetCounters().edits, editsAfterApply);

  answers_ = {IDCANCEL, IDNO};
  ASSERT_TRUE(RunService<CDlgAddInfo>(WM_HIDDEN_ADD_INFO, [&](CDlgAddInfo& d) {
    ClickCheck(d.Grid(), 10, 16);
    Click(d, CDlgAddInfo::kCancel);  // answered Cancel: the dialog stays with the change
    EXPECT_EQ(d.GetModalResult(), -1);
    Click(d, CDlgAddInfo::kCancel);  // answered No
  }));
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(sim_->GetCounters().edits, editsAfterApply);
}

// Only selected rows are edited and taken back; a number out of its range is refused before
// anything is written; the selections outlive the dialog in their file.
TEST_F(ServiceDialogs, HiddenProgrammingWritesTheSelectedRowsAndKeepsTheSelection) {
  Online();
  const std::string selection = app_->GetHiddenSelectStatePath();
  ASSERT_FALSE(selection.empty());
  ASSERT_FALSE(fs::exists(selection));
  const std::string line965 = Line("965S");
  ASSERT_TRUE(RunService<CDlgHiddenProg>(WM_HIDDEN_PROGRAM, [&](CDlgHiddenProg& d) {
    CGridCtrlEx& grid = d.Grid(0);
    EXPECT_FALSE(grid.IsCellEditable(3, 2)) << "not selected";
    ClickCheck(grid, 3, 1);
    EXPECT_TRUE(grid.IsCellEditable(3, 2));
    ChooseInCell(grid, 3, 2, 5);
    EXPECT_EQ(grid.GetItemText(3, 2), "5");
    ClickCheck(grid, 4, 1);  // 950 holds 290: out of 0 to 255
    EXPECT_EQ(grid.GetItemText(4, 2), "290");
    messages_.clear();
    Click(d, CDlgHiddenProg::kOk);
    EXPECT_EQ(Boxes(messages_), (std::vector<std::string>{Box(13782, "01203001")}));
    EXPECT_EQ(d.GetModalResult(), -1);
    TypeIntoCell(grid, 4, 2, "200");
    ClickCheck(grid, 17, 1);  // 965 selected, changed, deselected: its edit is dropped
    ChooseInCell(grid, 17, 2, 1);
    ClickCheck(grid, 17, 1);
    Click(d, CDlgHiddenProg::kOk);
  }));
  EXPECT_EQ(Line("912S"), "912S/5/");
  EXPECT_EQ(Line("950S"), "950S/200/");
  EXPECT_EQ(Line("965S"), line965);
  std::ifstream in(selection);
  std::map<std::string, std::string> saved;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();  // a text file
    saved[l.substr(0, l.find(';'))] = l.substr(l.find(';') + 1);
  }
  EXPECT_EQ(saved.size(), 35u);
  EXPECT_EQ(saved["ID_SYSDATA_912"], "1");
  EXPECT_EQ(saved["ID_SYSDATA_950"], "1");
  EXPECT_EQ(saved["ID_SYSDATA_965"], "0");

  // The selection comes back; the second page's entries of 617 follow its one check.
  ASSERT_TRUE(RunService<CDlgHiddenProg>(WM_HIDDEN_PROGRAM, [&](CDlgHiddenProg& d) {
    EXPECT_TRUE(d.Grid(0).IsCellEditable(3, 2));
    CGridCtrlEx& second = d.Grid(1);
    EXPECT_FALSE(second.IsCellEditable(2, 3));
    ClickCheck(second, 1, 1);
    EXPECT_TRUE(second.IsCellEditable(2, 3));
    EXPECT_EQ(second.GetItemText(2, 2), "Entry 2");
    ChooseInCell(second, 2, 3, 1);
    Click(d, CDlgHiddenProg::kApply);
    PumpUntil([&] { return Line("617E02") == "617E02/1/"; });
    Click(d, CDlgHiddenProg::kCancel);  // nothing changed since the Apply: ends without asking
  }));
  EXPECT_EQ(Line("617E02"), "617E02/1/");
  EXPECT_EQ(Line("912S"), "912S/5/");
}

TEST_F(ServiceDialogs, TheModelSettingSetsThePbxsVariantAndEndsTheConnection) {
  Online();
  auto choose = [&](CDlgSetModel& d, int position) {
    QWidget* list = d.GetDlgItem(CDlgSetModel::kList)->GetWidget();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < position; ++i) QTest::keyClick(list, Qt::Key_Down);
  };
  // The PBX's own variant: nothing asked, nothing sent.
  ASSERT_TRUE(RunService<CDlgSetModel>(WM_HIDDEN_SET_MODEL, [&](CDlgSetModel& d) {
    EXPECT_EQ(Text(d, CDlgSetModel::kCurrent), T(12433));
    Click(d, IDOK);
  }));
  EXPECT_TRUE(messages_.empty());
  // Refused by the PBX: reported, the connection kept.
  sim_->SetFaults({{EPbxSimFault::RefuseRequest, 0x04, 0x03, 1, 1, 1}});
  answers_ = {IDYES};
  ASSERT_TRUE(RunService<CDlgSetModel>(WM_HIDDEN_SET_MODEL, [&](CDlgSetModel& d) {
    choose(d, 3);
    Click(d, IDOK);
    PumpUntil([&] { return d.GetModalResult() != -1; });
  }));
  ASSERT_EQ(messages_.size(), 2u) << (messages_.empty() ? "" : messages_[0].text);
  EXPECT_EQ(Boxes({messages_[1]}), (std::vector<std::string>{Box(12467, "00974403")}));
  EXPECT_EQ(app_->GetMode(), 5);
  // Answered No, then Yes: the PBX takes index 5 and the console goes back to idle.
  messages_.clear();
  answers_ = {IDNO, IDYES};
  ASSERT_TRUE(RunService<CDlgSetModel>(WM_HIDDEN_SET_MODEL, [&](CDlgSetModel& d) {
    choose(d, 3);
    Click(d, IDOK);
    EXPECT_EQ(d.GetModalResult(), -1);
    Click(d, IDOK);
    PumpUntil([&] { return d.GetModalResult() != -1; });
  }));
  EXPECT_EQ(sim_->GetConfig().model, 5);
  EXPECT_EQ(app_->GetMode(), 2);
  EXPECT_EQ(messages_.size(), 2u);
}

// Offline on a new document: a value without a name shows empty and is taken back as 0 (row
// 30's empty name as 16), a character row keeps the value's upper bytes, a check of a value other
// than 1 is taken back off, the entries not shown pass through.
TEST_F(ServiceDialogs, HiddenProgrammingTakesBackEachKindOfValueAsItsRowSays) {
  StartPbx();
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ChooseCommand(ID_CMD_NEW));
  ASSERT_TRUE(PumpUntil([&] { return app_->GetMode() == 3; }));
  CClsDataBlockStore& store = app_->GetDataManager().GetCurrentStore();
  auto put = [&](int program, std::vector<std::int32_t> values) {
    const DWORD id = 0x10000000u + static_cast<DWORD>(program);
    values.resize(static_cast<std::size_t>(store.GetItemSize(id)) / 4);
    ASSERT_TRUE(store.SetItem(id, values.data(), static_cast<int>(values.size() * 4)));
  };
  auto get = [&](int program) {
    const DWORD id = 0x10000000u + static_cast<DWORD>(program);
    std::vector<std::int32_t> values(static_cast<std::size_t>(store.GetItemSize(id)) / 4);
    store.GetItem(id, values.data(), static_cast<int>(values.size() * 4));
    return values;
  };
  std::vector<std::int32_t> entries617(24);
  std::vector<std::int32_t> entries913(8);
  for (int i = 0; i < 24; ++i) entries617[static_cast<std::size_t>(i)] = i < 8 ? i % 2 : 100 + i;
  for (int i = 0; i < 8; ++i) entries913[static_cast<std::size_t>(i)] = i == 0 ? 1 : 200 + i;
  put(912, {12});
  put(981, {9});
  put(978, {0x12340000 | 'Y'});
  put(617, entries617);
  put(913, entries913);
  std::ofstream(app_->GetHiddenSelectStatePath())
      << "ID_SYSDATA_912;1\nID_SYSDATA_981;1\nID_SYSDATA_978;1\nID_SYSDATA_617;1\nID_SYSDATA_913;1\n";
  std::vector<std::string> texts;
  std::string firstOption21;
  WhenModal<CDlgHiddenProg>([&](CDlgHiddenProg& d) {
    for (auto [row, col] : {std::pair{3, 2}, {30, 2}, {27, 2}}) texts.push_back(d.Grid(0).GetItemText(row, col));
    texts.push_back(d.Grid(1).GetItemText(6, 2) + "|" + d.Grid(1).GetItemText(6, 3));
    ClickCheck(d.Grid(0), 21, 1);
    if (auto* combo = dynamic_cast<CGridCellCombo*>(d.Grid(0).GetCell(21, 2)); combo && !combo->GetOptions().empty())
      firstOption21 = combo->GetOptions().front();
    ClickCheck(d.Grid(0), 21, 1);
    Click(d, CDlgHiddenProg::kOk);
  });
  CDlgHiddenProg dialog;
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "", "Y", "Entry 6|" + T(12712)}));
  EXPECT_EQ(firstOption21, T(12793));
  EXPECT_EQ(get(912)[0], 0);
  EXPECT_EQ(get(981)[0], 16);
  EXPECT_EQ(get(978)[0], 0x12340000 | 'Y');
  EXPECT_EQ(get(617), entries617);
  std::vector<std::int32_t> expected913 = entries913;
  expected913[1] = expected913[2] = 0;  // entries 2 and 3 are checks: not exactly 1, taken back off
  EXPECT_EQ(get(913), expected913);
}

// Model 22 of PBX kind 2: entries 5 to 8 of 617 are plain cells, taken back as 0.
TEST_F(ServiceDialogs, HiddenProgrammingOnModel22OfKind2TakesEntriesFiveToEightAsZero) {
  SetConsoleModel(22);
  {
    CClsRegistry r;
    ASSERT_EQ(r.Open(HKEY_LOCAL_MACHINE, kProgramKey, 1), ERROR_SUCCESS);
    r.SetDword("PBXType", 2);
  }
  SPbxSimConfig config;
  config.model = 22;
  config.pbxKind = 2;
  Online(config);
  for (int e = 1; e <= 8; ++e) sim_->SetLine("617E0" + std::to_string(e) + "/1/");
  std::ofstream(app_->GetHiddenSelectStatePath()) << "ID_SYSDATA_617;1\n";
  std::vector<std::string> shown;
  ASSERT_TRUE(RunService<CDlgHiddenProg>(WM_HIDDEN_PROGRAM, [&](CDlgHiddenProg& d) {
    for (int row : {4, 5}) shown.push_back(d.Grid(1).GetItemText(row, 2) + "|" + d.Grid(1).GetItemText(row, 3));
    Click(d, CDlgHiddenProg::kOk);
  }));
  EXPECT_EQ(shown, (std::vector<std::string>{"Entry 4|" + T(12712), "|"}));
  EXPECT_EQ(Line("617E04"), "617E04/1/");
  EXPECT_EQ(Line("617E05"), "617E05/0/");
  EXPECT_EQ(Line("617E08"), "617E08/0/");
}
