// Drawing: device contexts over QPainter (window paint, memory, printer with a PDF-file printer),
// pens, brushes, fonts made from a LOGFONT, bitmaps, icons and the system colours.
//
// Porting notes:
// - CPaintDC paints the window's widget; it exists only inside WM_PAINT (Qt paints there only).
//   CClientDC/GetDC outside WM_PAINT measure correctly but what they draw is not shown: call
//   Invalidate and draw in WM_PAINT.
// - Fonts: LOGFONT heights of display fonts are pixels of a 96-dpi display (negative: character
//   height, positive: cell height), drawn at the display's scale (UiScale), so that a -12 font
//   grows with the dialog units; printer DCs take them as printer pixels. CreatePointFont gives
//   display fonts 96-dpi heights and printer fonts the printer's. GetDeviceCaps(LOGPIXELSY) of a
//   display DC is still the display's dpi: a height computed from it must not be drawn on the
//   display again (it would be scaled twice). "Arial", "MS Sans Serif", "MS Shell Dlg", "Tahoma" and the like are drawn in
//   Liberation Sans, which has Arial's metrics. The character set of a LOGFONT is ignored: texts
//   are converted from the process code page before they reach Qt.
// - Mapping mode is MM_TEXT only. Raster operations: SRCCOPY, SRCAND, SRCPAINT, SRCINVERT,
//   NOTSRCCOPY, DSTINVERT, BLACKNESS, WHITENESS, PATCOPY.
// - Printer DCs are QPrinter devices: the printers of the system and the PDF-file printer
//   (PrinterSettings.h names it), page metrics in pixels and millimetres as GetDeviceCaps gives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/Rect.h"

class QPainter;
class QPaintDevice;
class QFont;
class QImage;
class QPixmap;
class QPrinter;
class CWnd;

struct IconHandle;
using HICON = IconHandle*;
using HCURSOR = IconHandle*;

// DrawText flags.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_TABSTOP = 0x0080;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// DrawEdge.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = 0xF;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

// GetDeviceCaps.
constexpr int TECHNOLOGY = 2;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;
constexpr int HORZSIZE = 4;   // millimetres
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;    // pixels
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int NUMCOLORS = 24;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int PHYSICALWIDTH = 110;
constexpr int PHYSICALHEIGHT = 111;
constexpr int PHYSICALOFFSETX = 112;
constexpr int PHYSICALOFFSETY = 113;

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Pens, background modes, stock objects.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
constexpr int MM_TEXT = 1;

// System colours.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
COLORREF GetSysColor(int index);

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
};

struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  LPVOID bmBits = nullptr;
};

// --- GDI objects --------------------------------------------------------------------------
class CGdiObject {
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  virtual ~CGdiObject() = default;
  virtual BOOL DeleteObject() = 0;
  virtual bool IsValid() const = 0;
  // A stock object is shared; deleting it does nothing.
  bool m_stock = false;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL DeleteObject() override;
  bool IsValid() const override { return m_valid; }
  int m_style = PS_SOLID;
  int m_width = 1;
  COLORREF m_color = 0;
  bool m_valid = false;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
  BOOL CreateNullBrush();
  BOOL DeleteObject() override;
  bool IsValid() const override { return m_valid; }
  COLORREF m_color = 0;
  bool m_null = false;
  bool m_valid = false;
};

class CFont : public CGdiObject {
 public:
  CFont();
  ~CFont() override;
  BOOL CreateFontIndirect(const LOGFONT* logFont);
  // Height in tenths of a point: for the display at 96 dpi (the display's scale comes when it is
  // drawn), for a printer DC at the printer's dots per inch.
  BOOL CreatePointFont(int pointTenths, const char* faceName, class CDC* dc = nullptr);
  // The same with the other fields of a LOGFONT; its lfHeight is in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONT* logFont, class CDC* dc = nullptr);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                  BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* faceName);
  int GetLogFont(LOGFONT* logFont) const;
  BOOL DeleteObject() override;
  bool IsValid() const override { return m_valid; }
  // The Qt font: for the display (dpi 0) the LOGFONT heights are pixels at 96 dpi and take the
  // display's scale; a printer DC draws them as pixels of the printer (dpi 96: unscaled).
  QFont ToQFont(int dpi = 0) const;
  LOGFONT m_logFont{};
  bool m_valid = false;

 private:
  // The last Qt font made, with the LOGFONT and dots per inch it was made for: a dialog's font
  // is set on every one of its controls.
  struct SQtFont;
  mutable std::shared_ptr<SQtFont> m_qtFont;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap();
  ~CBitmap() override;
  // From the bitmap resources of the resource scripts (BITMAP statements).
  BOOL LoadBitmap(UINT resourceId);
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  int GetBitmap(BITMAP* info) const;
  CSize GetSize() const;
  BOOL DeleteObject() override;
  bool IsValid() const override;
  QImage& Image();
  const QImage& Image() const;

