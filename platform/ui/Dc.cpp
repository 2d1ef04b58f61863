// Device contexts over QPainter, GDI objects, icons and system colours.
#include "platform/ui/Dc.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <QFile>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ImageFile.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Maps a Win32-style GDI interface onto Qt: pens, brushes, fonts, bitmaps and icons are light
// value holders, and a CDC turns the selected ones into the state of a QPainter. A CDC gets its
// painter from outside, from a one-pixel scratch image, from a selected bitmap, from a widget
// being painted, or from a printer once its first page starts. Selecting an object stores a
// borrowed pointer and pushes it to the painter through ApplyPen, ApplyBrush or ApplyFont;
// whenever a painter is opened these have to run again, because a new painter knows nothing of the
// members. Text and background colours stay in the CDC and are used when text is drawn. Stock
// objects, icons, cursors and decoded bitmaps sit in static caches that live until the program
// ends, while a printer DC runs StartDoc, StartPage, EndPage and EndDoc in that order.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 78, 152);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT:
    case COLOR_WINDOWTEXT:
    case COLOR_CAPTIONTEXT:
    case COLOR_BTNTEXT:
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    default: return RGB(0, 0, 0);
  }
}

// --- objects -------------------------------------------------------------------------------------
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  m_style = style;
  m_width = width;
  m_color = color;
  m_valid = true;
  return TRUE;
}
// Stock pens are shared by the whole program, so deleting one reports success and leaves it
// usable. Another pen is just marked invalid, and ApplyPen then draws no outline if it is still
// selected.
BOOL CPen::DeleteObject() {
  if (m_stock) return TRUE;
  m_valid = false;
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  m_color = color;
  m_null = false;
  m_valid = true;
  return TRUE;
}
BOOL CBrush::CreateNullBrush() {
  m_null = true;
  m_valid = true;
  return TRUE;
}
// Same rule as for pens: a stock brush survives, another one turns invalid and ApplyBrush treats
// it like a null brush. The colour stays stored but is not used for filling shapes.
BOOL CBrush::DeleteObject() {
  if (m_stock) return TRUE;
  m_valid = false;
  return TRUE;
}

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont) return FALSE;
  m_logFont = *logFont;
  // The caller's face name may fill the whole array, so the last byte is forced to zero before the
  // name is read as a C string.
  m_logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  m_valid = true;
  return TRUE;
}

namespace {
// Display fonts are kept in pixels of a 96-dpi display (the display's scale is applied when the
// font is drawn); a printer's fonts in the printer's own pixels.
int FontDpiOf(CDC* dc) { return dc && dc->IsPrinting() ? dc->GetDeviceCaps(LOGPIXELSY) : 96; }
}  // namespace

// Turns tenths of a point into a pixel height: there are 720 tenths in an inch, and adding 360
// rounds to the nearest pixel. For 80 tenths at 96 dpi this is (7680 + 360) / 720 = 11, stored as
// -11 because a negative height means the character height and not the cell height.
BOOL CFont::CreatePointFont(int pointTenths, const char* faceName, CDC* dc) {
  int dpi = FontDpiOf(dc);
  LOGFONT lf{};
  // The product is taken in 64 bits so that a large size on a dense printer does not overflow
  // before the division.
  lf.lfHeight = -static_cast<LONG>((static_cast<long long>(pointTenths) * dpi + 360) / 720);
  lf.lfWeight = FW_NORMAL;
  if (faceName) std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", faceName);
  return CreateFontIndirect(&lf);
}

// Here lfHeight comes in as tenths of a point, not pixels. Its sign is dropped, so 90 and -90 both
// give (8640 + 360) / 720 = 12 at 96 dpi, stored as -12. The caller's structure is left as it was,
// since the work is done on a copy.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc) {
  if (!logFont) return FALSE;
  int dpi = FontDpiOf(dc);
  LOGFONT lf = *logFont;
  long long tenths = lf.lfHeight < 0 ? -static_cast<long long>(lf.lfHeight) : lf.lfHeight;
  lf.lfHeight = -static_cast<LONG>((tenths * dpi + 360) / 720);
  return CreateFontIndirect(&lf);
}

// The height is taken as it stands, with no conversion from points: negative for the character
// height, positive for the cell height, zero for the default size chosen in FontFromLogFont.
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", faceName);
  return CreateFontIndirect(&lf);
}

// Returns the number of bytes filled in, or 0 for a null target or an invalid font; in that case
// the target is not touched.
int CFont::GetLogFont(LOGFONT* logFont) const {
  if (!logFont || !m_valid) return 0;
  *logFont = m_logFont;
  return sizeof(LOGFONT);
}

BOOL CFont::DeleteObject() {
  if (m_stock) return TRUE;
  m_valid = false;
  return TRUE;
}

namespace ui_detail {
// Builds the Qt font at the given density, with zero or less meaning the display's. The sign of
// the scaled height selects how the pixel size is found, and each branch ends with a size of at
// least 1 for a positive density, as Qt rejects a pixel size of zero.
QFont FontFromLogFont(const LOGFONT& lf, int dpi) {
  QFont f(QString::fromStdString(UiMapFontFace(lf.lfFaceName)));
  f.setStyleStrategy(QFont::PreferDefault);
  if (dpi <= 0) dpi = UiDisplayDpi();
  int h = UiScaleAt(lf.lfHeight, dpi);
  if (h < 0) {
    f.setPixelSize(std::max(1, -h));
  } else if (h > 0) {
    // A cell height: the character height is the cell less the internal leading.
    QFont probe = f;
    // Measures the face at 100 pixels to learn its ratio of cell to character height. If the cell
    // is 120 there, a wanted cell of 24 gives 24 * 100 / 120 = 20 pixels.
    probe.setPixelSize(100);
    QFontMetrics m(probe);
    int cell = m.ascent() + m.descent();
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(h * 100.0 / std::max(1, cell)))));
  } else {
    // No height given means 8 points, rounded to the nearest pixel: at 96 dpi (768 + 36) / 72 =
    // 11.
    f.setPixelSize((8 * dpi + 36) / 72);
  }
  // The numeric weight falls into three steps: 600 and up is bold, 1 to 349 is light, the rest is
  // normal. Zero means unspecified and so must not count as light.
  f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : lf.lfWeight > 0 && lf.lfWeight < 350 ? QFont::Light : QFont::Normal);
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  return f;
}
}  // namespace ui_detail

