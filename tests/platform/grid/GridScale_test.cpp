// The grid at the desktop's scale: its default rows hold a line of the console's text font
// (12 pixels at 96 dpi) and its check boxes grow with the check markers of the dialogs.
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <memory>

#include "platform/grid/GridCellCheck.h"
#include "platform/grid/GridCtrl.h"
#include "platform/ui/Dc.h"
#include "tests/platform/grid/GuiTestSupport.h"

namespace {

const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// The rows of the first column that differ from the cell's white: the check box's height.
int MarkedRows(const QImage& image, int x0, int x1, int y0, int y1) {
  int rows = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 200) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(GridScale, RowsAndCheckBoxesFollowTheDisplay) {
  for (int dpi : {96, 144, 192}) {
    UiSetDisplayDpi(dpi);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0));
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    auto grid = std::make_unique<CGridCtrl>(3, 2, 0, 0);
    ASSERT_TRUE(grid->Create(RECT{0, 0, 400, 300}, &host, 100));
    grid->SetFont(&font);
    const int line = QFontMetrics(font.ToQFont()).height();
    EXPECT_GE(grid->GetDefCellHeight(), line) << dpi;
    EXPECT_GE(grid->GetRowHeight(1), line) << dpi;

    grid->SetCellType(1, 0, RUNTIME_CLASS(CGridCellCheck));
    grid->SetColumnWidth(0, UiScale(60));
    host.ShowWindow(SW_SHOW);
    PumpEvents();
    const QImage image = host.GetWidget()->grab().toImage();
    const int top = grid->GetRowHeight(0);
    const int box = MarkedRows(image, 3, UiScale(60) - 3, top + 2, top + grid->GetRowHeight(1) - 2);
    EXPECT_NEAR(box, UiScale(13), 2) << dpi;
    grid.reset();
    host.DestroyWindow();
  }
  UiSetDisplayDpi(96);
}

}  // namespace
