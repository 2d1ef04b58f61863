// The table layout of the page renderer: boxes and row advances in device pixels from the cells'
// widths, heights and spans, and spans that would leave the table clipped to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/print/ClsPrintPage.h"
#include "console/print/PrintLayoutGrid.h"

namespace {

// 270 x 190 mm at one pixel per quarter millimetre across and ten per millimetre down: a row
// unit is 50 pixels, the left margin 60, the top margin 100, the gap after a table 30.
constexpr SPrintPageMetrics kMetrics{1080, 190, 1080, 1900};

CClsPrintCell Cell(int width, double height = 0.0, int rowSpan = 1, int colSpan = 1) {
  CClsPrintCell c;
  c.m_nWidth = width;
  c.m_dHeight = height;
  c.m_nRowSpan = rowSpan;
  c.m_nColSpan = colSpan;
  return c;
}

CClsPrintTable Table(const std::vector<std::vector<CClsPrintCell>>& rows) {
  CClsPrintTable t;
  for (const auto& cells : rows) {
    CClsPrintRow r;
    r.m_lstCells = cells;
    t.m_lstRows.push_back(r);
  }
  return t;
}

// Every slot as "state" or "state:left,top,right,bottom" for origins, row by row.
std::vector<std::string> Slots(const CPrintLayoutGrid& grid) {
  std::vector<std::string> out;
  for (int r = 0; r < grid.GetRowCount(); ++r) {
    std::string line;
    for (int c = 0; c < grid.GetColumnCount(); ++c) {
      const SPrintCellLayout* s = grid.At(r, c);
      line += (c > 0 ? " " : "") + std::to_string(s->m_nState);
      if (s->m_nState == CPrintLayoutGrid::kOrigin) {
        line += ":" + std::to_string(s->m_rcBox.left) + "," + std::to_string(s->m_rcBox.top) + "," +
                std::to_string(s->m_rcBox.right) + "," + std::to_string(s->m_rcBox.bottom);
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

TEST(PrintLayoutGrid, MarginsUnitsAndRowAdvancesFollowTheCells) {
  struct Case {
    const char* what;
    std::vector<std::vector<CClsPrintCell>> rows;
    std::vector<std::string> slots;
    int yAfter;
  };
  const std::vector<Case> cases = {
      {"defaults: 1 mm wide, 5 mm high, 10 mm down and 15 mm in",
       {{Cell(4), Cell(4)}, {Cell(4), Cell(4)}},
       {"2:60,100,64,150 2:64,100,68,150", "2:60,150,64,200 2:64,150,68,200"},
       200},
      {"a row whose least height is 1.0 advances 10 mm",
       {{Cell(40, 1.0), Cell(40, 1.0)}, {Cell(40)}},
       {"2:60,100,100,200 2:100,100,140,200", "2:60,200,100,250 0"},
       250},
      {"a high cell beside a low one reaches over the next row",
       {{Cell(40, 1.0), Cell(40)}, {Cell(40), Cell(40)}},
       {"2:60,100,100,200 2:100,100,140,150", "2:60,150,100,200 2:100,150,140,200"},
       200},
      {"a rowspan in the first column puts the next row's cell after it, in column 1",
       {{Cell(40, 0, 2), Cell(80)}, {Cell(80)}},
       {"2:60,100,100,200 2:100,100,180,150", "1 2:100,150,180,200"},
       200},
      {"a colspan reserves slots and leaves the width as it is",
       {{Cell(40, 0, 1, 2), Cell(80)}, {Cell(10), Cell(10), Cell(10)}},
       {"2:60,100,100,150 1 2:100,100,180,150", "2:60,150,70,200 2:70,150,80,200 2:80,150,90,200"},
       200},
      {"spans beyond the table are clipped; cells beyond its last column are not laid out",
       {{Cell(40), Cell(40)}, {Cell(40, 0, 5), Cell(40, 0, 1, 9), Cell(40)}},
       {"2:60,100,100,150 2:100,100,140,150", "2:60,150,100,200 2:100,150,140,200"},
       200},
  };
  for (const Case& c : cases) {
    const CClsPrintTable table = Table(c.rows);
    CPrintLayoutGrid grid;
    int y = kMetrics.TopMargin();
    grid.LayOut(table, kMetrics, y);
    EXPECT_EQ(Slots(grid), c.slots) << c.what;
    EXPECT_EQ(y, c.yAfter) << c.what;
  }
  EXPECT_EQ(kMetrics.TableGap(), 30);
  EXPECT_EQ(kMetrics.Mm(), 10);
}

TEST(PrintLayoutGrid, AnEmptyTableOrUnusableMetricsLayNothingOut) {
  CPrintLayoutGrid grid;
  int y = 100;
  grid.LayOut(CClsPrintTable{}, kMetrics, y);
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_EQ(grid.At(0, 0), nullptr);
  EXPECT_EQ(y, 100);
  EXPECT_FALSE((SPrintPageMetrics{0, 190, 1080, 1900}.IsValid()));
  EXPECT_EQ((SPrintPageMetrics{0, 0, 1080, 1900}.RowUnits(1.0)), 0);
}
