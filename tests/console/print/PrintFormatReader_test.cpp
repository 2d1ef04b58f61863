// The print-format reader against small format files: what page model each makes (defaults,
// attributes, the if blocks by the two program values, text as written, the cut of a page out of
// the file), what it refuses (bounds, broken structure, a byte above 127, an unclosed page) and how
// it reports, and what the cache serves again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "console/print/ClsPrintFormatReader.h"
#include "console/print/PrintPageCache.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// A page as one line: tables in [], rows in (), cells "width height align rowspan colspan 'text'".
std::string Describe(const CClsPrintPage* page) {
  if (page == nullptr) return "none";
  std::string out;
  for (const CClsPrintTable& table : page->m_lstTables) {
    out += "[";
    for (const CClsPrintRow& row : table.m_lstRows) {
      out += "(";
      for (std::size_t i = 0; i < row.m_lstCells.size(); ++i) {
        const CClsPrintCell& c = row.m_lstCells[i];
        char head[64];
        std::snprintf(head, sizeof head, "%d %g %d %d %d '", c.m_nWidth, c.m_dHeight, c.m_nAlign, c.m_nRowSpan,
                      c.m_nColSpan);
        out += (i > 0 ? "|" : "") + std::string(head) + c.m_strText + "'";
      }
      out += ")";
    }
    out += "]";
  }
  return out;
}

class PrintFormatReader : public ::testing::Test {
 protected:
  void SetUp() override { FreePrintPageCache(); }
  void TearDown() override { FreePrintPageCache(); }
  std::string File() const { return dir_ + "/PrintFormat.xml"; }
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  CClsPrintFormatReader Reader() {
    CClsPrintFormatReader::SHooks hooks;
    hooks.formatFile = File();
    hooks.readWords = [this](const std::vector<DWORD>& items, std::vector<std::int32_t>& words) {
      asked_ = items;
      words = words_;
      return readResult_;
    };
    hooks.report = [this](CClsPrintFormatReader::EFault fault, const std::string& page) {
      reports_.emplace_back(fault, page);
    };
    return CClsPrintFormatReader(hooks);
  }
  // Loads the page from a file of that text; the page as the cache then holds it.
  std::string Load(const std::string& text, const std::string& page) {
    Write(text);
    CClsPrintFormatReader reader = Reader();
    EXPECT_EQ(reader.LoadPage(page), 1) << text;
    return Describe(PrintPageCache().Find(page));
  }

  TempFolder temp_{"vrlm-format"};
  std::string dir_ = temp_.String();
  std::vector<std::int32_t> words_{0, 0};
  int readResult_ = 1;
  std::vector<DWORD> asked_;
  std::vector<std::pair<CClsPrintFormatReader::EFault, std::string>> reports_;
};

std::string Page(const std::string& name, const std::string& body) {
  return "<format>\n<page name=\"" + name + "\">\n" + body + "\n</page>\n</format>\n";
}

}  // namespace

