// The printer DC on both backends: the recording surface keeps what was drawn in order and fails
// the document calls it is told to; the PDF file printer gives the page metrics of its paper,
// writes its file only when the document ends, and leaves no file and no partial one when a
// write fails (the Nth write, N = 1, 2, ... until the document goes through).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/print/PrinterDC.h"
#include "platform/print/RecordingSurface.h"
#include "support/TempFolder.h"
#include "tests/platform/ui/UiTestMain.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, so
// a missing file shows up as a failed comparison and not as an error of its own.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages of a PDF file as its page objects count them.
int PdfPages(const std::string& pdf) {
  int pages = 0;
  // The search text is 11 characters long and also matches the page tree's "/Type /Pages", so the
  // character at offset 11 decides: an 's' there is not counted. The size check covers a match at
  // the very end of the data.
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    if (at + 11 >= pdf.size() || pdf[at + 11] != 's') ++pages;
  }
  return pages;
}

// The paper and the write hook are set through free functions and not on a dc, so SetUp and
// TearDown bring them back to a known state around each test. temp_ must stay declared before
// dir_, which is initialised from it.
class PrinterDC : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureUi();
    SetPdfPrinterPaper(210, 297);
  }
  void TearDown() override {
    // The hook of the full-disk test refers to a local variable of that test, so it must be gone
    // before a later document is written.
    SetPdfWriteFaultHook({});
    SetPdfPrinterPaper(0, 0);
  }
  // The directory order is unspecified, so comparing the result with a list is reliable for a
  // single name, as the tests do.
  std::vector<std::string> Folder() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  // A document of `pages` pages with a frame, a line and a text each; false at the first call
  // that fails.
  static bool Print(CPrinterDC& dc, int pages) {
    // Returns at the first failure without calling AbortDoc or EndDoc: cleaning up after a failed
    // call is left to the dc, which is what the fault tests check.
    if (dc.StartDoc("Test") <= 0) return false;
    CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
    CBrush brush(RGB(0, 0, 0));
    for (int i = 0; i < pages; ++i) {
      if (dc.StartPage() <= 0) return false;
      dc.SelectObject(&pen);
      RECT box{200, 200, 1200, 400};
      dc.FrameRect(&box, &brush);
      dc.MoveTo(200, 500);
      dc.LineTo(1200, 500);
      dc.DrawText("Page " + std::to_string(i + 1), &box, 0x815);
      if (dc.EndPage() <= 0) return false;
    }
    return dc.EndDoc() > 0;
  }
  TempFolder temp_{"vrlm-printdc"};
  std::string dir_ = temp_.String();
};

}  // namespace