// One finished Qt font together with the values it was made from, so that ToQFont can tell whether
// it still fits.
struct CFont::SQtFont {
  LOGFONT logFont{};
  int dpi = 0;
  QFont font;
};

// Keeps the last font made and hands it out again while density and description are unchanged.
// Because the key is compared by value, the Create methods need not clear the cache. One entry is
// held, so a font used in turn at two densities is built again at each switch.
QFont CFont::ToQFont(int dpi) const {
  if (!m_valid) return QGuiApplication::font();
  const int at = dpi > 0 ? dpi : UiDisplayDpi();
  // A local shared pointer keeps the entry alive while it is compared and copied, even if m_qtFont
  // is replaced meanwhile by a nested use.
  const std::shared_ptr<SQtFont> made = m_qtFont;
  // A bytewise comparison also looks at the bytes behind the end of the face name. A difference
  // there merely costs a rebuild and cannot return the wrong font.
  if (made && made->dpi == at && std::memcmp(&made->logFont, &m_logFont, sizeof m_logFont) == 0) return made->font;
  auto fresh = std::make_shared<SQtFont>();
  fresh->logFont = m_logFont;
  fresh->dpi = at;
  fresh->font = FontFromLogFont(m_logFont, at);
  m_qtFont = fresh;
  return fresh->font;
}

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  const std::string* path = AppResources().FindImage(ImageKind::Bitmap, resourceId);
  if (!path) return FALSE;
  // A bitmap by resource number is decoded once: every screen that shows it (and each opening
  // of it) shares the picture until one draws on its own copy.
  static std::mutex lock;
  static std::map<std::string, QImage> decoded;
  QImage img;
  {
    // Covers the lookup, the decoding and the copy into img, so two threads asking for the same
    // path do not decode it twice or change the map under each other.
    std::lock_guard<std::mutex> guard(lock);
    auto it = decoded.find(*path);
    if (it == decoded.end()) {
      QImage file = ReadImageFile(*path);
      // A failed read is not entered in the map, so the next call tries the file again.
      if (file.isNull()) return FALSE;
      it = decoded.emplace(*path, std::move(file)).first;
    }
    // Copying a QImage shares the pixels. Qt separates them at the first write, which keeps
    // drawing on one bitmap from changing the cached picture.
    img = it->second;
  }
  m_image = std::make_unique<QImage>(std::move(img));
  return TRUE;
}

// The DC is ignored: the result is a 32-bit image whatever the device. Sizes outside 1 to 16384
// are refused before anything is allocated, and the bitmap then keeps the picture it had. At the
// upper limit the pixels take 16384 * 16384 * 4 bytes, which is 1 GiB.
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  m_image = std::make_unique<QImage>(width, height, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it is filled before anyone can read it.
  m_image->fill(Qt::black);
  return TRUE;
}

// Accepts pixel data of 32 bits or 1 bit per pixel. With no data, or with another depth, the
// bitmap is created all white and the call still succeeds. The caller's buffer must hold height
// full rows; it is copied and not kept.
BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  if (!CreateCompatibleBitmap(nullptr, width, height)) return FALSE;
  if (bits && bitsPerPixel == 32) {
    const auto* src = static_cast<const uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<uint32_t*>(m_image->scanLine(y));
      // Source rows follow each other without padding. The top byte is forced to 0xFF because the
      // alpha byte in such data is often zero, and the picture would then be invisible.
      for (int x = 0; x < width; ++x) line[x] = 0xFF000000u | src[y * width + x];
    }
  } else if (bits && bitsPerPixel == 1) {
    const auto* src = static_cast<const uint8_t*>(bits);
    // One-bit rows are padded to 16-bit words: a width of 17 gives (17 + 15) / 16 = 2 words, so 4
    // bytes per row.
    int stride = ((width + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The leftmost pixel is the highest bit of a byte. For x = 10 this reads byte 1 and shifts
        // it right by 7 - 2 = 5. A set bit becomes white, a clear one black.
        bool on = (src[y * stride + x / 8] >> (7 - x % 8)) & 1;
        m_image->setPixel(x, y, on ? 0xFFFFFFFFu : 0xFF000000u);
      }
    }
  } else {
    m_image->fill(Qt::white);
  }
  return TRUE;
}

// Describes the picture without giving access to it: bmBits stays null. The row length is that of
// the QImage in memory, not that of the data passed to CreateBitmap.
int CBitmap::GetBitmap(BITMAP* info) const {
  if (!info || !m_image) return 0;
  info->bmType = 0;
  info->bmWidth = m_image->width();
  info->bmHeight = m_image->height();
  info->bmWidthBytes = static_cast<LONG>(m_image->bytesPerLine());
  info->bmPlanes = 1;
  info->bmBitsPixel = 32;
  info->bmBits = nullptr;
  return sizeof(BITMAP);
}

CSize CBitmap::GetSize() const { return m_image ? CSize(m_image->width(), m_image->height()) : CSize(); }

BOOL CBitmap::DeleteObject() {
  if (m_stock) return TRUE;
  m_image.reset();
  return TRUE;
}

// False both when no image was made and when the non-const Image() has put an empty one in place.
bool CBitmap::IsValid() const { return m_image && !m_image->isNull(); }

// Creates an empty image on demand so the reference can be returned; the bitmap does not become
// valid by this. The reference lasts until the image is replaced by a load or create call or
// dropped by DeleteObject.
QImage& CBitmap::Image() {
  if (!m_image) m_image = std::make_unique<QImage>();
  return *m_image;
}

// A const bitmap cannot create its image, so all bitmaps without one share a single empty image.
const QImage& CBitmap::Image() const {
  static const QImage empty;
  return m_image ? *m_image : empty;
}

