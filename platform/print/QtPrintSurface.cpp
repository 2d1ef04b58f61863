// The Qt backend of the printer DC: QPrinter for the print service's printers, QPdfWriter for
// the PDF file printer, both drawn with one QPainter.
#include "platform/print/QtPrintSurface.h"

#include <QFont>
#include <QIODevice>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/base/Trace.h"
#include "platform/codepage/CodePage.h"
#include "platform/file/File.h"

namespace {

// Prints through a QPrinter or into a PDF file behind the one CPrintSurface interface.
// MakeQtPrintSurface picks the backend by printer name and fixes the page layout. For a PDF,
// StartDoc builds a chain in which the painter draws on a QPdfWriter, which writes to
// CPdfFileDevice, which fills a temporary file held by CSafeReplace; EndDoc commits or drops that
// file. The painter begins with the first page and stays active until EndDoc or AbortDoc. The
// paper size and the write hook are shared by the whole process.
constexpr int kPdfDpi = 300;

// A width or height of 0 or less selects the locale's paper, and an empty writeFault means no
// hook.
struct SPdfSettings {
  int widthMm = 0;
  int heightMm = 0;
  std::function<LONG(int)> writeFault;
};

SPdfSettings& Pdf() {
  static SPdfSettings settings;
  return settings;
}

QPageSize PdfPaper() {
  const SPdfSettings& s = Pdf();
  if (s.widthMm > 0 && s.heightMm > 0) {
    // FuzzyMatch lets Qt take a standard size that is close to these millimetres instead of a
    // custom one.
    return QPageSize(QSizeF(s.widthMm, s.heightMm), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
  }
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                            : QPageSize(QPageSize::A4);
}

QColor ToColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The PDF file as Qt's PDF engine writes it: buffered, written to a temporary file beside the
// target in chunks, the first failure kept (the engine itself does not look at write results).
class CPdfFileDevice : public QIODevice {
 public:
  LONG Begin(const std::string& target) {
    // The device is opened only once the temporary file exists, so a failed Begin leaves it
    // closed.
    const LONG result = m_replace.Begin(target, FileAccess::kKeep);
    if (result != ERROR_SUCCESS) return result;
    open(QIODevice::WriteOnly);
    return ERROR_SUCCESS;
  }
  LONG Error() const { return m_error; }
  // Writes what is left and puts the file in place; the failure leaves no file.
  LONG Commit() {
    // The last partial chunk is written here, so a full disk may show up only now; m_error has to
    // be read after this call.
    Flush();
    close();
    if (m_error != ERROR_SUCCESS) {
      m_replace.Abort();
      return m_error;
    }
    return m_replace.Commit();
  }
  void Abort() {
    close();
    // Buffered bytes are dropped unwritten, since the temporary file is thrown away anyway.
    m_buffer.clear();
    m_replace.Abort();
  }
  bool isSequential() const override { return true; }

 protected:
  // Returns the full length even when the bytes are only buffered, so success here does not mean
  // they are on disk. A write failure can surface in a later call or in Commit.
  qint64 writeData(const char* data, qint64 length) override {
    if (m_error != ERROR_SUCCESS) return -1;
    m_buffer.append(data, static_cast<std::size_t>(length));
    if (m_buffer.size() >= kChunk) Flush();
    return m_error == ERROR_SUCCESS ? length : -1;
  }
  qint64 readData(char*, qint64) override { return -1; }

 private:
  // A threshold, not a limit: with 8000 bytes waiting, 1000 more make 9000, and all of them go out
  // in one flush.
  static constexpr std::size_t kChunk = 8 * 1024;

  void Flush() {
    std::size_t done = 0;
    while (m_error == ERROR_SUCCESS && done < m_buffer.size()) {
      // Counts attempts, so a short or interrupted write that is repeated gets a new number.
      ++m_writes;
      if (Pdf().writeFault) {
        const LONG fault = Pdf().writeFault(m_writes);
        if (fault != ERROR_SUCCESS) {
          m_error = fault;
          break;
        }
      }
      const ssize_t n = ::write(m_replace.Descriptor(), m_buffer.data() + done, m_buffer.size() - done);
      // An interrupted call wrote nothing and is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes counts as a failure too; otherwise the loop could spin without
      // progress.
      if (n <= 0) {
        m_error = n < 0 ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    // Also empties the buffer after a failure; the lost rest does not matter, because m_error
    // stops later writes and makes Commit abort.
    m_buffer.clear();
  }

  CSafeReplace m_replace;
  std::string m_buffer;
  LONG m_error = ERROR_SUCCESS;
  int m_writes = 0;
};

// A set m_printer means the print service; without it the surface writes a PDF to m_file.
class CQtPrintSurface : public CPrintSurface {
 public:
  explicit CQtPrintSurface(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {
    // Layout and resolution are copied once, so the printer's orientation has to be set before it
    // is handed over.
    m_layout = m_printer->pageLayout();
    m_dpi = m_printer->resolution();
  }
  CQtPrintSurface(QPageLayout layout, std::string file) : m_layout(std::move(layout)), m_dpi(kPdfDpi), m_file(std::move(file)) {}
  ~CQtPrintSurface() override { AbortDoc(); }

  int GetDeviceCaps(int index) const override {
    const QRect paint = m_layout.paintRectPixels(m_dpi);
    const QRect full = m_layout.fullRectPixels(m_dpi);
    const QRectF paintMm = m_layout.paintRect(QPageLayout::Millimeter);
    switch (index) {
      case TECHNOLOGY: return DT_RASPRINTER;
      case HORZSIZE: return static_cast<int>(paintMm.width());
      case VERTSIZE: return static_cast<int>(paintMm.height());
      case HORZRES: return paint.width();
      case VERTRES: return paint.height();
      case LOGPIXELSX:
      case LOGPIXELSY: return m_dpi;
      case PHYSICALWIDTH: return full.width();
      case PHYSICALHEIGHT: return full.height();
      // The gap between the sheet's edge and the printable area; 0 for the PDF printer, which has
      // no margins.
      case PHYSICALOFFSETX: return paint.left() - full.left();
      case PHYSICALOFFSETY: return paint.top() - full.top();
      case BITSPIXEL: return 24;
      case NUMCOLORS: return -1;
      default: return 0;
    }
  }

  LONG StartDoc(const std::string& name) override {
    m_pages = 0;
    const QString title = QString::fromStdString(CodePageToUtf8(CP_ACP, name));
    // Only the title is set for a real printer. The job starts when the painter begins on the
    // first page, so a refusal shows up in StartPage.
    if (m_printer) {
      m_printer->setDocName(title);
      return ERROR_SUCCESS;
    }
    m_device = std::make_unique<CPdfFileDevice>();
    const LONG result = m_device->Begin(m_file);
    if (result != ERROR_SUCCESS) {
      m_device.reset();
      return result;
    }
    // The writer keeps a plain pointer to the device, so m_pdf has to be destroyed before
    // m_device.
    m_pdf = std::make_unique<QPdfWriter>(m_device.get());
    m_pdf->setResolution(m_dpi);
    m_pdf->setPageLayout(m_layout);
    m_pdf->setTitle(title);
    m_pdf->setCreator(QStringLiteral("VR-LMD420 Maintenance Console"));
    return ERROR_SUCCESS;
  }

  LONG StartPage() override {
    QPagedPaintDevice* device = m_printer ? static_cast<QPagedPaintDevice*>(m_printer.get()) : m_pdf.get();
    if (device == nullptr) return ERROR_INVALID_HANDLE;
    // Beginning the painter already opens the first page; newPage is needed from the second one
    // on.
    if (m_pages == 0) {
      if (!m_painter.begin(device)) return Failure();
    } else if (!device->newPage()) {
      return Failure();
    }
    ++m_pages;
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    return Status();
  }

  // Nothing is closed here: Qt finishes the page at the next newPage or at the painter's end. This
  // only reports errors that have come up so far.
  LONG EndPage() override { return Status(); }

  LONG EndDoc() override {
    LONG result = ERROR_SUCCESS;
    // Ending the painter makes the PDF engine write the end of the file, so it must come before
    // Commit.
    if (m_painter.isActive() && !m_painter.end()) result = Failure();
    if (result == ERROR_SUCCESS) result = Status();
    if (m_device) {
      // A document without a page writes nothing.
      if (m_pages == 0 || result != ERROR_SUCCESS) {
        m_device->Abort();
      } else {
        result = m_device->Commit();
      }
    }
    m_pdf.reset();
    m_device.reset();
    return result;
  }

  void AbortDoc() override {
    // The printer is told to abort while the painter is still active; ending the painter first
    // would complete the job instead of cancelling it. With nothing running the whole method does
    // nothing, so the destructor can call it after EndDoc.
    if (m_printer && m_painter.isActive()) m_printer->abort();
    if (m_painter.isActive()) m_painter.end();
    if (m_device) m_device->Abort();
    m_pdf.reset();
    m_device.reset();
  }

  void SelectFont(const LOGFONT& font) override {
    CFont f;
    f.CreateFontIndirect(&font);
    // The heights are printer pixels: drawn unscaled.
    if (m_painter.isActive()) m_painter.setFont(f.ToQFont(96));
  }

  void SelectPen(int style, int width, COLORREF color) override {
    if (!m_painter.isActive()) return;
    if (style == PS_NULL) {
      m_painter.setPen(Qt::NoPen);
      return;
    }
    QPen pen(ToColor(color));
    pen.setWidth(width < 1 ? 1 : width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
  }

  void SetBkColor(COLORREF color) override { m_bk = color; }

  void FrameRect(const RECT& rect, COLORREF color) override {
    // Right and bottom are exclusive: a rectangle from 10 to 110 is 100 pixels wide and its right
    // edge is drawn at 109.
    if (!m_painter.isActive() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    const QColor c = ToColor(color);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Four filled strips instead of a stroked outline keep the frame independent of the selected
    // pen.
    m_painter.fillRect(QRect(rect.left, rect.top, w, 1), c);
    m_painter.fillRect(QRect(rect.left, rect.bottom - 1, w, 1), c);
    m_painter.fillRect(QRect(rect.left, rect.top, 1, h), c);
    m_painter.fillRect(QRect(rect.right - 1, rect.top, 1, h), c);
  }

  void MoveTo(int x, int y) override { m_pos = QPoint(x, y); }

  void LineTo(int x, int y) override {
    if (m_painter.isActive()) m_painter.drawLine(m_pos, QPoint(x, y));
    m_pos = QPoint(x, y);
  }

  void DrawText(const std::string& text, const RECT& rect, UINT format) override {
    if (!m_painter.isActive() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    QString s = QString::fromStdString(CodePageToUtf8(CP_ACP, text));
    // DT_CENTER wins when DT_RIGHT is set as well.
    int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
      flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
      // A single line has no breaks, so a line feed prints as a space.
      s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    } else {
      flags |= Qt::AlignTop;
      if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
    }
    // Without DT_NOPREFIX an ampersand is not printed but underlines the character after it.
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    const QRect r(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // Save and restore keep the clip and the black text pen from reaching later calls, so the pen
    // for LineTo survives.
    m_painter.save();
    if (!(format & DT_NOCLIP)) m_painter.setClipRect(r);
    // Measured with the same flags as the drawing, so the background covers just the area of the
    // text, cut to the rectangle.
    const QRect bound = m_painter.boundingRect(r, flags, s);
    m_painter.fillRect(bound.intersected(r), ToColor(m_bk));
    m_painter.setPen(QColor(0, 0, 0));
    m_painter.drawText(r, flags, s);
    m_painter.restore();
  }

 private:
  // The failure of a call the print service or the file refused.
  LONG Failure() const {
    const LONG status = Status();
    return status != ERROR_SUCCESS ? status : ERROR_GEN_FAILURE;
  }
  LONG Status() const {
    // Qt's PDF engine does not report write errors, so the device's stored error is asked for
    // directly.
    if (m_device && m_device->Error() != ERROR_SUCCESS) return m_device->Error();
    if (m_printer && (m_printer->printerState() == QPrinter::Error || m_printer->printerState() == QPrinter::Aborted))
      return ERROR_GEN_FAILURE;
    return ERROR_SUCCESS;
  }

  std::unique_ptr<QPrinter> m_printer;
  QPageLayout m_layout;
  int m_dpi;
  std::string m_file;
  std::unique_ptr<CPdfFileDevice> m_device;
  std::unique_ptr<QPdfWriter> m_pdf;
  QPainter m_painter;
  QPoint m_pos;
  COLORREF m_bk = RGB(255, 255, 255);
  // Pages begun in this document; 0 makes StartPage begin the painter and EndDoc discard the PDF.
  int m_pages = 0;
};

}  // namespace

// On failure returns null with the reason in error; otherwise the caller owns the surface.
std::unique_ptr<CPrintSurface> MakeQtPrintSurface(const std::string& printerName, bool landscape,
                                                  const std::string& outputFile, LONG& error) {
  error = ERROR_SUCCESS;
  const QPageLayout::Orientation orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  const std::string name = printerName.empty() ? GetDefaultPrinterName() : printerName;
  if (name == PDF_PRINTER_NAME) {
    const std::string file = outputFile.empty() ? GetPdfPrinterFile() : outputFile;
    if (file.empty()) {
      error = ERROR_INVALID_PARAMETER;
      return nullptr;
    }
    QPageLayout layout(PdfPaper(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return std::make_unique<CQtPrintSurface>(layout, file);
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(CodePageToUtf8(CP_ACP, name)));
  if (info.isNull()) {
    error = ERROR_FILE_NOT_FOUND;
    return nullptr;
  }
  // The printer's own defaults (its paper among them); the orientation alone is set.
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  printer->setPageOrientation(orientation);
  // Keeps the painter's origin at the printable area's corner, not the sheet's.
  printer->setFullPage(false);
  VRLM_TRACE("print", "printer \"%s\"", name.c_str());
  return std::make_unique<CQtPrintSurface>(std::move(printer));
}

void SetPdfPrinterPaper(int widthMm, int heightMm) {
  Pdf().widthMm = widthMm;
  Pdf().heightMm = heightMm;
}

// Read again before each write, so a change also affects a document already being written.
void SetPdfWriteFaultHook(std::function<LONG(int)> hook) { Pdf().writeFault = std::move(hook); }
