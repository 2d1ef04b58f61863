// The page renderer: one parsed print page drawn onto one sheet, every cell a framed box with its
// text, its check box or its placeholder resolved.
#include "console/print/ClsPrintJob.h"

#include <cmath>
#include <string_view>

#include "console/core/AppTexts.h"
#include "console/print/PrintCellText.h"
#include "console/print/PrintPageCache.h"

namespace {

constexpr UINT kTextLeft = 0x814;  // DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX
constexpr UINT kTextCentre = 0x815;
constexpr UINT kTextRight = 0x816;

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

}  // namespace

int CClsPrintJob::RenderPage(CPrinterDC& dc, const std::string& pageName) {
  if (HasFailed()) return 0;
  // A page the cache lacks (the file has none of that name, or it was damaged) makes no sheet.
  const CClsPrintPage* page = PrintPageCache().Find(pageName);
  if (page == nullptr) return 1;
  const SPrintPageMetrics metrics = GetMetrics();
  if (!metrics.IsValid()) return 1;
  if (dc.StartPage() <= 0) return Fail(TextNo(12043), "012F1105");
  // One pen for the check boxes and ticks, one brush for the frames.
  CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
  CBrush brush(RGB(0, 0, 0));
  CPen* oldPen = dc.SelectObject(&pen);
  int y = metrics.TopMargin();
  for (std::size_t t = 0; t < page->m_lstTables.size(); ++t) {
    CPrintLayoutGrid grid;
    grid.LayOut(page->m_lstTables[t], metrics, y);
    // Column by column, top to bottom.
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
      for (int row = 0; row < grid.GetRowCount(); ++row) {
        SPrintCellLayout* slot = grid.At(row, column);
        if (slot->m_nState != CPrintLayoutGrid::kOrigin) continue;
        dc.FrameRect(&slot->m_rcBox, &brush);
        DrawCell(dc, grid, pageName, column, row, t == 0 && row == 0 && column == 0);
      }
    }
    y += metrics.TableGap();
  }
  dc.SelectObject(oldPen);
  if (dc.EndPage() <= 0) return Fail(TextNo(12043), "012F1105");
  return 1;
}

void CClsPrintJob::DrawCell(CPrinterDC& dc, CPrintLayoutGrid& grid, const std::string& pageName, int column, int row,
                            bool title) {
  const SPrintPageMetrics metrics = GetMetrics();
  const int mm = metrics.Mm();
  SPrintCellLayout* slot = grid.At(row, column);
  dc.SetBkColor(RGB(255, 255, 255));
  // The slot keeps the inset box: the resolvers see it so.
  slot->m_rcBox.left += metrics.QuarterMm(1) + 5;
  slot->m_rcBox.top += mm;
  const std::string written = slot->m_strText;
  std::string text;
  if (StartsWith(written, "%chk")) {
    const RECT box = slot->m_rcBox;
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    const int d = mm;
    dc.MoveTo(cx - d, cy - d);
    dc.LineTo(cx + d, cy - d);
    dc.LineTo(cx + d, cy + d);
    dc.LineTo(cx - d, cy + d);
    dc.LineTo(cx - d, cy - d);
    if (ResolveCheck(pageName, written, grid, column, row) != 0) {
      dc.MoveTo(cx - d + 5, cy - d + 2 * d / 3);
      dc.LineTo(cx - d + 4 * d / 5, cy + d - 5);
      dc.LineTo(cx + d - 5, cy - d + 5);
    }
  } else if (StartsWith(written, "%")) {
    text = ResolveValue(pageName, written, grid, column, row);
  } else {
    text = ExpandCellText(written, AppTexts());
  }
  if (text.empty()) return;
  // A resolver may have changed the alignment: it is read after the text.
  slot = grid.At(row, column);
  RECT rect = slot->m_rcBox;
  rect.left += static_cast<int>(std::trunc(0.8 * mm));
  rect.right -= static_cast<int>(std::trunc(0.4 * mm));
  UINT format = slot->m_nAlign == 0 ? kTextLeft : slot->m_nAlign == 2 ? kTextRight : kTextCentre;
  // The first cell of the page is its title.
  if (title) format = kTextCentre;
  dc.DrawText(text, &rect, format);
}