// Makes an object on first request and returns the same pointer from then on. An unknown index
// gives null and leaves nothing in the map.
CGdiObject* GetStockObject(int index) {
  // Lives as long as the program and owns the stock objects (callers never delete them).
  static std::map<int, std::unique_ptr<CGdiObject>> stock;
  auto it = stock.find(index);
  if (it != stock.end()) return it->second.get();
  CGdiObject* obj = nullptr;
  switch (index) {
    case WHITE_BRUSH: obj = new CBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: obj = new CBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: obj = new CBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: obj = new CBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: obj = new CBrush(RGB(0, 0, 0)); break;
    case NULL_BRUSH: {
      auto* b = new CBrush;
      b->CreateNullBrush();
      obj = b;
      break;
    }
    case WHITE_PEN: obj = new CPen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = new CPen(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = new CPen(PS_NULL, 0, 0); break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto* f = new CFont;
      // 8 points, which CreatePointFont stores as -11 at 96 dpi; the null DC makes it a display
      // font. The three indices share this recipe but each gets its own object.
      f->CreatePointFont(80, "MS Shell Dlg");
      obj = f;
      break;
    }
    default: return nullptr;
  }
  // Set after the object is complete. From here on DeleteObject leaves it alone, which the shared
  // pointers held by every new CDC rely on.
  obj->m_stock = true;
  stock[index].reset(obj);
  return obj;
}

// --- icons -----------------------------------------------------------------------------------------
HICON LoadIconResource(UINT resourceId, int width, int height) {
  // Icons by resource number live as long as the program: the cache owns them.
  static std::map<std::tuple<UINT, int, int>, std::unique_ptr<IconHandle>> cache;
  // The size belongs to the key, so the same icon at 16 and at 32 pixels is two entries, each
  // scaled straight from the file.
  auto key = std::make_tuple(resourceId, width, height);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  const std::string* path = AppResources().FindImage(ImageKind::Icon, resourceId);
  if (!path) return nullptr;
  QImage img = ReadImageFile(*path);
  if (img.isNull()) return nullptr;
  // Zero or a negative size in either direction keeps the file's own size. Otherwise the icon is
  // stretched to the exact size, without keeping its proportions.
  if (width > 0 && height > 0 && (img.width() != width || img.height() != height)) {
    img = img.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  auto h = std::make_unique<IconHandle>();
  h->image = img;
  // Marks the handle as owned by the cache, so DestroyIcon must not free it.
  h->shared = true;
  return (cache[key] = std::move(h)).get();
}

HCURSOR LoadCursorResource(UINT resourceId) {
  static std::map<UINT, std::unique_ptr<IconHandle>> cache;  // owns the cursors, as the icons above
  auto it = cache.find(resourceId);
  if (it != cache.end()) return it->second.get();
  const std::string* path = AppResources().FindImage(ImageKind::Cursor, resourceId);
  if (!path) return nullptr;
  QImage img = ReadImageFile(*path);
  if (img.isNull()) return nullptr;
  auto h = std::make_unique<IconHandle>();
  h->image = img;
  // The hot spot is the top left pixel, whatever the picture shows.
  h->cursor = QCursor(QPixmap::fromImage(h->image), 0, 0);
  h->isCursor = true;
  h->shared = true;
  return (cache[resourceId] = std::move(h)).get();
}

// Callers may pass any handle they got: cached ones are left alone and still report success,
// others are freed. A null handle is the one case that returns FALSE.
BOOL DestroyIcon(HICON icon) {
  if (!icon) return FALSE;
  if (!icon->shared) delete icon;
  return TRUE;
}

SIZE GetIconSize(HICON icon) { return icon ? SIZE{icon->image.width(), icon->image.height()} : SIZE{0, 0}; }

// --- CDC ------------------------------------------------------------------------------------------
CDC::CDC() {
  m_pen = static_cast<CPen*>(GetStockObject(BLACK_PEN));
  m_brush = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
  m_font = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
}

CDC::~CDC() { DeleteDC(); }

// Borrows a painter that the caller owns and must keep alive until DetachPainter or the end of
// this DC. The selected font, pen and brush replace those the painter had.
void CDC::AttachPainter(QPainter* painter, QPaintDevice* device, int dpi) {
  DetachPainter();
  m_painter = painter;
  m_device = device;
  m_ownsPainter = false;
  m_dpi = dpi;
  ApplyFont();
  ApplyPen();
  ApplyBrush();
}

void CDC::DetachPainter() {
  if (m_painter && m_ownsPainter) {
    // The painter is ended before it is deleted, and both happen while the device still exists. A
    // borrowed painter is skipped and merely forgotten.
    if (m_painter->isActive()) m_painter->end();
    delete m_painter;
  }
  m_painter = nullptr;
  m_device = nullptr;
  m_ownsPainter = false;
}

// Starts afresh, dropping the printer, bitmap or scratch image of an earlier use. The density
// comes from the other DC, so fonts and measurements relate to the same kind of device.
BOOL CDC::CreateCompatibleDC(CDC* other) {
  DeleteDC();
  m_dpi = other ? other->m_dpi : UiDisplayDpi();
  // Without a bitmap a memory DC measures on a one-pixel scratch image.
  m_scratch = std::make_unique<QImage>(1, 1, QImage::Format_ARGB32);
  m_painter = new QPainter(m_scratch.get());
  m_device = m_scratch.get();
  m_ownsPainter = true;
  ApplyFont();
  return TRUE;
}

// The display, or a missing or empty driver name, gives a memory DC and not one that draws on the
// screen. Any other driver opens a printer, named by device or, if that is null, by the driver
// name itself.
BOOL CDC::CreateDC(const char* driver, const char* device, const char*, const void*) {
  std::string d = driver ? driver : "";
  if (d == "DISPLAY" || d.empty()) return CreateCompatibleDC(nullptr);
  return CreatePrinterDC(device ? device : d);
}

// The order matters: a running document is aborted while its printer exists, then the painter
// goes, and after that the printer and scratch image it may have been painting on. Calling it
// twice does no harm, and the destructor relies on that.
BOOL CDC::DeleteDC() {
  if (m_printer) {
    if (m_docStarted) AbortDoc();
  }
  DetachPainter();
  delete m_printer;
  m_printer = nullptr;
  m_scratch.reset();
  m_bitmap = nullptr;
  return TRUE;
}

// Opens the named printer, or the default one for an empty name. No painter exists yet, so until
// StartPage the DC can be measured with but not drawn on. After a failure the DC is left empty,
// since the previous device was already given up.
BOOL CDC::CreatePrinterDC(const std::string& printerName, BOOL landscape) {
  DeleteDC();
  auto* printer = new QPrinter(QPrinter::HighResolution);
  std::string name = printerName.empty() ? GetDefaultPrinterName() : printerName;
  if (name == PDF_PRINTER_NAME) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setResolution(300);
  } else {
    QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    // The name is unknown to the system. m_printer has not been set yet, so the new object must be
    // freed here.
    if (info.isNull()) {
      delete printer;
      return FALSE;
    }
    printer->setPrinterName(info.printerName());
  }
  printer->setPageSize(QPageSize(QPageSize::A4));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // Puts the origin at the corner of the printable area, which matches the paint rectangle that
  // GetDeviceCaps reports as HORZRES and VERTRES.
  printer->setFullPage(false);
  m_printer = printer;
  m_dpi = printer->resolution();
  // The font the print driver puts into a new DC: 10 points of the dialog face.
  static CFont printerFont;
  // Has to follow the assignment of m_printer, from which GetDeviceCaps takes the resolution. At
  // 300 dpi, 100 tenths of a point give (30000 + 360) / 720 = 42 pixels.
  printerFont.CreatePointFont(100, "Arial", this);
  m_font = &printerFont;
  return TRUE;
}

