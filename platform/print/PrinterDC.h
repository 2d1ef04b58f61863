// Printing: the device context of one print run. Its document, page and drawing calls go through
// one seam, CPrintSurface, to either backend: a printer of the system's print service or the PDF
// file printer (Qt print support), or a recording surface that keeps every call as a line of text
// (RecordingSurface.h), so that a test holds a page against its expected calls without pixels.
//
// Porting notes:
// - Printers: the names of EnumPrinterNames (platform/ui/CommonDialogs.h), the print service's
//   printers and then PDF_PRINTER_NAME; GetDefaultPrinterName is the print service's default, or
//   the PDF file printer when there is none. CreatePrinterDC takes the printer's own default
//   settings (paper, resolution, tray) and sets the orientation only.
// - Page metrics are those GetDeviceCaps gives on the original platform: HORZSIZE and VERTSIZE the
//   printable area in whole millimetres (truncated), HORZRES and VERTRES in device pixels,
//   LOGPIXELSX/Y the dots per inch, TECHNOLOGY DT_RASPRINTER. Coordinates start at the printable
//   area's top-left corner; what lies beyond it is cut off.
// - The PDF file printer: 300 dots per inch and no margins (its printable area is the whole
//   sheet); paper A4, Letter where the locale measures in US units, or what SetPdfPrinterPaper
//   gives. It writes the file named at CreatePrinterDC (else GetPdfPrinterFile's) through a
//   temporary file beside it that EndDoc puts in place (CSafeReplace): a failed write, an aborted
//   document or a document without a page leaves the old file as it was and no partial one.
// - Results: StartDoc returns a positive job number, StartPage, EndPage and EndDoc a positive
//   value; 0 or less is a failure that GetLastError names (ERROR_DISK_FULL, ERROR_WRITE_FAULT,
//   ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND for the PDF file; ERROR_GEN_FAILURE when the print
//   service refuses). After a failure the document is aborted and every later call fails.
//   Drawing calls return nothing: outside an open page they draw nothing.
// - Text is 8-bit in the process code page. DrawText knows DT_LEFT, DT_CENTER, DT_RIGHT,
//   DT_WORDBREAK (wrapped at word boundaries from the rectangle's top; DT_VCENTER then has no
//   effect, as on the original), DT_SINGLELINE with DT_VCENTER or DT_BOTTOM, DT_NOPREFIX and
//   DT_NOCLIP; the text is clipped to the rectangle and its background filled with the
//   background colour. Fonts are LOGFONTs whose heights are printer pixels (CreatePointFont
//   makes them from points); faces are mapped as the window layer maps them.
// - FrameRect draws a frame one device pixel wide inside the rectangle; pens are solid, their
//   lines with round ends.
// - Tracing: VRLM_TRACE=print shows each document, page and failure.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/ErrorCodes.h"
#include "platform/base/Types.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"

// The seam: what a device context asks of its backend. Coordinates are device pixels.
class CPrintSurface {
 public:
  virtual ~CPrintSurface() = default;
  virtual int GetDeviceCaps(int index) const = 0;
  // ERROR_SUCCESS or the failure.
  virtual LONG StartDoc(const std::string& name) = 0;
  virtual LONG StartPage() = 0;
  virtual LONG EndPage() = 0;
  virtual LONG EndDoc() = 0;
  virtual void AbortDoc() = 0;
  virtual void SelectFont(const LOGFONT& font) = 0;
  virtual void SelectPen(int style, int width, COLORREF color) = 0;
  virtual void SetBkColor(COLORREF color) = 0;
  virtual void FrameRect(const RECT& rect, COLORREF color) = 0;
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void DrawText(const std::string& text, const RECT& rect, UINT format) = 0;
};

class CPrinterDC {
 public:
  CPrinterDC();
  ~CPrinterDC();
  CPrinterDC(const CPrinterDC&) = delete;
  CPrinterDC& operator=(const CPrinterDC&) = delete;

  // A DC for a printer of EnumPrinterNames ("" the default one). outputFile names the file of the
  // PDF file printer (empty: GetPdfPrinterFile's); other printers ignore it. FALSE when the
  // printer is unknown or, for the PDF file printer, no file is named (GetLastError tells).
  BOOL CreatePrinterDC(const std::string& printerName, BOOL landscape, const std::string& outputFile = "");
  // Any other backend (a recording surface); the DC owns it.
  void Attach(std::unique_ptr<CPrintSurface> surface);
  // Aborts an unfinished document and lets the backend go.
  void DeleteDC();
  bool IsAttached() const { return m_surface != nullptr; }
  CPrintSurface* GetSurface() const { return m_surface.get(); }

  int GetDeviceCaps(int index) const;

  int StartDoc(const char* docName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  LONG GetLastError() const { return m_lastError; }

  // A font of logFont's face and style, pointTenths tenths of a point high on this printer.
  BOOL CreatePointFont(CFont& font, const LOGFONT& logFont, int pointTenths) const;
  // Each returns the object selected before (the DC's own default first: 1-pixel black pen,
  // the printer's 10-point Arial).
  CFont* SelectObject(CFont* font);
  CPen* SelectObject(CPen* pen);
  COLORREF SetBkColor(COLORREF color);
  void FrameRect(const RECT* rect, CBrush* brush);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  int DrawText(const std::string& text, RECT* rect, UINT format);

 private:
  int Fail(LONG error);
  void ApplyDefaults();

  std::unique_ptr<CPrintSurface> m_surface;
  CPen m_defaultPen;
  CFont m_defaultFont;
  CPen* m_pen = nullptr;
  CFont* m_font = nullptr;
  COLORREF m_bkColor = RGB(255, 255, 255);
  CPoint m_pos;
  bool m_docStarted = false;
  bool m_pageOpen = false;
  bool m_failed = false;
  LONG m_lastError = ERROR_SUCCESS;
  int m_jobs = 0;
};

// The PDF file printer's paper in millimetres, portrait (both 0: back to the locale's A4 or
// Letter). Taken by the DCs created after the call.
void SetPdfPrinterPaper(int widthMm, int heightMm);
// Test seam of the PDF file printer: called before each write of a document's file with its
// running number (1, 2, ... within the document); a nonzero return fails that write with that
// code, as a full disk would. An empty function removes the seam.
void SetPdfWriteFaultHook(std::function<LONG(int)> hook);
