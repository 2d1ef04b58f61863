// The one display scale of the window layer: what the desktop reports becomes one dpi, and
// dialog units, display fonts and the style's markers all follow it; the tab control frames
// its page area, with or without tabs.
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/ui/Controls.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/UiPlatform.h"
#include "tests/platform/ui/UiTestMain.h"

namespace {

class Scale : public testing::Test {
 protected:
  void SetUp() override { EnsureUi(); }
  void TearDown() override { UiSetDisplayDpi(96); }
};

TEST_F(Scale, WhatTheDesktopReportsMakesOneDpi) {
  struct Case {
    double logicalDpi;
    double ratio;
    int dpi;
  };
  const Case cases[] = {
      {96, 1, 96},   {96, 1.5, 144}, {144, 1, 144}, {120, 1.25, 150}, {96, 2, 192},
      {0, 1, 96},    {96, 0, 96},    {NAN, 1, 96},  {96, NAN, 96},    {1000, 2, 480},
      {20, 1, 48},
  };
  for (const Case& c : cases) EXPECT_EQ(UiDpiFromDesktop(c.logicalDpi, c.ratio), c.dpi) << c.logicalDpi << " x " << c.ratio;
  EXPECT_EQ(UiScaleAt(100, 96), 100);
  EXPECT_EQ(UiScaleAt(100, 144), 150);
  EXPECT_EQ(UiScaleAt(13, 48), 7);
  EXPECT_EQ(UiScaleAt(-12, 144), -18);
}

// At every dpi: a display font of 12 pixels (the console's text font) grows with the layout,
// a template's dialog units grow as its font does, and the check and radio markers with them.
TEST_F(Scale, FontsDialogUnitsAndMarkersGrowTogether) {
  QStyle* style = QApplication::style();
  const int marker96 = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth);
  const int check96 = style->pixelMetric(QStyle::PM_IndicatorWidth);
  const SIZE base96 = GetDialogBaseUnits("Arial", 9, FW_NORMAL, FALSE, 96);
  for (int dpi : {48, 120, 144, 192}) {
    UiSetDisplayDpi(dpi);
    const double f = dpi / 96.0;
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    EXPECT_EQ(font.ToQFont().pixelSize(), UiScaleAt(12, dpi)) << dpi;
    CFont point;
    point.CreatePointFont(90, "Arial");
    EXPECT_EQ(point.ToQFont().pixelSize(), UiScaleAt(12, dpi)) << dpi;

    const SIZE base = GetDialogBaseUnits("Arial", 9);
    EXPECT_NEAR(base.cx, base96.cx * f, 1.0 + f) << dpi;
    EXPECT_NEAR(base.cy, base96.cy * f, 1.0 + f) << dpi;

    EXPECT_NEAR(style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth), marker96 * f, 1.0) << dpi;
    EXPECT_NEAR(style->pixelMetric(QStyle::PM_IndicatorWidth), check96 * f, 1.0) << dpi;
  }
}

// One font object follows the display's dpi and every change of its description.
TEST_F(Scale, AFontFollowsTheDisplayAndItsDescription) {
  LOGFONT lf{};
  lf.lfHeight = -12;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  for (int dpi : {96, 144, 96}) {
    UiSetDisplayDpi(dpi);
    EXPECT_EQ(font.ToQFont().pixelSize(), UiScaleAt(12, dpi)) << dpi;
    EXPECT_EQ(font.ToQFont(96).pixelSize(), 12) << "a printer's font at " << dpi;
  }
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  EXPECT_EQ(font.ToQFont().pixelSize(), 20);
  EXPECT_TRUE(font.ToQFont().bold());
  font.m_logFont.lfItalic = 1;
  EXPECT_TRUE(font.ToQFont().italic());
}

// The frame of the page area is drawn below the strip, with no tab added as with tabs.
TEST_F(Scale, TheTabControlFramesItsPageArea) {
  for (int tabs : {0, 2}) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, "Static", "host", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 290, 190}, &host, 100));
    for (int i = 0; i < tabs; ++i) tab.InsertItem(i, i ? "Modem" : "RS-232C");
    host.ShowWindow(SW_SHOW);
    QApplication::processEvents();
    RECT area{0, 0, 280, 180};
    tab.AdjustRect(FALSE, &area);
    ASSERT_GT(area.top, 10) << "the strip keeps its height with no tabs";
    const QImage image = host.GetWidget()->grab().toImage();
    const QColor background = image.pixelColor(5, 100);
    // The left edge of the frame and its bottom edge, away from the corners.
    int left = 0, bottom = 0;
    for (int y = 10 + area.top + 5; y < 10 + area.bottom - 5; ++y) {
      if (image.pixelColor(10, y) != background || image.pixelColor(11, y) != background) ++left;
    }
    for (int x = 20; x < 280; ++x) {
      if (image.pixelColor(x, 189) != background || image.pixelColor(x, 188) != background) ++bottom;
    }
    EXPECT_GT(left, (area.bottom - area.top) / 2) << tabs << " tabs";
    EXPECT_GT(bottom, 200) << tabs << " tabs";
    tab.DestroyWindow();
    host.DestroyWindow();
  }
}

// Without a window system the layer says so instead of letting Qt end the process; the probe
// runs before any application object exists (each test runs in a process of its own).
TEST(WindowSystem, AMissingPlatformIsReportedNotFatal) {
  if (qApp) GTEST_SKIP() << "an application object exists already in this process";
  const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", "no-such-platform");
  std::string why;
  EXPECT_FALSE(UiWindowSystemAvailable(&why));
  EXPECT_NE(why.find("no-such-platform"), std::string::npos) << why;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  EXPECT_TRUE(UiWindowSystemAvailable(&why));
  qputenv("QT_QPA_PLATFORM", saved);
}

}  // namespace