// Returns 1 on success and -1 without a printer, with a document already running, or when the user
// cancels the file dialog. A cancelled dialog leaves the DC unchanged, so StartDoc may be called
// again.
int CDC::StartDoc(const char* docName) {
  if (!m_printer || m_docStarted) return -1;
  if (m_printer->outputFormat() == QPrinter::PdfFormat) {
    std::string file = GetPdfPrinterFile();
    if (file.empty()) {
      CFileDialog dlg(FALSE, "pdf", "print.pdf", OFN_OVERWRITEPROMPT, "PDF files (*.pdf)|*.pdf||");
      if (dlg.DoModal() != IDOK) return -1;
      file = dlg.GetPathName();
    }
    // The file name must be known before StartPage opens the painter, because that is when Qt
    // begins to write the output.
    m_printer->setOutputFileName(QString::fromStdString(file));
  }
  m_printer->setDocName(ToQString(docName ? docName : ""));
  m_docStarted = true;
  m_pageCount = 0;
  return 1;
}

// Opens a page and returns 1, or returns 0 outside a document or while the previous page has not
// been closed with EndPage.
int CDC::StartPage() {
  if (!m_printer || !m_docStarted || m_pageOpen) return 0;
  // Opening a painter on a QPrinter already begins page one, so newPage is used from the second
  // page on. If opening fails, the count stays 0 and the next call tries again.
  if (m_pageCount == 0) {
    m_painter = new QPainter;
    if (!m_painter->begin(m_printer)) {
      delete m_painter;
      m_painter = nullptr;
      return 0;
    }
    m_device = m_printer;
    m_ownsPainter = true;
  } else if (!m_printer->newPage()) {
    return 0;
  }
  m_pageOpen = true;
  ++m_pageCount;
  m_painter->setViewport(m_painter->viewport());
  // Objects selected before the first page could not reach a painter, as there was none. They are
  // put in force here.
  ApplyFont();
  ApplyPen();
  ApplyBrush();
  return 1;
}

// Just closes the page for bookkeeping. The sheet itself is finished by newPage in the next
// StartPage or by the end of the painter in EndDoc.
int CDC::EndPage() {
  if (!m_pageOpen) return 0;
  m_pageOpen = false;
  return 1;
}

// Ending the painter completes the print job or the PDF file. The printer stays open, so another
// StartDoc can follow on the same DC.
int CDC::EndDoc() {
  if (!m_docStarted) return 0;
  if (m_painter && m_ownsPainter) m_painter->end();
  delete m_painter;
  m_painter = nullptr;
  m_device = nullptr;
  m_docStarted = false;
  m_pageOpen = false;
  return 1;
}

int CDC::AbortDoc() {
  if (!m_docStarted) return 0;
  if (m_painter && m_ownsPainter) m_painter->end();
  delete m_painter;
  m_painter = nullptr;
  m_docStarted = false;
  m_pageOpen = false;
  // Runs after the painter has ended, so the PDF file is no longer being written when it is
  // removed. For other output there is no file to clean up.
  if (m_printer && m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
    QFile::remove(m_printer->outputFileName());
  }
  return 1;
}

// A printer answers from its page layout, even before a page is open. Other DCs take their size
// from the selected bitmap or else from the device they paint on. An unknown index gives 0.
int CDC::GetDeviceCaps(int index) const {
  if (m_printer) {
    QRect page = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
    QRect full = m_printer->pageLayout().fullRectPixels(m_printer->resolution());
    QRectF pageMm = m_printer->pageLayout().paintRect(QPageLayout::Millimeter);
    switch (index) {
      case TECHNOLOGY: return DT_RASPRINTER;
      case HORZRES: return page.width();
      case VERTRES: return page.height();
      case HORZSIZE: return static_cast<int>(pageMm.width());
      case VERTSIZE: return static_cast<int>(pageMm.height());
      case LOGPIXELSX:
      case LOGPIXELSY: return m_printer->resolution();
      case PHYSICALWIDTH: return full.width();
      case PHYSICALHEIGHT: return full.height();
      // Distance from the edge of the paper to the printable area, in printer pixels.
      case PHYSICALOFFSETX: return page.left() - full.left();
      case PHYSICALOFFSETY: return page.top() - full.top();
      case BITSPIXEL: return 24;
      case NUMCOLORS: return -1;
      default: return 0;
    }
  }
  int w = 0;
  int h = 0;
  if (m_bitmap && m_bitmap->IsValid()) {
    w = m_bitmap->Image().width();
    h = m_bitmap->Image().height();
  } else if (m_device) {
    w = m_device->width();
    h = m_device->height();
  }
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return w;
    case VERTRES: return h;
    // Pixels to millimetres with 25.4 mm to the inch, kept in whole numbers: 960 pixels at 96 dpi
    // give 960 * 254 / 960 = 254 mm. The fraction is cut off.
    case HORZSIZE: return w * 254 / (m_dpi * 10);
    case VERTSIZE: return h * 254 / (m_dpi * 10);
    case LOGPIXELSX:
    case LOGPIXELSY: return m_dpi;
    case BITSPIXEL: return 32;
    case NUMCOLORS: return -1;
    default: return 0;
  }
}

