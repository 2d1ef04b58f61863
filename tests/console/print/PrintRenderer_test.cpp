// The page renderer: a fixture page with a cell of each kind (title, plain words, text references,
// a formatted text, check boxes with and without a tick, a placeholder, spans and a higher cell)
// drawn on the recording surface and held against the calls it must make; the same page printed
// to a PDF file (kept under snaps/print of the build for a look).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/core/ui/UiTestSupport.h"
#include "console/print/ClsPrintJob.h"
#include "console/print/PrintPageCache.h"
#include "platform/print/RecordingSurface.h"
#include "support/TempFolder.h"
#include "tests/console/core/FakeAppServices.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFixture =
    "<format>\n"
    "<page name=\"Fixture\">\n"
    "<table>\n"
    "  <tr><td width=\"400\" align=\"right\">Title</td></tr>\n"
    "</table>\n"
    "<table>\n"
    "  <tr><td width=\"40\" rowspan=\"2\">%chk_allways</td><td width=\"100\">two   words</td>"
    "<td width=\"80\" align=\"right\">R</td></tr>\n"
    "  <tr><td width=\"100\" height=\"1.0\">form(lng(10602),4)</td><td width=\"80\" align=\"center\">%chk_none</td></tr>\n"
    "  <tr><td width=\"40\" colspan=\"2\">lng(10603) (form(lng(10602),7)) end</td><td width=\"80\">%value</td></tr>\n"
    "</table>\n"
    "</page>\n"
    "</format>\n";

constexpr int kScreen = 103;

class PrintRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_test::StartUi();
    app_.GetTextTable().Load((ui_test::SourceDir() / "console/res/English/Language.ini").string());
    std::ofstream(dir_ + "/PrintFormat.xml") << kFixture;
    hooks_.programFolder = [this] { return dir_; };
    FreePrintPageCache();
    CClsPrintJob::BindPageBuilder(kScreen, [](CClsPrintJob& job, CPrinterDC& dc) {
      CClsPrintFormatReader reader = job.MakeReader();
      if (reader.LoadPage("Fixture") != 1 || reader.LoadPage("Missing") != 1) return;
      job.RenderPage(dc, "Fixture");
      job.RenderPage(dc, "Missing");
    });
  }
  void TearDown() override {
    CClsPrintJob::UnbindPageBuilders();
    FreePrintPageCache();
  }
  FakeAppServices app_;
  SPrintHooks hooks_;
  TempFolder temp_{"vrlm-render"};
  std::string dir_ = temp_.String();
};

}  // namespace

TEST_F(PrintRenderer, DrawsEveryCellKindOfAPageAsItsCallsSay) {
  // 270 x 190 mm: one pixel per quarter millimetre across, ten per millimetre down.
  CPrinterDC dc;
  auto surface = std::make_unique<CRecordingSurface>(CRecordingSurface::SMetrics{270, 190, 1080, 1900, 100});
  CRecordingSurface* record = surface.get();
  dc.Attach(std::move(surface));
  CClsPrintJob job(hooks_);
  job.m_nHorzSize = 270 * 4;
  job.m_nVertSize = 190;
  job.m_nHorzRes = 1080;
  job.m_nVertRes = 1900;
  ASSERT_EQ(job.PrintOneScreen(dc, kScreen), 1);
  const std::vector<std::string> expected = {
      "StartDoc VRLM Syngle", "StartPage", "Font Arial -11 400", "Pen 0 1 000000", "BkColor FFFFFF",
      "Pen 0 5 000000",
      // The title: the first cell of the first table is centred whatever its alignment.
      "FrameRect 60,100,460,150 000000", "BkColor FFFFFF", "DrawText 815 74,110,456,150 Title",
      // The second table 3 mm below the first, column by column: a box with a tick over two rows,
      // then the cell after its colspan with its text references.
      "FrameRect 60,180,100,280 000000", "BkColor FFFFFF", "MoveTo 73,225", "LineTo 93,225", "LineTo 93,245",
      "LineTo 73,245", "LineTo 73,225", "MoveTo 78,231", "LineTo 81,240", "LineTo 88,230",
      "FrameRect 60,280,100,330 000000", "BkColor FFFFFF", "DrawText 814 74,290,96,330 Jack (Page 7) end",
      "FrameRect 100,180,200,230 000000", "BkColor FFFFFF", "DrawText 814 114,190,196,230 two words",
      "FrameRect 100,230,200,330 000000", "BkColor FFFFFF", "DrawText 814 114,240,196,330 Page 4",
      "FrameRect 200,180,280,230 000000", "BkColor FFFFFF", "DrawText 816 214,190,276,230 R",
      // A box the resolver does not tick, and a placeholder printed as it stands.
      "FrameRect 200,230,280,280 000000", "BkColor FFFFFF", "MoveTo 233,250", "LineTo 253,250", "LineTo 253,270",
      "LineTo 233,270", "LineTo 233,250",
      "FrameRect 100,280,180,330 000000", "BkColor FFFFFF", "DrawText 814 114,290,176,330 %value",
      "Pen 0 1 000000", "EndPage",
      // The page the file does not hold makes no sheet.
      "EndDoc"};
  EXPECT_EQ(record->Calls(), expected);
  EXPECT_FALSE(job.HasFailed());
}

TEST_F(PrintRenderer, PrintsTheSamePageToAPdfFile) {
  const fs::path out = fs::path(std::getenv("VRLM_BINARY_DIR") ? std::getenv("VRLM_BINARY_DIR") : ".") / "snaps/print";
  fs::create_directories(out);
  const std::string file = (out / "fixture-page.pdf").string();
  fs::remove(file);
  SetPdfPrinterPaper(210, 297);
  CPrinterDC dc;
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE, file));
  CClsPrintJob job(hooks_);
  job.m_nHorzSize = dc.GetDeviceCaps(HORZSIZE) * 4;
  job.m_nVertSize = dc.GetDeviceCaps(VERTSIZE);
  job.m_nHorzRes = dc.GetDeviceCaps(HORZRES);
  job.m_nVertRes = dc.GetDeviceCaps(VERTRES);
  EXPECT_EQ(job.PrintOneScreen(dc, kScreen), 1);
  SetPdfPrinterPaper(0, 0);
  std::ifstream in(file, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Type /Page\n"), std::string::npos);
}