TEST_F(PrinterDC, TheRecordingSurfaceKeepsEveryCallOfAPageInOrder) {
  CPrinterDC dc;
  auto surface = std::make_unique<CRecordingSurface>(CRecordingSurface::SMetrics{});
  // Attach takes over the surface, so this pointer is the way left to read the recorded calls. It
  // is good for as long as dc holds the surface.
  CRecordingSurface* record = surface.get();
  dc.Attach(std::move(surface));
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 297);
  // The default metrics are a landscape A4 sheet at 300 dpi: 210 mm * 300 / 25.4 = 2480 pixels
  // high.
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 2480);
  CFont font;
  LOGFONT lf{};
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "Arial");
  lf.lfWeight = 400;
  ASSERT_TRUE(dc.CreatePointFont(font, lf, 80));
  // The size is given in tenths of a point: 80 is 8 points, and 8 * 300 / 72 = 33.3, cut to 33.
  // The minus sign is the LOGFONT way of asking for a character height instead of a cell height.
  EXPECT_EQ(font.m_logFont.lfHeight, -33) << "8 points at 300 dpi";
  dc.SelectObject(&font);
  RECT box{10, 20, 30, 40};
  CBrush brush(RGB(0, 0, 0));
  dc.FrameRect(&box, &brush);  // no page open: nothing drawn
  ASSERT_GT(dc.StartDoc("VRLM Syngle"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  CPen pen(PS_SOLID, 5, RGB(0, 0, 0));
  // The pen selected before is kept and put back before EndPage, which accounts for the second
  // "Pen 0 1 000000" in the record.
  CPen* old = dc.SelectObject(&pen);
  dc.FrameRect(&box, &brush);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.MoveTo(1, 2);
  dc.LineTo(3, 4);
  dc.DrawText("A text", &box, 0x816);
  dc.SelectObject(old);
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  // The font was selected before the document began, yet it is recorded after StartPage together
  // with the default pen and background: a new page is sent the current drawing state first. The
  // FrameRect made before StartDoc is missing, and the flags of DrawText are printed in hex.
  EXPECT_EQ(record->Calls(), (std::vector<std::string>{
                                 "StartDoc VRLM Syngle", "StartPage", "Font Arial -33 400", "Pen 0 1 000000",
                                 "BkColor FFFFFF", "Pen 0 5 000000", "FrameRect 10,20,30,40 000000", "BkColor FFFFFF",
                                 "MoveTo 1,2", "LineTo 3,4", "DrawText 816 10,20,30,40 A text", "Pen 0 1 000000",
                                 "EndPage", "EndDoc"}));
}

TEST_F(PrinterDC, AFailedDocumentCallAbortsTheDocumentAndEveryLaterCallFails) {
  // A failed StartDoc or EndDoc stays the last call on record, while the two faults in between are
  // followed by AbortDoc. The error given in the faults must come back from GetLastError.
  struct Case {
    CRecordingSurface::SFaults faults;
    const char* lastCall;
  };
  const Case cases[] = {
      {{1, 0, 0, 0, ERROR_GEN_FAILURE}, "StartDoc Test"},
      {{0, 2, 0, 0, ERROR_GEN_FAILURE}, "AbortDoc"},
      {{0, 0, 1, 0, ERROR_DISK_FULL}, "AbortDoc"},
      {{0, 0, 0, 1, ERROR_WRITE_FAULT}, "EndDoc"},
  };
  for (const Case& c : cases) {
    CPrinterDC dc;
    auto surface = std::make_unique<CRecordingSurface>(CRecordingSurface::SMetrics{});
    surface->SetFaults(c.faults);
    CRecordingSurface* record = surface.get();
    dc.Attach(std::move(surface));
    // Three pages are enough to reach the fault that is set for a second call.
    EXPECT_FALSE(Print(dc, 3)) << c.lastCall;
    EXPECT_EQ(dc.GetLastError(), c.faults.error) << c.lastCall;
    EXPECT_EQ(record->Calls().back(), c.lastCall);
    // The count is taken after the failure, so the two calls below must fail inside the dc without
    // adding to it.
    const std::size_t calls = record->Calls().size();
    EXPECT_LE(dc.StartPage(), 0);
    EXPECT_LE(dc.EndDoc(), 0);
    EXPECT_EQ(record->Calls().size(), calls) << "nothing reaches the backend after the failure";
  }
}

TEST_F(PrinterDC, ThePdfFilePrinterHasTheMetricsOfItsPaperWithTheWholeSheetPrintable) {
  struct Case {
    int widthMm, heightMm;
    BOOL landscape;
    // Landscape swaps the sides, and fractions are dropped: Letter, asked for as 216 x 279, has
    // the exact sides 279.4 and 215.9 and reports 279 and 215.
    int horzSize, vertSize;       // whole millimetres, truncated
    double horzMm, vertMm;        // the paper's own
  };
  const Case cases[] = {
      {210, 297, TRUE, 297, 210, 297.0, 210.0},   // A4
      {216, 279, TRUE, 279, 215, 279.4, 215.9},   // Letter
      {182, 257, TRUE, 257, 182, 257.0, 182.0},   // B5
      {210, 297, FALSE, 210, 297, 210.0, 297.0},
  };
  for (const Case& c : cases) {
    // The paper is set before the dc is created, so each round reads the metrics of its own sheet.
    SetPdfPrinterPaper(c.widthMm, c.heightMm);
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, c.landscape, dir_ + "/out.pdf"));
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), c.horzSize) << c.widthMm;
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), c.vertSize) << c.widthMm;
    // The whole sheet in pixels, as the print engine rounds it.
    EXPECT_NEAR(dc.GetDeviceCaps(HORZRES), c.horzMm * 300 / 25.4, 4) << c.widthMm;
    // For landscape A4 this is 210 * 300 / 25.4 = 2480.3; the tolerance of 4 pixels leaves room
    // for rounding.
    EXPECT_NEAR(dc.GetDeviceCaps(VERTRES), c.vertMm * 300 / 25.4, 4) << c.widthMm;
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 0);
  }
}