// Returns the previous pen so the caller can put it back. Null keeps the current pen and returns
// it. The DC does not own the pen, which must outlive its selection; changes made to a selected
// pen reach the painter at the next ApplyPen.
CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_pen;
  if (pen) m_pen = pen;
  ApplyPen();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_brush;
  if (brush) m_brush = brush;
  ApplyBrush();
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  CFont* old = m_font;
  if (font) m_font = font;
  ApplyFont();
  return old;
}

// Moves the DC onto the bitmap by opening a new painter on its image. The first selection returns
// null, since there was no bitmap before. Null or an invalid bitmap changes nothing, so the
// selected bitmap must stay alive until another one is selected or the DC is deleted. A printer DC
// refuses bitmaps.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* old = m_bitmap;
  if (!bitmap || !bitmap->IsValid()) return old;
  if (m_printer) return nullptr;
  // The painter on the earlier image must end first; it would otherwise be lost when m_painter is
  // overwritten.
  DetachPainter();
  m_bitmap = bitmap;
  m_painter = new QPainter(&bitmap->Image());
  m_device = &bitmap->Image();
  m_ownsPainter = true;
  ApplyFont();
  ApplyPen();
  ApplyBrush();
  return old;
}

// Finds the overload by the real type of the object, so the previous object of that same kind
// comes back. An unknown index matches no type and returns null.
CGdiObject* CDC::SelectStockObject(int index) {
  CGdiObject* obj = GetStockObject(index);
  if (auto* p = dynamic_cast<CPen*>(obj)) return SelectObject(p);
  if (auto* b = dynamic_cast<CBrush*>(obj)) return SelectObject(b);
  if (auto* f = dynamic_cast<CFont*>(obj)) return SelectObject(f);
  return nullptr;
}

// Does nothing without an active painter, so selecting on a printer DC between pages of setup is
// allowed and StartPage catches up later.
void CDC::ApplyPen() {
  if (!m_painter || !m_painter->isActive() || !m_pen) return;
  if (m_pen->m_style == PS_NULL || !m_pen->m_valid) {
    m_painter->setPen(Qt::NoPen);
    return;
  }
  QPen pen(ToQColor(m_pen->m_color));
  // A width of 0 is drawn as 1 pixel.
  pen.setWidth(std::max(1, m_pen->m_width));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (m_pen->m_style) {
    case PS_DASH: pen.setStyle(Qt::DashLine); break;
    case PS_DOT: pen.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
    // Styles not listed above are drawn as a solid line.
    default: pen.setStyle(Qt::SolidLine); break;
  }
  m_painter->setPen(pen);
}

void CDC::ApplyBrush() {
  if (!m_painter || !m_painter->isActive() || !m_brush) return;
  if (m_brush->m_null || !m_brush->m_valid) {
    m_painter->setBrush(Qt::NoBrush);
  } else {
    m_painter->setBrush(ToQColor(m_brush->m_color));
  }
}

void CDC::ApplyFont() {
  if (!m_painter || !m_painter->isActive() || !m_font) return;
  // A printer font already holds printer pixels, so the base density of 96 is passed and no
  // display scale is added. Zero asks ToQFont for the display's density.
  QFont f = m_font->ToQFont(m_printer ? 96 : 0);
  m_painter->setFont(f);
}

// The colour is just remembered. TextOut and DrawText put it into the painter for the time of
// their drawing, so the pen for lines is not disturbed.
COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_textColor;
  m_textColor = color;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF color) {
  COLORREF old = m_bkColor;
  m_bkColor = color;
  return old;
}

int CDC::SetBkMode(int mode) {
  int old = m_bkMode;
  m_bkMode = mode;
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = m_viewportOrg;
  // The painter's translation adds up, so it is moved by the difference: from (10, 10) to (30, 5)
  // shifts it by (20, -5).
  if (m_painter && m_painter->isActive()) m_painter->translate(x - old.x, y - old.y);
  m_viewportOrg = CPoint(x, y);
  return old;
}

// Returns the depth of the saved state, counted from 1, or 0 without an active painter. What is
// kept is the painter's own state.
int CDC::SaveDC() {
  if (!m_painter || !m_painter->isActive()) return 0;
  m_painter->save();
  m_saved.push_back(static_cast<int>(m_saved.size()) + 1);
  return m_saved.back();
}

// A positive number names a level returned by SaveDC, a negative one counts back from the newest.
// With three levels saved, -1 becomes 3 + -1 + 1 = 3 and undoes one, while -2 becomes 2 and undoes
// two. Levels above the target go too, newest first, to keep step with the painter's stack.
BOOL CDC::RestoreDC(int saved) {
  if (!m_painter || m_saved.empty()) return FALSE;
  int target = saved < 0 ? static_cast<int>(m_saved.size()) + saved + 1 : saved;
  while (!m_saved.empty() && m_saved.back() >= target) {
    m_painter->restore();
    m_saved.pop_back();
  }
  return TRUE;
}

int CDC::IntersectClipRect(const RECT* rect) {
  if (!m_painter || !rect) return 0;
  // With no clip in force there is nothing to intersect with, so the rectangle becomes the clip;
  // otherwise the clip can only shrink.
  m_painter->setClipRect(ToQRect(*rect), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  return 2;
}

// --- text ---------------------------------------------------------------------------------------------
namespace {
QString TextOf(const char* text, int count) {
  if (!text) return QString();
  return ToQString(text, count);
}
}  // namespace

// Draws with (x, y) as the top left of the text. In opaque mode the box behind it is filled first,
// as wide as the text's advance and as high as the font.
BOOL CDC::TextOut(int x, int y, const char* text, int count) {
  if (!m_painter || !m_painter->isActive()) return FALSE;
  QString s = TextOf(text, count);
  QFontMetrics fm(m_painter->font(), m_device);
  if (m_bkMode == OPAQUE) m_painter->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(m_bkColor));
  m_painter->save();
  m_painter->setPen(ToQColor(m_textColor));
  // Qt places text by its baseline, so the ascent is added to the top: y = 20 with an ascent of 11
  // draws at 31.
  m_painter->drawText(QPoint(x, y + fm.ascent()), s);
  m_painter->restore();
  m_pos = CPoint(x, y);
  return TRUE;
}

