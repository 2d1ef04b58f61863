// The demo grid: two merged header rows over a ring table, one row per extension.
#include "platform/grid/GridDemo.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <memory>

#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCellCombo.h"
#include "platform/grid/GridCellDateTime.h"
#include "platform/ui/UiPlatform.h"

// Builds a sample grid and turns it into a picture. MakeDemoGrid sizes columns and rows, fills two
// header rows, then six data rows with check, combo and time cells, and last merges a grey
// read-only range over cells the loop has already filled. RenderDemoGridToPng puts that grid in a
// temporary popup window, grabs the window's widget and saves the image. A cell's type is set
// before its content, since the casts rely on it.
CGridCtrl* MakeDemoGrid(CWnd* parent, const RECT& rect, UINT nID) {
  auto grid = std::make_unique<CGridCtrl>(8, 7, 2, 1);
  if (!grid->Create(rect, parent, nID)) return nullptr;
  const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // Sizes in pixels of a 96-dpi display, scaled as the fonts are.
  grid->SetColumnWidth(0, UiScale(110));
  // Odd columns hold the check marks and get 50, even ones the delays and get 80; columns 5 and 6
  // are set again to 70 below.
  for (int c = 1; c < 7; ++c) grid->SetColumnWidth(c, UiScale(c % 2 ? 50 : 80));
  grid->SetColumnWidth(5, UiScale(70));
  grid->SetColumnWidth(6, UiScale(70));
  grid->SetRowHeight(0, UiScale(17));
  grid->SetRowHeight(1, UiScale(17));
  for (int r = 2; r < 8; ++r) grid->SetRowHeight(r, UiScale(19));

  grid->MergeCells(0, 0, 1, 0);
  grid->SetItemText(0, 0, "Extension");
  const char* modes[] = {"Day", "Night"};
  for (int m = 0; m < 2; ++m) {
    const int c = 1 + 2 * m;
    grid->MergeCells(0, c, 0, c + 1);
    grid->SetItemText(0, c, modes[m]);
    grid->SetItemText(1, c, "Ring");
    grid->SetItemText(1, c + 1, "Delay");
  }
  grid->MergeCells(0, 5, 0, 6);
  grid->SetItemText(0, 5, "Options");
  grid->SetItemText(1, 5, "Code");
  grid->SetItemText(1, 6, "Time");
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 7; ++c) grid->SetItemFormat(r, c, centred);

  const std::vector<std::string> delays = {"Immediate", "5 s", "10 s", "15 s"};
  for (int r = 2; r < 8; ++r) {
    const int ext = 101 + (r - 2);
    grid->SetItemText(r, 0, (std::to_string(r - 1) + ": Ext " + std::to_string(ext)).c_str());
    for (int m = 0; m < 2; ++m) {
      const int c = 1 + 2 * m;
      grid->SetCellType(r, c, RUNTIME_CLASS(CGridCellCheck));
      grid->SetItemFormat(r, c, centred);
      static_cast<CGridCellCheck*>(grid->GetCell(r, c))->SetCheck((r + m) % 2);
      grid->SetCellType(r, c + 1, RUNTIME_CLASS(CGridCellCombo));
      auto* combo = static_cast<CGridCellCombo*>(grid->GetCell(r, c + 1));
      combo->SetOptions(delays);
      // The index wraps round the four delays: row 2 takes 2 (10 s) for Day and 3 (15 s) for
      // Night, while Night in row 3 gives 4 % 4 = 0, Immediate.
      combo->SetText(delays[static_cast<size_t>(r + m) % delays.size()]);
      grid->SetItemFormat(r, c + 1, centred);
    }
    grid->SetItemText(r, 5, std::to_string(40 + r).c_str());
    grid->SetItemFormat(r, 5, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    grid->SetCellType(r, 6, RUNTIME_CLASS(CGridCellDateTime));
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 3;
    st.wDay = 9;
    // Row 2 gets 11:10 and row 7 gets 21:35, so hour and minute stay in range for all six rows.
    st.wHour = static_cast<WORD>(7 + 2 * r);
    st.wMinute = static_cast<WORD>(5 * r);
    static_cast<CGridCellDateTime*>(grid->GetCell(r, 6))->SetTime(st);
    grid->SetItemFormat(r, 6, centred);
  }
  // A merged data range and a read-only cell in grey, as the screens use them.
  grid->SetCellType(6, 3, RUNTIME_CLASS(CGridCell));
  grid->MergeCells(6, 3, 7, 4);
  grid->SetItemText(6, 3, "(not used)");
  grid->SetItemState(6, 3, grid->GetItemState(6, 3) | GVIS_READONLY);
  grid->SetItemBkColour(6, 3, RGB(192, 192, 192));
  grid->SetItemFormat(6, 3, centred);
  grid->SetFocusCell(2, 1);
  grid->SetSelectedRange(2, 1, 2, 1);
  // Until here the unique_ptr would delete the grid on a failed Create; from now on the caller
  // must.
  return grid.release();
}

BOOL RenderDemoGridToPng(const char* szPath) {
  if (!szPath) return FALSE;
  CWnd host;
  const RECT frame{0, 0, 520, 200};
  if (!host.CreateEx(0, "Static", "Grid", WS_POPUP, frame, nullptr, 0)) return FALSE;
  // The grid leaves a margin of 4 on each side of the 520 by 200 host. Declared after host, it is
  // also destroyed before it on an early return.
  std::unique_ptr<CGridCtrl> grid(MakeDemoGrid(&host, RECT{4, 4, 516, 196}));
  if (!grid) return FALSE;
  host.ShowWindow(SW_SHOWNOACTIVATE);
  QWidget* w = host.GetWidget();
  if (!w) return FALSE;
  const QImage image = w->grab().toImage();
  const BOOL ok = image.save(QString::fromLocal8Bit(szPath), "PNG") ? TRUE : FALSE;
  // The child grid has to go before its parent window is destroyed.
  grid.reset();
  host.DestroyWindow();
  return ok;
}
