// The print run's device context: the document's state and the selected objects, every call
// handed to the backend.
#include "platform/print/PrinterDC.h"

#include <cstdio>
#include <utility>

#include "platform/base/Trace.h"
#include "platform/print/QtPrintSurface.h"

// Tracks the document, page and drawing state of one print run and passes calls on to the attached
// CPrintSurface. The order is StartDoc, then StartPage and EndPage for each page, then EndDoc. An
// error in a page call goes through Fail, which aborts the document; the failed flag then makes
// page and end calls return 0 until StartDoc or Attach clears it. Font, pen and background colour
// are remembered even with no page open, and StartPage hands them to the backend. Selected fonts
// and pens are held by pointer, so they must outlive their selection.
CPrinterDC::CPrinterDC() {
  m_defaultPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_pen = &m_defaultPen;
}

CPrinterDC::~CPrinterDC() { DeleteDC(); }

BOOL CPrinterDC::CreatePrinterDC(const std::string& printerName, BOOL landscape, const std::string& outputFile) {
  // The old surface goes first, so a failed call leaves the DC detached, not on its former
  // printer.
  DeleteDC();
  LONG error = ERROR_SUCCESS;
  std::unique_ptr<CPrintSurface> surface = MakeQtPrintSurface(printerName, landscape != FALSE, outputFile, error);
  if (!surface) {
    m_lastError = error;
    VRLM_TRACE("print", "no printer DC for \"%s\": error %ld", printerName.c_str(), static_cast<long>(error));
    return FALSE;
  }
  Attach(std::move(surface));
  return TRUE;
}

void CPrinterDC::Attach(std::unique_ptr<CPrintSurface> surface) {
  DeleteDC();
  m_surface = std::move(surface);
  m_lastError = ERROR_SUCCESS;
  m_failed = false;
  // The font a new printer DC holds: 10 points of the dialog face.
  LOGFONT lf{};
  // The surface must be in place by now, because CreatePointFont reads its LOGPIXELSY.
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "Arial");
  lf.lfWeight = FW_NORMAL;
  CreatePointFont(m_defaultFont, lf, 100);
  m_font = &m_defaultFont;
  m_pen = &m_defaultPen;
  m_bkColor = RGB(255, 255, 255);
  m_pos = CPoint();
}

// Leaves m_lastError alone, so the cause of a failure can still be read after the surface is gone.
void CPrinterDC::DeleteDC() {
  if (m_surface && m_docStarted) AbortDoc();
  m_surface.reset();
  m_docStarted = false;
  m_pageOpen = false;
}

int CPrinterDC::GetDeviceCaps(int index) const { return m_surface ? m_surface->GetDeviceCaps(index) : 0; }

int CPrinterDC::Fail(LONG error) {
  m_lastError = error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE;
  VRLM_TRACE("print", "document failed: error %ld", static_cast<long>(m_lastError));
  if (m_surface && m_docStarted) m_surface->AbortDoc();
  m_docStarted = false;
  m_pageOpen = false;
  m_failed = true;
  return 0;
}

void CPrinterDC::ApplyDefaults() {
  m_surface->SelectFont(m_font->m_logFont);
  m_surface->SelectPen(m_pen->m_style, m_pen->m_width, m_pen->m_color);
  m_surface->SetBkColor(m_bkColor);
}

int CPrinterDC::StartDoc(const char* docName) {
  // A second StartDoc during a running document does more than refuse: Fail aborts that document
  // too.
  if (!m_surface || m_docStarted) return Fail(ERROR_INVALID_HANDLE);
  m_failed = false;
  const std::string name = docName ? docName : "";
  VRLM_TRACE("print", "document \"%s\"", name.c_str());
  const LONG result = m_surface->StartDoc(name);
  if (result != ERROR_SUCCESS) {
    m_lastError = result;
    m_failed = true;
    VRLM_TRACE("print", "document not started: error %ld", static_cast<long>(result));
    return 0;
  }
  m_docStarted = true;
  m_lastError = ERROR_SUCCESS;
  return ++m_jobs;
}

