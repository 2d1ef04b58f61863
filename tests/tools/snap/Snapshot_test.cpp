// The snap tool's pictures: a dialog template at its pixel size with its controls drawn, and a
// registered screen.
#include "tools/snap/Snapshot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "tests/platform/ui/UiTestMain.h"
#include "tests/support/TempFolder.h"
#include "tools/snap/SnapRegistry.h"

namespace {

// Draws pictures into PNG files in a temporary folder and reads them back with QImage to check
// their size and some of their pixels. BuildSample fills the host window it is given, and its
// registration as "sample" is what lets SnapScreen reach it by name. Each test calls EnsureUi
// before it draws, and the failing requests must return false with an error that names what was
// asked for.
CWnd* BuildSample(CWnd* host) {
  auto* label = new CStatic;  // owned by the host: destroyed with it
  label->m_ownedByParent = true;
  if (!label->Create("Sample", WS_CHILD | WS_VISIBLE, RECT{10, 10, 200, 40}, host)) return nullptr;
  host->MoveWindow(0, 0, 220, 60);
  return host;
}
VRLM_SNAP_SCREEN("sample", &BuildSample);

TEST(Snapshot, SettingsViewTemplateIsDrawnAtItsPixelSize) {
  EnsureUi();
  const TempFolder temp("vrlm-snap-test");
  std::string path = temp.File("snap-141-test.png");
  std::string error;
  ASSERT_TRUE(SnapDialogTemplate(141, path, &error)) << error;
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  SIZE base = GetDialogBaseUnits("Arial", 9);
  // The expected size is worked out from the measured base units of the font, so it follows the
  // font found on the machine instead of fixed pixel numbers.
  RECT px = DialogUnitsToPixels(RECT{0, 0, 264, 143}, base);
  EXPECT_EQ(image.width(), px.right);
  EXPECT_EQ(image.height(), px.bottom);
  // The OK button's face differs from the dialog's background below the buttons.
  RECT ok = DialogUnitsToPixels(RECT{7, 2, 63, 16}, base);
  QColor background = image.pixelColor(px.right / 2, px.bottom - 5);
  int differing = 0;
  for (int x = ok.left + 2; x < ok.right - 2; ++x) {
    // A column counts once when either its top row or its middle row differs, so a face drawn in
    // the background's colour still counts through its edge.
    if (image.pixelColor(x, ok.top + 1) != background || image.pixelColor(x, (ok.top + ok.bottom) / 2) != background) ++differing;
  }
  EXPECT_GT(differing, (ok.right - ok.left) / 2);
}

TEST(Snapshot, RegisteredScreensAndMissingOnesAreReported) {
  EnsureUi();
  const TempFolder temp("vrlm-snap-test");
  std::string path = temp.File("snap-sample-test.png");
  std::string error;
  ASSERT_TRUE(SnapScreen("sample", path, &error)) << error;
  QImage image(QString::fromStdString(path));
  EXPECT_EQ(image.width(), 220);
  EXPECT_EQ(image.height(), 60);
  EXPECT_FALSE(SnapScreen("no-such-screen", path, &error));
  EXPECT_NE(error.find("no-such-screen"), std::string::npos);
  EXPECT_FALSE(SnapDialogTemplate(4242, path, &error));
  EXPECT_NE(error.find("4242"), std::string::npos);
}

}  // namespace
