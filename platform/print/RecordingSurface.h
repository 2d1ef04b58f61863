// A printer DC backend that draws nothing and records every call as one line of text, in order,
// so that a test holds what a page drew against the calls it expects:
//   "StartDoc <name>", "StartPage", "EndPage", "EndDoc", "AbortDoc",
//   "Font <face> <height> <weight>", "Pen <style> <width> <colour>", "BkColor <colour>",
//   "FrameRect <left>,<top>,<right>,<bottom> <colour>", "MoveTo <x>,<y>", "LineTo <x>,<y>",
//   "DrawText <format> <left>,<top>,<right>,<bottom> <text>"
// Colours are the COLORREF in six hexadecimal digits, the format in three.
//
//   auto surface = std::make_unique<CRecordingSurface>(CRecordingSurface::SMetrics{});
//   CRecordingSurface* record = surface.get();
//   dc.Attach(std::move(surface));
#pragma once

#include <string>
#include <vector>

#include "platform/print/PrinterDC.h"

class CRecordingSurface : public CPrintSurface {
 public:
  // The page as GetDeviceCaps reports it (an A4 sheet in landscape at 300 dpi by default).
  struct SMetrics {
    int horzSizeMm = 297;
    int vertSizeMm = 210;
    int horzRes = 3508;
    int vertRes = 2480;
    int dpi = 300;
  };
  // The document calls that fail, each at its nth call (0: never), with the error given.
  struct SFaults {
    int startDoc = 0;
    int startPage = 0;
    int endPage = 0;
    int endDoc = 0;
    LONG error = ERROR_GEN_FAILURE;
  };

  explicit CRecordingSurface(const SMetrics& metrics) : m_metrics(metrics) {}
  void SetFaults(const SFaults& faults) { m_faults = faults; }

  const std::vector<std::string>& Calls() const { return m_calls; }
  void Clear() { m_calls.clear(); }

  int GetDeviceCaps(int index) const override;
  LONG StartDoc(const std::string& name) override;
  LONG StartPage() override;
  LONG EndPage() override;
  LONG EndDoc() override;
  void AbortDoc() override;
  void SelectFont(const LOGFONT& font) override;
  void SelectPen(int style, int width, COLORREF color) override;
  void SetBkColor(COLORREF color) override;
  void FrameRect(const RECT& rect, COLORREF color) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void DrawText(const std::string& text, const RECT& rect, UINT format) override;

 private:
  LONG Count(const char* call, int& calls, int failAt);

  SMetrics m_metrics;
  SFaults m_faults;
  std::vector<std::string> m_calls;
  int m_startDocs = 0;
  int m_startPages = 0;
  int m_endPages = 0;
  int m_endDocs = 0;
};
