// The recording backend of the printer DC.
#include "platform/print/RecordingSurface.h"

#include <cstdio>

namespace {

// The low 24 bits are printed as one number, so the digits run blue, green, red: pure red,
// 0x0000FF, comes out as "0000FF". The mask drops the top byte and holds the text to six digits.
std::string Colour(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
  return text;
}

std::string Box(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

// The page has no margins: physical and printable size are the same numbers, and one dpi serves
// both axes. An index not listed gives 0.
int CRecordingSurface::GetDeviceCaps(int index) const {
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return m_metrics.horzSizeMm;
    case VERTSIZE: return m_metrics.vertSizeMm;
    case HORZRES:
    case PHYSICALWIDTH: return m_metrics.horzRes;
    case VERTRES:
    case PHYSICALHEIGHT: return m_metrics.vertRes;
    case LOGPIXELSX:
    case LOGPIXELSY: return m_metrics.dpi;
    case BITSPIXEL: return 24;
    case NUMCOLORS: return -1;
    default: return 0;
  }
}

// The line is recorded before the fault is decided, so a failing call shows in the list too. With
// failAt 2 the first call succeeds, the second fails and the third succeeds again; 0 matches no
// call, as the counter is raised before the comparison. Clear empties the list but leaves the
// counters running.
LONG CRecordingSurface::Count(const char* call, int& calls, int failAt) {
  m_calls.emplace_back(call);
  return ++calls == failAt ? m_faults.error : ERROR_SUCCESS;
}

LONG CRecordingSurface::StartDoc(const std::string& name) {
  m_calls.push_back("StartDoc " + name);
  return ++m_startDocs == m_faults.startDoc ? m_faults.error : ERROR_SUCCESS;
}

LONG CRecordingSurface::StartPage() { return Count("StartPage", m_startPages, m_faults.startPage); }
LONG CRecordingSurface::EndPage() { return Count("EndPage", m_endPages, m_faults.endPage); }
LONG CRecordingSurface::EndDoc() { return Count("EndDoc", m_endDocs, m_faults.endDoc); }
void CRecordingSurface::AbortDoc() { m_calls.emplace_back("AbortDoc"); }

void CRecordingSurface::SelectFont(const LOGFONT& font) {
  m_calls.push_back("Font " + std::string(font.lfFaceName) + " " + std::to_string(font.lfHeight) + " " +
                    std::to_string(font.lfWeight));
}

void CRecordingSurface::SelectPen(int style, int width, COLORREF color) {
  m_calls.push_back("Pen " + std::to_string(style) + " " + std::to_string(width) + " " + Colour(color));
}

void CRecordingSurface::SetBkColor(COLORREF color) { m_calls.push_back("BkColor " + Colour(color)); }

void CRecordingSurface::FrameRect(const RECT& rect, COLORREF color) {
  m_calls.push_back("FrameRect " + Box(rect) + " " + Colour(color));
}

void CRecordingSurface::MoveTo(int x, int y) { m_calls.push_back("MoveTo " + std::to_string(x) + "," + std::to_string(y)); }
void CRecordingSurface::LineTo(int x, int y) { m_calls.push_back("LineTo " + std::to_string(x) + "," + std::to_string(y)); }

// The text comes last because it may hold blanks itself. Only the low twelve bits of format are
// shown: 0x25 gives "025".
void CRecordingSurface::DrawText(const std::string& text, const RECT& rect, UINT format) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%03X", format & 0xFFFu);
  m_calls.push_back("DrawText " + std::string(hex) + " " + Box(rect) + " " + text);
}