// Translates the format flags to Qt's, then draws, or with DT_CALCRECT just measures. The result
// is the height of the laid-out text. Without an active painter it still measures with the
// selected font, so callers can lay out before a page is open.
int CDC::DrawText(const char* text, int count, RECT* rect, UINT format) {
  if (!rect) return 0;
  QString s = TextOf(text, count);
  bool prefix = !(format & DT_NOPREFIX);
  if (format & DT_EXPANDTABS) s.replace(QLatin1Char('\t'), QLatin1String("        "));
  QFont font = m_painter && m_painter->isActive() ? m_painter->font() : (m_font ? m_font->ToQFont(m_printer ? 96 : 0) : QFont());
  QFontMetrics fm(font, m_device);
  int flags = 0;
  if (format & DT_CENTER) {
    flags |= Qt::AlignHCenter;
  } else if (format & DT_RIGHT) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  // Vertical placement counts for single-line text alone; other text starts at the top, and there
  // DT_VCENTER and DT_BOTTOM have no effect.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      flags |= Qt::AlignVCenter;
    } else if (format & DT_BOTTOM) {
      flags |= Qt::AlignBottom;
    } else {
      flags |= Qt::AlignTop;
    }
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
  } else {
    flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  }
  if (prefix) {
    // Qt then treats an ampersand as the mark for an underlined letter and does not show it;
    // DT_NOPREFIX keeps it as plain text.
    flags |= Qt::TextShowMnemonic;
  }
  QRect r = ToQRect(*rect);
  // Shortening comes before measuring, so the returned height and a rectangle computed by
  // DT_CALCRECT belong to the shortened text.
  if (format & DT_END_ELLIPSIS) s = fm.elidedText(s, Qt::ElideRight, r.width());
  if (format & DT_PATH_ELLIPSIS) s = fm.elidedText(s, Qt::ElideMiddle, r.width());
  const bool painting = m_painter && m_painter->isActive();
  // Opaque mode cannot take this path: the background has to be painted before the text, and its
  // size is not known until the text is measured.
  if (painting && !(format & DT_CALCRECT) && m_bkMode != OPAQUE) {
    // Laid out once: the painter gives the bounds of the text it draws.
    QRect bound;
    m_painter->save();
    if (!(format & DT_NOCLIP)) m_painter->setClipRect(r, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    m_painter->setPen(ToQColor(m_textColor));
    m_painter->drawText(r, flags, s, &bound);
    m_painter->restore();
    return bound.height();
  }
  // To measure without word wrap the box is made very large, so the rectangle passed in does not
  // limit the result. With DT_WORDBREAK the real width is kept, because it decides where lines
  // break.
  QRect bound = fm.boundingRect(format & DT_CALCRECT && !(format & DT_WORDBREAK) ? QRect(r.left(), r.top(), 100000, 100000) : r,
                                flags, s);
  if (format & DT_CALCRECT) {
    // Left and top stay as the caller set them; right and bottom move to fit the text, and nothing
    // is drawn.
    rect->right = rect->left + bound.width();
    rect->bottom = rect->top + bound.height();
    return bound.height();
  }
  if (!m_painter || !m_painter->isActive()) return bound.height();
  m_painter->save();
  if (!(format & DT_NOCLIP)) m_painter->setClipRect(r, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  // The background covers the text's bounds and not the whole rectangle, and it stays inside the
  // rectangle even with DT_NOCLIP.
  if (m_bkMode == OPAQUE) m_painter->fillRect(bound.intersected(r), ToQColor(m_bkColor));
  m_painter->setPen(ToQColor(m_textColor));
  m_painter->drawText(r, flags, s);
  m_painter->restore();
  return bound.height();
}

CSize CDC::GetTextExtent(const char* text, int count) const {
  QFont font = m_painter && m_painter->isActive() ? m_painter->font() : (m_font ? m_font->ToQFont(m_printer ? 96 : 0) : QFont());
  QFontMetrics fm(font, m_device);
  QString s = TextOf(text, count);
  // Whole-pixel advances per character, as the original adds them up (no kerning).
  int width = 0;
  for (QChar c : s) width += fm.horizontalAdvance(c);
  return CSize(width, fm.ascent() + fm.descent());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!metrics) return FALSE;
  QFont font = m_painter && m_painter->isActive() ? m_painter->font() : (m_font ? m_font->ToQFont(m_printer ? 96 : 0) : QFont());
  QFontMetrics fm(font, m_device);
  metrics->tmAscent = fm.ascent();
  metrics->tmDescent = fm.descent();
  metrics->tmHeight = fm.ascent() + fm.descent();
  // The part of the cell above the character height: a cell of 13 for an 11-pixel font gives 2.
  // Negative results are raised to 0.
  metrics->tmInternalLeading = std::max(0, metrics->tmHeight - font.pixelSize());
  metrics->tmExternalLeading = std::max(0, fm.leading());
  metrics->tmAveCharWidth = fm.averageCharWidth();
  metrics->tmMaxCharWidth = fm.maxWidth();
  metrics->tmWeight = font.bold() ? FW_BOLD : FW_NORMAL;
  return TRUE;
}

// --- shapes ---------------------------------------------------------------------------------------------
void CDC::FillRect(const RECT* rect, CBrush* brush) {
  if (!m_painter || !m_painter->isActive() || !rect || !brush || brush->m_null) return;
  m_painter->fillRect(ToQRect(*rect), ToQColor(brush->m_color));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (!m_painter || !m_painter->isActive() || !rect) return;
  m_painter->fillRect(ToQRect(*rect), ToQColor(color));
  // The fill colour also becomes the DC's background colour, so opaque text drawn afterwards uses
  // it. Code that needs the former colour must set it again.
  m_bkColor = color;
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

// Draws a frame one pixel thick inside the rectangle, whatever pen is selected.
void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  if (!m_painter || !m_painter->isActive() || !rect || !brush || brush->m_null) return;
  QColor c = ToQColor(brush->m_color);
  QRect r = ToQRect(*rect);
  if (r.width() <= 0 || r.height() <= 0) return;
  m_painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
  // QRect's bottom() and right() name the last row and column inside: top 0 with height 10 gives
  // 9, so these bars do not stick out.
  m_painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
  m_painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
  m_painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

// Right and bottom are exclusive. Fill and border are made of filled bars instead of a painter
// outline, so a wide pen lies wholly inside: (0, 0, 10, 10) with width 2 covers rows 0 to 1 and 8
// to 9. Dashed pens give a solid border here.
BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!m_painter || !m_painter->isActive()) return FALSE;
  QRect r(left, top, right - left, bottom - top);
  if (m_brush && !m_brush->m_null && m_brush->m_valid) m_painter->fillRect(r, ToQColor(m_brush->m_color));
  if (m_pen && m_pen->m_style != PS_NULL && m_pen->m_valid) {
    int w = std::max(1, m_pen->m_width);
    QColor c = ToQColor(m_pen->m_color);
    m_painter->fillRect(QRect(left, top, r.width(), w), c);
    m_painter->fillRect(QRect(left, bottom - w, r.width(), w), c);
    m_painter->fillRect(QRect(left, top, w, r.height()), c);
    m_painter->fillRect(QRect(right - w, top, w, r.height()), c);
  }
  return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  if (!m_painter || !m_painter->isActive()) return FALSE;
  // Qt's outline reaches one pixel past the width and height of its rectangle. A box from 0 to 10
  // is therefore passed as 9 wide, and a 1-pixel outline ends in column 9.
  m_painter->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
  return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = m_pos;
  m_pos = CPoint(x, y);
  return old;
}