TEST_F(PrintFormatReader, MakesThePageModelOfCellsTheirAttributesAndTheirTextAsWritten) {
  struct Case {
    const char* body;
    const char* model;
  };
  const Case cases[] = {
      // Defaults: width 4, no extra height, left, spans of 1.
      {"<table><tr><td>Title</td></tr></table>", "[(4 0 0 1 1 'Title')]"},
      {"<table><tr><td width=\"40\" height=\"0.5\" align=\"center\" rowspan=\"2\" colspan=\"3\">%chk_tam</td>"
       "<td align=\"right\">lng(10256)</td></tr></table>",
       "[(40 0.5 1 2 3 '%chk_tam'|4 0 2 1 1 'lng(10256)')]"},
      // Numbers as the format writes them: blanks and a sign before the digits, anything after.
      {"<table><tr><td width=\" +12mm\" height=\" 1.25cm\" colspan=\"2x\">a</td></tr></table>", "[(12 1.25 0 1 2 'a')]"},
      // Names and values are compared exactly: "Right" is no alignment, a TD no cell, unknown
      // attributes are ignored.
      {"<table><tr><td align=\"Right\" style=\"bold\">x</td><TD>dropped</TD></tr></table>", "[(4 0 0 1 1 'x')]"},
      // Text directly inside a cell as it comes, blanks and line ends with it; text of a child
      // element and outside cells is dropped.
      {"<table>between<tr>\n<td>\n  two  words\n</td><td>a<b>bold</b>c</td></tr></table>",
       "[(4 0 0 1 1 '\n  two  words\n'|4 0 0 1 1 'ac')]"},
      {"<table><tr><td>1</td></tr><tr></tr></table><table><tr><td>2</td></tr></table>", "[(4 0 0 1 1 '1')()][(4 0 0 1 1 '2')]"},
      // Entities of XML are text like any other.
      {"<table><tr><td>A &amp; B &lt;1&gt;</td></tr></table>", "[(4 0 0 1 1 'A & B <1>')]"},
  };
  for (const Case& c : cases) {
    FreePrintPageCache();
    EXPECT_EQ(Load(Page("SysTimers", c.body), "SysTimers"), c.model) << c.body;
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PrintFormatReader, IfBlocksFollowTheTwoProgramValuesOfSystemMainPages) {
  const std::string file = Page("SystemMain",
                                "<table><tr><td>head</td></tr>"
                                "<if cond=\"%vmmode1\"><tr><td>one</td></tr></if>"
                                "<if cond=\"%vmmode2\"><tr><td>two</td></tr></if>"
                                "<if cond=\"%vmmode3\"><tr><td>three</td></tr></if>"
                                "<if cond=\"%vmmode9\"><tr><td>any</td></tr></if>"
                                "<tr><td>tail</td></tr></table>");
  struct Case {
    std::int32_t mode103, mode130;
    const char* shown;
  };
  const Case cases[] = {
      {0, 0, "one"}, {1, 0, "two"}, {1, 7, "two"}, {0, 7, "three"}, {2, 0, ""},
  };
  for (const Case& c : cases) {
    words_ = {c.mode103, c.mode130};
    const std::string middle = c.shown[0] != 0 ? std::string("(4 0 0 1 1 '") + c.shown + "')" : "";
    // A cond the reader does not know leaves the state as it is: included here.
    EXPECT_EQ(Load(file, "SystemMain"), "[(4 0 0 1 1 'head')" + middle + "(4 0 0 1 1 'any')(4 0 0 1 1 'tail')]")
        << c.mode103 << "," << c.mode130;
  }
  EXPECT_EQ(asked_, (std::vector<DWORD>{0x10000067, 0x10000082}));

  // A page of another name reads no values: it keeps the ones the reader holds (0 and 0 for a
  // new reader); a failed read keeps them too.
  Write(file + Page("SysMainOther", "<table><if cond=\"%vmmode1\"><tr><td>one</td></tr></if></table>"));
  asked_.clear();
  CClsPrintFormatReader fresh = Reader();
  ASSERT_EQ(fresh.LoadPage("SysMainOther"), 1);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(Describe(PrintPageCache().Find("SysMainOther")), "[(4 0 0 1 1 'one')]");
  words_ = {0, 5};
  ASSERT_EQ(fresh.LoadPage("SystemMain"), 1);
  EXPECT_EQ(fresh.GetMode130(), 5);
  readResult_ = 0;
  words_ = {1, 0};
  ASSERT_EQ(fresh.LoadPage("SystemMain"), 1);
  EXPECT_EQ(fresh.GetMode103(), 0);
  EXPECT_EQ(fresh.GetMode130(), 5);
}

TEST_F(PrintFormatReader, AnExcludedBlockLeavesItsTablesEmptyAndNoTextBehind) {
  words_ = {1, 0};  // %vmmode1 excluded
  EXPECT_EQ(Load(Page("SystemMain",
                      "<if cond=\"%vmmode1\"><table><tr><td>gone</td></tr></table></if>"
                      "<table><tr><if cond=\"%vmmode1\"><td>gone too</td></if><td>kept</td></tr></table>"),
                 "SystemMain"),
            "[][(4 0 0 1 1 'kept')]");
}

TEST_F(PrintFormatReader, CutsOnlyTheExactPageOutOfTheFile) {
  const std::string file =
      "<format>\n"
      "<page name=\"SysDetail_JP\">\n<table><tr><td>jp</td></tr></table>\n</page>\n"
      "<page name=\"SysDetail\">\n<table><tr><td>first</td></tr></table>\n</page>\n"
      "<page name='SysQuote'>\n<table><tr><td>q</td></tr></table>\n</page>\n"
      "<page  name=\"SysBlanks\">\n<table><tr><td>b</td></tr></table>\n</page>\n"
      "<page name=\"SysMore\" kind=\"a\">\n<table><tr><td>m</td></tr></table>\n</page>\n"
      "lines between pages are never read <<<\n"
      "<!-- before --><page name=\"SysDetail\"><table><tr><td>second</td></tr></table></page>\n"
      "</format>\n";
  // A name that begins another's takes only its own page; a page written twice is the one
  // parsed last; text before the start tag on its line reaches the parser.
  EXPECT_EQ(Load(file, "SysDetail"), "[(4 0 0 1 1 'second')]");
  EXPECT_EQ(Load(file, "SysDetail_JP"), "[(4 0 0 1 1 'jp')]");
  // Start tags not written the one way are never found: no page, no complaint.
  for (const char* name : {"SysQuote", "SysBlanks", "SysMore", "NoSuchPage"}) {
    EXPECT_EQ(Load(file, name), "none") << name;
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(PrintFormatReader, RefusesAPageThatBreaksABoundOrDoesNotParseAndReportsIt) {
  const char* const bodies[] = {
      "<table><tr><td width=\"4001\">wide</td></tr></table>",
      "<table><tr><td width=\"-1\">x</td></tr></table>",
      "<table><tr><td height=\"40.5\">tall</td></tr></table>",
      "<table><tr><td height=\"-0.5\">x</td></tr></table>",
      "<table><tr><td height=\"nan\">x</td></tr></table>",
      "<table><tr><td colspan=\"0\">x</td></tr></table>",
      "<table><tr><td colspan=\"257\">x</td></tr></table>",
      "<table><tr><td colspan=\"200\">x</td><td colspan=\"57\">y</td></tr></table>",
      "<table><tr><td rowspan=\"1001\">x</td></tr></table>",
      "<table><tr><td rowspan=\"abc\">x</td></tr></table>",
      "<table><td>a cell with no row</td></table>",
      "<tr><td>a row with no table</td></tr>",
      "<table><tr><td>a byte above 127: \xE9</td></tr></table>",
      "<table><tr><td>not closed</tr></table>",
  };
  for (const char* body : bodies) {
    FreePrintPageCache();
    reports_.clear();
    EXPECT_EQ(Load(Page("Broken", body), "Broken"), "none") << body;
    ASSERT_EQ(reports_.size(), 1u) << body;
    EXPECT_EQ(reports_[0].first, CClsPrintFormatReader::kPageDamaged);
    EXPECT_EQ(reports_[0].second, "Broken");
  }
  // The bounds themselves are good values; a cell's text may be as long as the bound.
  EXPECT_EQ(Load(Page("Edge", "<table><tr><td width=\"4000\" height=\"40\" rowspan=\"1000\" colspan=\"256\">" +
                                  std::string(CClsPrintFormatReader::kMaxText, 'x') + "</td></tr></table>"),
                 "Edge"),
            "[(4000 40 0 1000 256 '" + std::string(CClsPrintFormatReader::kMaxText, 'x') + "')]");
  FreePrintPageCache();
  EXPECT_EQ(Load(Page("Long", "<table><tr><td>" + std::string(CClsPrintFormatReader::kMaxText + 1, 'x') +
                                  "</td></tr></table>"),
                 "Long"),
            "none");

  // A page left open runs into the next one and does not parse.
  reports_.clear();
  EXPECT_EQ(Load("<format>\n<page name=\"Open\">\n<table><tr><td>a</td></tr></table>\n</format>\n", "Open"), "none");
  EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(PrintFormatReader, APageThatBrokeOffInsideAnExcludedBlockLeavesTheNextOneWhole) {
  words_ = {1, 0};
  Write(Page("SystemMainBad", "<table><if cond=\"%vmmode1\"><tr><td>\xE9</td></tr></if></table>") +
        Page("Next", "<table><tr><td>whole</td></tr></table>"));
  CClsPrintFormatReader reader = Reader();
  ASSERT_EQ(reader.LoadPage("SystemMainBad"), 1);
  ASSERT_EQ(reader.LoadPage("Next"), 1);
  EXPECT_EQ(Describe(PrintPageCache().Find("Next")), "[(4 0 0 1 1 'whole')]");
}

TEST_F(PrintFormatReader, AFileThatCannotBeReadIsReportedAndLeavesTheCacheAsItWas) {
  CClsPrintFormatReader reader = Reader();
  EXPECT_EQ(reader.LoadPage("SysTimers"), 0);
  ASSERT_EQ(reports_.size(), 1u);
  EXPECT_EQ(reports_[0].first, CClsPrintFormatReader::kFileUnreadable);
  EXPECT_EQ(PrintPageCache().GetCount(), 0u);
  // A folder by that name is no file either.
  fs::create_directory(File());
  EXPECT_EQ(reader.LoadPage("SysTimers"), 0);
  EXPECT_EQ(reports_.size(), 2u);
}

TEST_F(PrintFormatReader, ServesAParsedPageAgainButParsesSystemMainPagesAtEveryLoad) {
  CClsPrintFormatReader reader = Reader();
  Write(Page("SysTimers", "<table><tr><td>old</td></tr></table>") +
        Page("SystemMain", "<table><tr><td>old</td></tr></table>"));
  ASSERT_EQ(reader.LoadPage("SysTimers"), 1);
  ASSERT_EQ(reader.LoadPage("SystemMain"), 1);
  Write(Page("SysTimers", "<table><tr><td>new</td></tr></table>") +
        Page("SystemMain", "<table><tr><td>new</td></tr></table>"));
  ASSERT_EQ(reader.LoadPage("SysTimers"), 1);
  ASSERT_EQ(reader.LoadPage("SystemMain"), 1);
  EXPECT_EQ(Describe(PrintPageCache().Find("SysTimers")), "[(4 0 0 1 1 'old')]");
  EXPECT_EQ(Describe(PrintPageCache().Find("SystemMain")), "[(4 0 0 1 1 'new')]");
  // Even from a file that has gone: the cache serves its pages without opening it.
  fs::remove(File());
  EXPECT_EQ(reader.LoadPage("SysTimers"), 1);
  EXPECT_TRUE(reports_.empty());
  FreePrintPageCache();
  EXPECT_EQ(PrintPageCache().Find("SysTimers"), nullptr);
}