int CPrinterDC::StartPage() {
  // After a failure this returns 0 without calling Fail again, so m_lastError keeps the first
  // cause. A call out of order ends the document with ERROR_INVALID_HANDLE.
  if (m_failed || !m_docStarted || m_pageOpen) return m_failed ? 0 : Fail(ERROR_INVALID_HANDLE);
  const LONG result = m_surface->StartPage();
  if (result != ERROR_SUCCESS) return Fail(result);
  m_pageOpen = true;
  // Must follow the surface's StartPage: the Qt backend ignores a font or pen while its painter is
  // inactive.
  ApplyDefaults();
  return 1;
}

int CPrinterDC::EndPage() {
  if (m_failed || !m_pageOpen) return m_failed ? 0 : Fail(ERROR_INVALID_HANDLE);
  m_pageOpen = false;
  const LONG result = m_surface->EndPage();
  return result == ERROR_SUCCESS ? 1 : Fail(result);
}

int CPrinterDC::EndDoc() {
  if (m_failed || !m_docStarted) return m_failed ? 0 : Fail(ERROR_INVALID_HANDLE);
  // If EndPage fails here, Fail has already aborted the document and stored the error.
  if (m_pageOpen && EndPage() <= 0) return 0;
  const LONG result = m_surface->EndDoc();
  // Cleared before the result is checked, so no AbortDoc follows the surface's EndDoc.
  m_docStarted = false;
  if (result != ERROR_SUCCESS) {
    m_lastError = result;
    m_failed = true;
    VRLM_TRACE("print", "document not finished: error %ld", static_cast<long>(result));
    return 0;
  }
  VRLM_TRACE("print", "document finished");
  return 1;
}

int CPrinterDC::AbortDoc() {
  if (!m_surface || !m_docStarted) return 0;
  m_surface->AbortDoc();
  m_docStarted = false;
  m_pageOpen = false;
  return 1;
}

BOOL CPrinterDC::CreatePointFont(CFont& font, const LOGFONT& logFont, int pointTenths) const {
  int dpi = GetDeviceCaps(LOGPIXELSY);
  if (dpi <= 0) dpi = 96;
  LOGFONT lf = logFont;
  // Rounds tenths of a point to the nearest pixel: 95 at 600 dpi gives (57000 + 360) / 720 = 79.
  // The negative height asks for character height, not cell height.
  lf.lfHeight = -static_cast<LONG>((static_cast<long long>(pointTenths < 0 ? -pointTenths : pointTenths) * dpi + 360) / 720);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return font.CreateFontIndirect(&lf);
}

CFont* CPrinterDC::SelectObject(CFont* font) {
  CFont* old = m_font;
  if (font != nullptr) {
    m_font = font;
    if (m_pageOpen) m_surface->SelectFont(font->m_logFont);
  }
  return old;
}

CPen* CPrinterDC::SelectObject(CPen* pen) {
  CPen* old = m_pen;
  if (pen != nullptr) {
    m_pen = pen;
    if (m_pageOpen) m_surface->SelectPen(pen->m_style, pen->m_width, pen->m_color);
  }
  return old;
}

COLORREF CPrinterDC::SetBkColor(COLORREF color) {
  const COLORREF old = m_bkColor;
  m_bkColor = color;
  if (m_pageOpen) m_surface->SetBkColor(color);
  return old;
}

void CPrinterDC::FrameRect(const RECT* rect, CBrush* brush) {
  // An open page implies a surface, as DeleteDC clears both; the drawing calls therefore test
  // m_pageOpen alone.
  if (!m_pageOpen || rect == nullptr || brush == nullptr || brush->m_null) return;
  m_surface->FrameRect(*rect, brush->m_color);
}

CPoint CPrinterDC::MoveTo(int x, int y) {
  const CPoint old = m_pos;
  m_pos = CPoint(x, y);
  if (m_pageOpen) m_surface->MoveTo(x, y);
  return old;
}

BOOL CPrinterDC::LineTo(int x, int y) {
  m_pos = CPoint(x, y);
  if (!m_pageOpen) return FALSE;
  m_surface->LineTo(x, y);
  return TRUE;
}

int CPrinterDC::DrawText(const std::string& text, RECT* rect, UINT format) {
  // The result tells only whether the text was passed on; it is not the text height.
  if (!m_pageOpen || rect == nullptr) return 0;
  m_surface->DrawText(text, *rect, format);
  return 1;
}