// Draws from the current position and moves it to the end point, so calls can be chained. If there
// is no active painter the position stays where it was.
BOOL CDC::LineTo(int x, int y) {
  if (!m_painter || !m_painter->isActive()) return FALSE;
  m_painter->drawLine(QPoint(m_pos.x, m_pos.y), QPoint(x, y));
  m_pos = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!m_painter || !m_painter->isActive() || !points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  m_painter->drawPolyline(poly);
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!m_painter || !m_painter->isActive() || !points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  // Qt joins the last point to the first and fills the inside with the selected brush; the caller
  // need not repeat the first point.
  m_painter->drawPolygon(poly);
  return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (m_bitmap && m_bitmap->IsValid()) {
    QImage& img = m_bitmap->Image();
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) {
      // Goes through the open painter and not straight into the image, so it stays in order with
      // the other drawing on the same bitmap.
      if (m_painter) m_painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
      return color;
    }
    return static_cast<COLORREF>(-1);
  }
  if (m_painter && m_painter->isActive()) m_painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  return color;
}

// Pixels can be read back from a selected bitmap alone. Other DCs, and points outside the bitmap,
// give -1 as a COLORREF, which has all bits set.
COLORREF CDC::GetPixel(int x, int y) const {
  if (m_bitmap && m_bitmap->IsValid()) {
    const QImage& img = m_bitmap->Image();
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) return FromQColor(img.pixelColor(x, y));
  }
  return static_cast<COLORREF>(-1);
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
  if (!rect) return;
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  if (!m_painter || !m_painter->isActive() || cx <= 0 || cy <= 0) return;
  // The top and left bars stop one pixel short, so the top right and bottom left corners belong to
  // the bottom and right colour. With cx = 10 the top bar covers columns 0 to 8.
  m_painter->fillRect(QRect(x, y, cx - 1, 1), ToQColor(topLeft));
  m_painter->fillRect(QRect(x, y, 1, cy - 1), ToQColor(topLeft));
  m_painter->fillRect(QRect(x + cx - 1, y, 1, cy), ToQColor(bottomRight));
  m_painter->fillRect(QRect(x, y + cy - 1, cx, 1), ToQColor(bottomRight));
}

// Draws up to two rings, the outer one first and the inner one a pixel further in. The flags
// choose which sides are drawn, and if both raised and sunken bits are given for a ring, raised
// wins.
BOOL CDC::DrawEdge(RECT* rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF light = GetSysColor(COLOR_3DLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
  if (flags & BF_MONO) hi = light = shadow = dark = RGB(0, 0, 0);
  CRect r(*rect);
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (!m_painter || !m_painter->isActive()) return;
    if (flags & BF_TOP) m_painter->fillRect(QRect(r.left, r.top, r.Width(), 1), ToQColor(tl));
    if (flags & BF_LEFT) m_painter->fillRect(QRect(r.left, r.top, 1, r.Height()), ToQColor(tl));
    if (flags & BF_BOTTOM) m_painter->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), ToQColor(br));
    if (flags & BF_RIGHT) m_painter->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), ToQColor(br));
    // Shrinks r by a pixel on all four sides, even those not drawn, so the next ring and the
    // adjusted rectangle follow on.
    r.DeflateRect(1, 1);
  };
  if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
    if (edge & BDR_RAISEDOUTER) {
      ring(light, dark);
    } else {
      ring(shadow, hi);
    }
  }
  if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
    if (edge & BDR_RAISEDINNER) {
      ring(hi, shadow);
    } else {
      ring(dark, light);
    }
  }
  // Gives the caller the area left inside: after two rings (0, 0, 100, 30) becomes (2, 2, 98, 28).
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

void CDC::DrawFocusRect(const RECT* rect) {
  if (!m_painter || !m_painter->isActive() || !rect) return;
  m_painter->save();
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  m_painter->setPen(pen);
  m_painter->setBrush(Qt::NoBrush);
  // The outline of drawRect covers one pixel more than the given size, hence the -1. The dots are
  // painted over the picture, so repainting the area is what removes them.
  m_painter->drawRect(QRect(rect->left, rect->top, rect->right - rect->left - 1, rect->bottom - rect->top - 1));
  m_painter->restore();
}

// XOR with white flips every colour bit, so 0x20 becomes 0xDF, and a second call on the same area
// restores it.
void CDC::InvertRect(const RECT* rect) {
  if (!m_painter || !m_painter->isActive() || !rect) return;
  m_painter->save();
  m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  m_painter->fillRect(ToQRect(*rect), Qt::white);
  m_painter->restore();
}

// --- pictures -------------------------------------------------------------------------------------------
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
  return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