 private:
  std::unique_ptr<QImage> m_image;
};

CGdiObject* GetStockObject(int index);

// --- icons ---------------------------------------------------------------------------------
// From the ICON and CURSOR statements of the resource scripts. Icons loaded by resource id are
// shared (DestroyIcon on them does nothing); icons made by CreateIconFromImage are owned.
HICON LoadIconResource(UINT resourceId, int width = 0, int height = 0);
HCURSOR LoadCursorResource(UINT resourceId);
BOOL DestroyIcon(HICON icon);
SIZE GetIconSize(HICON icon);

// --- device contexts -----------------------------------------------------------------------
class CDC {
 public:
  CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  virtual ~CDC();

  // A memory DC: draws on the bitmap selected into it.
  BOOL CreateCompatibleDC(CDC* other);
  // "DISPLAY": a DC of the display (its dpi and colours; for measuring).
  BOOL CreateDC(const char* driver, const char* device = nullptr, const char* output = nullptr, const void* mode = nullptr);
  // A printer DC for a printer name of EnumPrinterNames (PrinterSettings.h); "" is the
  // default printer. Page metrics are valid after this call.
  BOOL CreatePrinterDC(const std::string& printerName, BOOL landscape = FALSE);
  BOOL DeleteDC();
  bool IsPrinting() const { return m_printer != nullptr; }

  // Printing.
  int StartDoc(const char* docName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  int GetDeviceCaps(int index) const;

  // Objects; each returns the previously selected one.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectStockObject(int index);
  CFont* GetCurrentFont() const { return m_font; }

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return m_bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_bkMode; }
  int SetMapMode(int mode) { return mode == MM_TEXT ? MM_TEXT : 0; }
  CPoint SetViewportOrg(int x, int y);
  CPoint GetViewportOrg() const { return m_viewportOrg; }
  int SaveDC();
  BOOL RestoreDC(int saved);
  int IntersectClipRect(const RECT* rect);

  // Text.
  BOOL TextOut(int x, int y, const char* text, int count = -1);
  BOOL TextOut(int x, int y, const std::string& text) { return TextOut(x, y, text.c_str()); }
  int DrawText(const char* text, int count, RECT* rect, UINT format);
  int DrawText(const std::string& text, RECT* rect, UINT format) {
    return DrawText(text.c_str(), static_cast<int>(text.size()), rect, format);
  }
  CSize GetTextExtent(const char* text, int count = -1) const;
  CSize GetTextExtent(const std::string& text) const { return GetTextExtent(text.c_str(), static_cast<int>(text.size())); }
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

  // Shapes.
  void FillRect(const RECT* rect, CBrush* brush);
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(const RECT* rect, CBrush* brush);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(int left, int top, int right, int bottom);
  CPoint MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  void Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
  void DrawFocusRect(const RECT* rect);
  void InvertRect(const RECT* rect);

  // Pictures.
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, DWORD rop);
  // Copies the source with every pixel of the transparent colour left out.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                      int srcWidth, int srcHeight, COLORREF transparent);
  BOOL DrawIcon(int x, int y, HICON icon);
  // Draws an icon at a size, grey when disabled.
  BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, BOOL disabled = FALSE);
  BOOL DrawBitmap(int x, int y, const CBitmap& bitmap, BOOL disabled = FALSE);

  // Internal: the Qt side.
  QPainter* Painter() const { return m_painter; }
  // Binds a painter that someone else owns (a widget's paint event).
  void AttachPainter(QPainter* painter, QPaintDevice* device, int dpi);
  void DetachPainter();

 protected:
  void ApplyPen();
  void ApplyBrush();
  void ApplyFont();
  QPainter* m_painter = nullptr;
  QPaintDevice* m_device = nullptr;
  bool m_ownsPainter = false;
  int m_dpi = 96;
  std::unique_ptr<QImage> m_scratch;  // device of measuring DCs
  QPrinter* m_printer = nullptr;
  bool m_docStarted = false;
  bool m_pageOpen = false;
  int m_pageCount = 0;
  CBitmap* m_bitmap = nullptr;
  CPen* m_pen = nullptr;
  CBrush* m_brush = nullptr;
  CFont* m_font = nullptr;
  COLORREF m_textColor = 0;
  COLORREF m_bkColor = 0xFFFFFF;
  int m_bkMode = OPAQUE;
  CPoint m_pos;
  CPoint m_viewportOrg;
  std::vector<int> m_saved;
};

// The DC of WM_PAINT for a window (inside the window's WM_PAINT handler only).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  RECT m_rcPaint{};
};

// A DC for measuring text in a window's font outside WM_PAINT.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
};