TEST_F(PrinterDC, ThePdfFileIsPutInPlaceWhenTheDocumentEndsAndAPagelessOneWritesNothing) {
  const std::string target = dir_ + "/out.pdf";
  CPrinterDC dc;
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE, target));
  ASSERT_GT(dc.StartDoc("Two pages"), 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(dc.StartPage(), 0);
    RECT box{100, 100, 900, 300};
    dc.DrawText("Page", &box, 0x814);
    ASSERT_GT(dc.EndPage(), 0);
  }
  EXPECT_FALSE(fs::exists(target)) << "not before the document ends";
  ASSERT_GT(dc.EndDoc(), 0);
  const std::string pdf = ReadFile(target);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(PdfPages(pdf), 2);
  // Nothing but the target is in the folder, so no working file was left beside it.
  EXPECT_EQ(Folder(), (std::vector<std::string>{"out.pdf"}));

  // A document without a page keeps the file there as it was.
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE, target));
  ASSERT_GT(dc.StartDoc("Empty"), 0);
  // Ending a document without pages still counts as success, although the file is left alone.
  ASSERT_GT(dc.EndDoc(), 0);
  EXPECT_EQ(ReadFile(target), pdf);
  EXPECT_EQ(Folder(), (std::vector<std::string>{"out.pdf"}));
}

TEST_F(PrinterDC, AFullDiskLeavesNoPdfFileAndNoPartOfOne) {
  const std::string target = dir_ + "/out.pdf";
  // An earlier printout stands at the target, so the test can tell "left untouched" from "removed"
  // or "half replaced".
  std::ofstream(target) << "the printout before";
  int faults = 0;
  // Round n makes the nth write fail. If the document took 5 writes, rounds 1 to 5 would fail and
  // round 6 would print, since the hook then no longer fires; that round ends the loop. The limit
  // of 100 stops a document that keeps failing.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "the document never went through";
    bool fired = false;
    SetPdfWriteFaultHook([n, &fired](int write) -> LONG {
      // ERROR_SUCCESS lets the write go ahead; another code makes it fail with that error, which
      // the dc must then report.
      if (write != n) return ERROR_SUCCESS;
      fired = true;
      return ERROR_DISK_FULL;
    });
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE, target));
    const bool printed = Print(dc, 12);
    if (!fired) {
      EXPECT_TRUE(printed);
      EXPECT_EQ(PdfPages(ReadFile(target)), 12);
      break;
    }
    ++faults;
    EXPECT_FALSE(printed) << "write " << n;
    EXPECT_EQ(dc.GetLastError(), ERROR_DISK_FULL) << "write " << n;
    EXPECT_EQ(ReadFile(target), "the printout before") << "write " << n;
    EXPECT_EQ(Folder(), (std::vector<std::string>{"out.pdf"})) << "write " << n;
  }
  // Without this, a hook that is not called at all would let the first round print and the test
  // pass with nothing checked.
  EXPECT_GE(faults, 1);
}

TEST_F(PrinterDC, APrinterThatIsNotThereOrAPdfFileThatCannotBeMadeIsRefused) {
  CPrinterDC dc;
  EXPECT_FALSE(dc.CreatePrinterDC("No such printer", TRUE));
  EXPECT_EQ(dc.GetLastError(), ERROR_FILE_NOT_FOUND);
  SetPdfPrinterFile("");
  EXPECT_FALSE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE));
  EXPECT_EQ(dc.GetLastError(), ERROR_INVALID_PARAMETER);
  // A path in a missing folder is accepted here; the failure comes with StartDoc, and StartPage
  // fails after it.
  ASSERT_TRUE(dc.CreatePrinterDC(PDF_PRINTER_NAME, TRUE, dir_ + "/missing/out.pdf"));
  EXPECT_LE(dc.StartDoc("Nowhere"), 0);
  EXPECT_NE(dc.GetLastError(), ERROR_SUCCESS);
  EXPECT_LE(dc.StartPage(), 0);
}