// Copies from the bitmap selected in the source DC, scaling if the sizes differ. Four operations
// need no source and are handled first, so source may be null for them. For the rest, a source
// without a valid bitmap returns FALSE.
BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                     int srcHeight, DWORD rop) {
  if (!m_painter || !m_painter->isActive()) return FALSE;
  QRect target(x, y, width, height);
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT) {
    if (rop == DSTINVERT) {
      RECT r = FromQRect(target);
      InvertRect(&r);
    } else {
      QColor c = rop == BLACKNESS ? Qt::black : rop == WHITENESS ? Qt::white : (m_brush ? ToQColor(m_brush->m_color) : Qt::white);
      m_painter->fillRect(target, c);
    }
    return TRUE;
  }
  if (!source || !source->m_bitmap || !source->m_bitmap->IsValid()) return FALSE;
  // The source's painter is closed while its image is copied. Since src is a separate copy, a DC
  // can also be its own source, even with overlapping areas.
  if (source->m_painter && source->m_painter->isActive()) source->m_painter->end();
  // Parts of the rectangle outside the bitmap come back as zero pixels, not as an error.
  QImage src = source->m_bitmap->Image().copy(xSrc, ySrc, srcWidth, srcHeight);
  // The source painter is opened again so that the source DC keeps working.
  if (source->m_painter) source->m_painter->begin(&source->m_bitmap->Image());
  // Opening a painter resets its state, so the source's selected objects are set again from the
  // members.
  source->ApplyFont();
  source->ApplyPen();
  source->ApplyBrush();
  m_painter->save();
  switch (rop) {
    case SRCAND: m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: m_painter->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    // Flips the colours in the private copy, so the source bitmap stays as it was.
    case NOTSRCCOPY: src.invertPixels(); break;
    // Any other operation draws in the normal mode, where the picture's alpha is honoured.
    default: break;
  }
  m_painter->drawImage(target, src);
  m_painter->restore();
  return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                         int srcHeight, COLORREF transparent) {
  if (!m_painter || !m_painter->isActive() || !source || !source->m_bitmap || !source->m_bitmap->IsValid()) return FALSE;
  QImage src = source->m_bitmap->Image().copy(xSrc, ySrc, srcWidth, srcHeight).convertToFormat(QImage::Format_ARGB32);
  // The alpha byte is masked off here and in the comparison below, so a pixel matches by its
  // colour alone.
  const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent)) & 0x00FFFFFFu;
  // The keyed pixels become fully transparent. When every other pixel is opaque (the usual
  // picture) the result is premultiplied already, the form the painter draws without converting.
  const int w = src.width();
  const int h = src.height();
  QRgb opaque = 0xFF000000u;
  for (int j = 0; j < h; ++j) {
    auto* line = reinterpret_cast<QRgb*>(src.scanLine(j));
    for (int i = 0; i < w; ++i) {
      const QRgb p = line[i];
      const bool keyed = (p & 0x00FFFFFFu) == key;
      // Collects the alpha bits that all unkeyed pixels have in common. One pixel of 0x80102030
      // turns the value into 0x80000000, and the picture then stays in the plain format for Qt to
      // convert.
      opaque &= keyed ? 0xFF000000u : p;
      // A keyed pixel must become 0 as a whole: premultiplied data may not carry a colour where
      // alpha is 0.
      line[i] = keyed ? 0u : p;
    }
  }
  // Changes the label and not the pixels, which is correct because at alpha 255 or 0 both formats
  // hold the same values.
  if (opaque == 0xFF000000u) src.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  if (width == src.width() && height == src.height()) {
    m_painter->drawImage(QPoint(x, y), src);
  } else {
    m_painter->drawImage(QRect(x, y, width, height), src);
  }
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
  return DrawIconEx(x, y, icon, icon->image.width(), icon->image.height(), FALSE);
}

namespace {
// Works on a converted copy, so the original picture is not changed.
QImage Greyed(const QImage& in) {
  QImage img = in.convertToFormat(QImage::Format_ARGB32);
  for (int j = 0; j < img.height(); ++j) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(j));
    for (int i = 0; i < img.width(); ++i) {
      int g = qGray(line[i]);
      // Squeezes the grey into the upper half, which makes it look faded: 0 becomes 128, 100
      // becomes 178 and 255 stays 255. Alpha is kept, so the outline of the picture survives.
      g = 128 + g / 2;
      line[i] = qRgba(g, g, g, qAlpha(line[i]));
    }
  }
  return img;
}
}  // namespace

// A width or height of zero or less means the icon's own, decided separately for each. The
// disabled look is computed anew on each call and not stored in the icon.
BOOL CDC::DrawIconEx(int x, int y, HICON icon, int width, int height, BOOL disabled) {
  if (!m_painter || !m_painter->isActive() || !icon) return FALSE;
  QImage img = disabled ? Greyed(icon->image) : icon->image;
  if (width <= 0) width = img.width();
  if (height <= 0) height = img.height();
  m_painter->drawImage(QRect(x, y, width, height), img);
  return TRUE;
}

BOOL CDC::DrawBitmap(int x, int y, const CBitmap& bitmap, BOOL disabled) {
  if (!m_painter || !m_painter->isActive() || !bitmap.IsValid()) return FALSE;
  m_painter->drawImage(QPoint(x, y), disabled ? Greyed(bitmap.Image()) : bitmap.Image());
  return TRUE;
}

// --- window DCs ---------------------------------------------------------------------------------------------
CPaintDC::CPaintDC(CWnd* wnd) {
  QWidget* target = nullptr;
  PaintContext* pc = CurrentPaint();
  if (pc && wnd && pc->widget == wnd->GetWidget()) {
    target = pc->widget;
    m_rcPaint = FromQRect(pc->rect);
  }
  if (target) {
    m_painter = new QPainter(target);
    m_device = target;
    m_ownsPainter = true;
    m_dpi = UiDisplayDpi();
    // Assigned directly, as the Apply calls below hand all three objects to the painter. A window
    // without a font keeps the stock font.
    if (CFont* f = wnd->GetFont()) m_font = f;
    ApplyFont();
    ApplyPen();
    ApplyBrush();
  } else {
    CreateCompatibleDC(nullptr);
  }
}

// The painter has to end before the paint event returns. The base destructor then finds nothing
// left to detach.
CPaintDC::~CPaintDC() { DetachPainter(); }

// Stands on the scratch image and not on the window, so it serves to measure text in the window's
// font; what is drawn here does not reach the screen.
CClientDC::CClientDC(CWnd* wnd) {
  CreateCompatibleDC(nullptr);
  if (wnd) {
    if (CFont* f = wnd->GetFont()) SelectObject(f);
  }
}
