// File, colour and printer dialogs, the printers, clipboard, drag and drop, the browser and
// program start without a shell, and the single-instance lock with its hand-over channel.
#include "platform/ui/CommonDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMimeData>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QSpinBox>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>

#include "platform/ui/App.h"
#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// --- file dialog -----------------------------------------------------------------------------------
namespace {
// A path travels as the file system's bytes (UTF-8), never through the process code page: a
// name the code page cannot show would otherwise become another name.
QString FromPathBytes(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}
std::string ToPathBytes(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The window a common dialog belongs to, activated again when the dialog ends, as a dialog of
// the layer does: the keyboard goes back to it, also where no window manager hands it back.
class COwnerActivation {
 public:
  // Takes the top-level window around the owner's widget, since that is what can be activated. An
  // owner that is null or has no widget leaves the pointer null: the dialog then has no parent and
  // nothing is activated afterwards.
  explicit COwnerActivation(CWnd* owner)
      : m_owner(owner != nullptr && owner->GetWidget() != nullptr ? owner->GetWidget()->window() : nullptr) {}
  ~COwnerActivation() {
    if (m_owner && m_owner->isVisible()) m_owner->activateWindow();
  }
  QWidget* Window() const { return m_owner.data(); }

 private:
  // A QPointer, because the owner can be destroyed while the dialog runs its own event loop. It
  // then turns null by itself, and the destructor skips the activation instead of touching a dead
  // widget.
  QPointer<QWidget> m_owner;
};
}  // namespace

// Null strings are stored as empty ones, and DoModal takes an empty string to mean that the
// setting was not given.
CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : CDialog(0, parent), m_open(openFileDialog != FALSE), m_defaultExt(defaultExt ? defaultExt : ""),
      m_fileName(fileName ? fileName : ""), m_filter(filter ? filter : ""), m_flags(flags) {}

CFileDialog::~CFileDialog() = default;

std::string CFileDialog::ConvertFilter(const char* filter) {
  // "Name (*.a)|*.a|All (*.*)|*.*||" -> "Name (*.a);;All (*)"
  std::string f = filter ? filter : "";
  std::vector<std::string> parts;
  std::string cur;
  for (char c : f) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Keeps a last part that has no closing '|', so "Text|*.txt" yields two parts just as
  // "Text|*.txt||" yields its pair.
  if (!cur.empty()) parts.push_back(cur);
  std::string out;
  // Walks the parts in pairs of name and patterns. The test i + 1 < size() drops a name without
  // patterns and also holds for an empty list, where size() - 1 would wrap around.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty name marks the end of the list, so whatever follows a "||" is not read.
    if (parts[i].empty()) break;
    std::string name = parts[i];
    std::string patterns = parts[i + 1];
    for (char& c : patterns) {
      // Qt separates the patterns of one filter by spaces: "*.a;*.b" becomes "*.a *.b".
      if (c == ';') c = ' ';
    }
    // For Qt "*.*" matches only names that contain a dot, so it is turned into "*", which also
    // shows files without an extension.
    size_t pos = 0;
    while ((pos = patterns.find("*.*", pos)) != std::string::npos) patterns.replace(pos, 3, "*");
    // The label ends at the first '(' because the pattern list is appended again below. "Text
    // (*.txt)" is cut to "Text" and comes out as "Text (*.txt)", not with two lists.
    size_t paren = name.find('(');
    std::string label = paren == std::string::npos ? name : name.substr(0, paren);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (!out.empty()) out += ";;";
    out += label + " (" + patterns + ")";
  }
  return out;
}

INT_PTR CFileDialog::DoModal() {
  // Declared before the dialog, so it is destroyed after it: the owner is activated once the
  // dialog is gone. Moving it below the dialog would reverse that order.
  const COwnerActivation owner(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
  QFileDialog dialog(owner.Window());
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  // Only an open dialog with OFN_FILEMUSTEXIST insists on an existing file. Saving has to accept a
  // name that does not exist yet.
  dialog.setFileMode(m_open ? ((m_flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile) : QFileDialog::AnyFile);
  if (!m_open && !(m_flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  std::string filters = ConvertFilter(m_filter.c_str());
  if (!filters.empty()) dialog.setNameFilter(ToQString(filters));
  if (!m_defaultExt.empty()) dialog.setDefaultSuffix(ToQString(m_defaultExt));
  if (!m_initialDir.empty()) dialog.setDirectory(FromPathBytes(m_initialDir));
  if (!m_title.empty()) dialog.setWindowTitle(ToQString(m_title));
  if (!m_fileName.empty()) dialog.selectFile(FromPathBytes(m_fileName));
  // A window of the layer stands for the dialog, so that other code can end it.
  m_result = IDCANCEL;
  // Reset on each run, so that the end of an earlier DoModal on the same object is not taken for
  // the end of this one.
  m_ended = false;
  CreateEx(0, "#32770", m_title.c_str(), WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0);
  m_dialog = &dialog;
  int r = dialog.exec();
  m_dialog = nullptr;
  if (m_hWnd) DestroyWindow();
  // A result other than IDOK set through EndDialog is returned as it is. IDOK is returned only
  // when the Qt dialog itself was accepted with a file; in the other cases m_path keeps its
  // earlier value.
  if (m_ended && m_result != IDOK) return m_result;
  if (r != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return IDCANCEL;
  m_path = ToPathBytes(dialog.selectedFiles().front());
  return IDOK;
}

LRESULT CFileDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    EndDialog(IDCANCEL);
    return 0;
  }
  return CDialog::DefWindowProc(message, wParam, lParam);
}

// EndDialog (also from IDCANCEL and WM_CLOSE sent by other code) closes the Qt dialog.
void CFileDialog::OnEndDialog() {
  // m_dialog is set only while exec() runs; outside that time there is nothing to close.
  if (m_dialog) m_dialog->reject();
}

// The four getters split m_path on demand. For "/data/plan.tar.gz" the file name is "plan.tar.gz",
// the extension "gz" without its dot, the title "plan.tar" (up to the last dot) and the folder
// "/data".
std::string CFileDialog::GetFileName() const { return ToPathBytes(QFileInfo(FromPathBytes(m_path)).fileName()); }
std::string CFileDialog::GetFileExt() const { return ToPathBytes(QFileInfo(FromPathBytes(m_path)).suffix()); }
std::string CFileDialog::GetFileTitle() const { return ToPathBytes(QFileInfo(FromPathBytes(m_path)).completeBaseName()); }
std::string CFileDialog::GetFolderPath() const { return ToPathBytes(QFileInfo(FromPathBytes(m_path)).absolutePath()); }


// --- colour dialog --------------------------------------------------------------------------------------
CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd* parent) : CDialog(0, parent), m_color(initial) {}

// m_color is both the colour shown first and the result. It is overwritten only after OK, so
// GetColor still gives the earlier colour after a cancel.
INT_PTR CColorDialog::DoModal() {
  const COwnerActivation owner(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
  QColorDialog dialog(ToQColor(m_color), owner.Window());
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  m_color = FromQColor(dialog.selectedColor());
  return IDOK;
}

// --- printers ----------------------------------------------------------------------------------------
const char* const PDF_PRINTER_NAME = "PDF file";

namespace {
// One path for the whole process, shared by all users of the PDF-file printer, and empty until
// SetPdfPrinterFile is called.
std::string g_pdfFile;
}

std::vector<std::string> EnumPrinterNames() {
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(FromQString(n));
  // Added after the system's printers, so the list has at least this entry even where no printer
  // is installed.
  names.emplace_back(PDF_PRINTER_NAME);
  return names;
}

std::string GetDefaultPrinterName() {
  QString d = QPrinterInfo::defaultPrinterName();
  return d.isEmpty() ? std::string(PDF_PRINTER_NAME) : FromQString(d);
}

void SetPdfPrinterFile(const std::string& path) { g_pdfFile = path; }
std::string GetPdfPrinterFile() { return g_pdfFile; }

CPrintDialog::CPrintDialog(BOOL, DWORD, CWnd* parent) : CDialog(0, parent), m_printer(GetDefaultPrinterName()) {}

INT_PTR CPrintDialog::DoModal() {
  const COwnerActivation owner(m_pParentWnd ? m_pParentWnd : AfxGetMainWnd());
  QDialog dialog(owner.Window());
  dialog.setWindowTitle(QStringLiteral("Print"));
  // The form and the widgets below are children of the dialog, which lives on the stack and
  // deletes them with itself. Their values must therefore be read before this method returns.
  auto* form = new QFormLayout(&dialog);
  auto* printers = new QComboBox(&dialog);
  for (const auto& n : EnumPrinterNames()) printers->addItem(ToQString(n));
  // Selects the entry with this exact text. If the stored printer is no longer in the list, the
  // selection stays on the first entry.
  printers->setCurrentText(ToQString(m_printer));
  auto* orientation = new QComboBox(&dialog);
  orientation->addItem(QStringLiteral("Portrait"));
  orientation->addItem(QStringLiteral("Landscape"));
  orientation->setCurrentIndex(m_landscape ? 1 : 0);
  auto* copies = new QSpinBox(&dialog);
  // A stored count outside 1 to 99 is clamped by the spin box, so an accepted dialog leaves
  // m_copies within that range.
  copies->setRange(1, 99);
  copies->setValue(m_copies);
  form->addRow(QStringLiteral("Printer:"), printers);
  form->addRow(QStringLiteral("Orientation:"), orientation);
  form->addRow(QStringLiteral("Copies:"), copies);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // The choice is copied to the members only after OK. Cancel keeps the printer, orientation and
  // copies as they were.
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  m_printer = FromQString(printers->currentText());
  m_landscape = orientation->currentIndex() == 1;
  m_copies = copies->value();
  return IDOK;
}

// Returns null when the device context cannot be set up, so the caller must test the pointer. Only
// the printer and the orientation are passed on; the number of copies has to be read through
// GetCopies.
CDC* CPrintDialog::CreatePrinterDC() const {
  auto* dc = new CDC;
  if (!dc->CreatePrinterDC(m_printer, m_landscape)) {
    delete dc;
    return nullptr;
  }
  return dc;
}

// --- clipboard ----------------------------------------------------------------------------------------
namespace {
// The registered formats, from cleaned name to number. As a function-local static the map is built
// on first use, so it also works for calls made during static initialisation. Entries are not
// removed, and RegisterClipboardFormat relies on that.
std::map<std::string, UINT>& Formats() {
  static std::map<std::string, UINT> formats;
  return formats;
}
// Gives the MIME type under which a format travels. A format registered as "My Data" is stored as
// "My_Data" and becomes "application/x-vrlm-My_Data"; an unregistered number such as 700 becomes
// "application/x-vrlm-format-700". The search is linear because the map is ordered by name.
QString MimeOf(UINT format) {
  if (format == CF_TEXT) return QStringLiteral("text/plain");
  for (const auto& f : Formats()) {
    if (f.second == format) return QStringLiteral("application/x-vrlm-") + QString::fromStdString(f.first);
  }
  return QStringLiteral("application/x-vrlm-format-%1").arg(format);
}
// Owned here until CloseClipboard passes it to Qt's clipboard, which then deletes it. Null means
// that nothing was changed since the last hand-over.
QMimeData* g_pending = nullptr;  // built between OpenClipboard and CloseClipboard
bool g_open = false;

// Shared by the clipboard and drag and drop, so both write the same layout, which TakeFrom reads
// back. CF_TEXT is stored twice: as Unicode text for other programs, and as the exact bytes,
// including whatever follows the terminator, for readers that use TakeFrom.
void PutInto(QMimeData* mime, UINT format, const std::string& bytes) {
  if (format == CF_TEXT) {
    // Text up to its terminator, in the process code page.
    std::string text = bytes.substr(0, bytes.find('\0'));
    mime->setText(ToQString(text));
    mime->setData(QStringLiteral("application/x-vrlm-cf-text"), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  } else {
    mime->setData(MimeOf(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  }
}

// The counterpart of PutInto. On success the old content of bytes is replaced; on false it is left
// untouched.
bool TakeFrom(const QMimeData* mime, UINT format, std::string& bytes) {
  if (!mime) return false;
  if (format == CF_TEXT) {
    // The exact bytes are preferred to the Unicode text, because a trip through Unicode can lose
    // what the code page cannot express and the text ends at the first terminator.
    if (mime->hasFormat(QStringLiteral("application/x-vrlm-cf-text"))) {
      QByteArray raw = mime->data(QStringLiteral("application/x-vrlm-cf-text"));
      bytes.assign(raw.constData(), static_cast<size_t>(raw.size()));
      return true;
    }
    if (!mime->hasText()) return false;
    bytes = FromQString(mime->text());
    // Text from another program comes without a terminator, while readers of CF_TEXT expect one:
    // "abc" is returned as four bytes.
    bytes.push_back('\0');
    return true;
  }
  QString m = MimeOf(format);
  if (!mime->hasFormat(m)) return false;
  QByteArray raw = mime->data(m);
  bytes.assign(raw.constData(), static_cast<size_t>(raw.size()));
  return true;
}
}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  std::string n = name ? name : "";
  if (n.empty()) return 0;
  // The name becomes part of a MIME type, so other characters are replaced. Names that differ only
  // in those characters share one format: "My Data" and "My_Data" get the same number.
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  }
  auto it = Formats().find(n);
  if (it != Formats().end()) return it->second;
  // The count serves as the next free number: the first format gets 0xC000, the second 0xC001.
  // This stays unique only as long as no entry is removed from the map.
  UINT id = 0xC000u + static_cast<UINT>(Formats().size());
  Formats()[n] = id;
  return id;
}

// The flag only guards against a second opening within this process. It does not lock the system
// clipboard against other programs.
BOOL OpenClipboard(CWnd*) {
  if (g_open) return FALSE;
  g_open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!g_open) return FALSE;
  g_open = false;
  // Publishes everything that was collected in one step. If nothing was set or emptied, the system
  // clipboard is left alone, so opening it just to read does not wipe it.
  if (g_pending && qApp) {
    QApplication::clipboard()->setMimeData(g_pending);
    g_pending = nullptr;
  }
  return TRUE;
}

// While the clipboard is open, emptying only starts a new, empty set of data. The system clipboard
// keeps its content until CloseClipboard publishes that set.
BOOL EmptyClipboard() {
  delete g_pending;
  g_pending = new QMimeData;
  if (!g_open && qApp) QApplication::clipboard()->clear();
  return TRUE;
}

BOOL SetClipboardData(UINT format, const std::string& bytes) {
  if (!qApp) return FALSE;
  // Between open and close the formats gather in one object, so that one copy can offer several of
  // them. Publishing each by itself would let the last one replace the others.
  if (g_open) {
    if (!g_pending) g_pending = new QMimeData;
    PutInto(g_pending, format, bytes);
    return TRUE;
  }
  // Outside an open clipboard the data is published at once and replaces the whole content,
  // including other formats.
  auto* mime = new QMimeData;
  PutInto(mime, format, bytes);
  QApplication::clipboard()->setMimeData(mime);
  return TRUE;
}

// Reads the system clipboard, not the pending set: data put in since OpenClipboard can be read
// only after CloseClipboard.
BOOL GetClipboardData(UINT format, std::string& bytes) {
  if (!qApp) return FALSE;
  return TakeFrom(QApplication::clipboard()->mimeData(), format, bytes) ? TRUE : FALSE;
}

// Fetches the data and throws it away, so a test costs as much as a read.
BOOL IsClipboardFormatAvailable(UINT format) {
  std::string dummy;
  return GetClipboardData(format, dummy);
}

// --- drag and drop --------------------------------------------------------------------------------------
void CDataObject::SetData(UINT format, const std::string& bytes) {
  // Keeps one entry per format: a second call for the same format replaces the bytes in place, and
  // a new format goes to the end.
  for (auto& d : m_data) {
    if (d.first == format) {
      d.second = bytes;
      return;
    }
  }
  m_data.emplace_back(format, bytes);
}

BOOL CDataObject::IsDataAvailable(UINT format) const {
  for (const auto& d : m_data) {
    if (d.first == format) return TRUE;
  }
  return FALSE;
}

// Leaves bytes untouched when the format is missing. An entry with empty bytes still counts as
// present, so the return value has to be tested, not the length.
BOOL CDataObject::GetData(UINT format, std::string& bytes) const {
  for (const auto& d : m_data) {
    if (d.first == format) {
      bytes = d.second;
      return TRUE;
    }
  }
  return FALSE;
}

namespace {
// The caller owns the result; DoDragDrop passes it on to the QDrag.
QMimeData* ToMime(const CDataObject& data) {
  auto* mime = new QMimeData;
  for (const auto& d : data.m_data) PutInto(mime, d.first, d.second);
  return mime;
}

// Picks out only CF_TEXT and the formats registered in this process, so a target must register its
// formats before the drag arrives or it will not see their data.
CDataObject FromMime(const QMimeData* mime) {
  CDataObject data;
  std::string bytes;
  if (TakeFrom(mime, CF_TEXT, bytes)) data.SetData(CF_TEXT, bytes);
  for (const auto& f : Formats()) {
    if (TakeFrom(mime, f.second, bytes)) data.SetData(f.second, bytes);
  }
  return data;
}

Qt::DropActions ToActions(DWORD effects) {
  Qt::DropActions a;
  if (effects & DROPEFFECT_COPY) a |= Qt::CopyAction;
  if (effects & DROPEFFECT_MOVE) a |= Qt::MoveAction;
  if (effects & DROPEFFECT_LINK) a |= Qt::LinkAction;
  return a;
}

// Whatever is not a plain copy, move or link, such as an ignored drop, is reported as no effect.
DWORD FromAction(Qt::DropAction a) {
  switch (a) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

// Qt wants a single action while an effect may have several bits set. Move goes before copy and
// copy before link, so 3 (copy and move) gives a move.
Qt::DropAction ToAction(DWORD effect) {
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

DWORD KeyState(Qt::MouseButtons b, Qt::KeyboardModifiers m) { return static_cast<DWORD>(MouseKeys(b, m)); }

// Turns the Qt drag events of one widget into calls on the CDropTarget and carries the chosen
// effect from one event to the next. It holds a plain pointer to the target, which owns the filter
// and deletes it in Revoke. Handled events return true, so the widget does not see them.
class DropFilter : public QObject {
 public:
  DropFilter(CDropTarget* target, HWND hwnd) : m_target(target), m_hwnd(hwnd) {}
  bool eventFilter(QObject* watched, QEvent* ev) override {
    // The window object may be gone while Qt still tears its widget down.
    CWnd* wnd = CWnd::FromHandle(m_hwnd) ? m_target->m_wnd : nullptr;
    if (!wnd || watched != wnd->GetWidget()) return false;
    switch (ev->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // One cast serves both events, because QDragEnterEvent is derived from QDragMoveEvent.
        auto* de = static_cast<QDragMoveEvent*>(ev);
        CDataObject data = FromMime(de->mimeData());
        QPoint p = de->position().toPoint();
        DWORD e = ev->type() == QEvent::DragEnter
                      ? m_target->OnDragEnter(wnd, data, KeyState(de->buttons(), de->modifiers()), POINT{p.x(), p.y()})
                      : m_target->OnDragOver(wnd, data, KeyState(de->buttons(), de->modifiers()), POINT{p.x(), p.y()});
        // Stored on every enter and move, so that the drop uses the answer for the last point
        // reported.
        m_effect = e;
        if (ev->type() == QEvent::DragEnter && e == DROPEFFECT_NONE) {
          // Still accepted: Qt sends the moves only to a widget that took the enter, and the
          // target may want the drop at another point of the window.
          de->setDropAction(Qt::IgnoreAction);
          de->accept();
        } else if (e == DROPEFFECT_NONE) {
          de->ignore();
        } else {
          de->setDropAction(ToAction(e));
          de->accept();
        }
        return true;
      }
      case QEvent::DragLeave:
        m_effect = DROPEFFECT_NONE;
        m_target->OnDragLeave(wnd);
        return true;
      case QEvent::Drop: {
        // The drop carries the effect the target chose last (Qt would propose its own); none
        // chosen, there is no drop.
        auto* de = static_cast<QDropEvent*>(ev);
        CDataObject data = FromMime(de->mimeData());
        QPoint p = de->position().toPoint();
        DWORD effect = m_effect;
        // Cleared before OnDrop runs, so that the effect of this drag cannot carry over into a
        // later one, whatever OnDrop does.
        m_effect = DROPEFFECT_NONE;
        if (effect != DROPEFFECT_NONE && m_target->OnDrop(wnd, data, effect, POINT{p.x(), p.y()})) {
          de->setDropAction(ToAction(effect));
          de->accept();
        } else {
          de->ignore();
        }
        return true;
      }
      default:
        return false;
    }
  }
  CDropTarget* m_target;
  HWND m_hwnd;
  DWORD m_effect = DROPEFFECT_NONE;
};
}  // namespace

// Blocks until the drag ends, while Qt goes on delivering events, so other code of the program can
// run in the meantime.
DWORD DoDragDrop(CWnd* source, const CDataObject& data, DWORD allowedEffects) {
  if (!source || !source->GetWidget()) return DROPEFFECT_NONE;
  // Not deleted here: Qt disposes of the drag object itself once the drag is over. It also takes
  // over the data set on it.
  auto* drag = new QDrag(source->GetWidget());
  drag->setMimeData(ToMime(data));
  return FromAction(drag->exec(ToActions(allowedEffects)));
}

// Revoke deletes the filter, whose pointer to this target would otherwise dangle.
CDropTarget::~CDropTarget() { Revoke(); }

BOOL CDropTarget::Register(CWnd* wnd) {
  // A target serves one window at a time; it has to be revoked before it can be registered again.
  if (!wnd || !wnd->GetWidget() || m_wnd) return FALSE;
  m_wnd = wnd;
  // The handle is kept beside the pointer because the window may be destroyed first. Revoke and
  // the filter look the handle up before they touch the pointer.
  m_hwnd = wnd->m_hWnd;
  wnd->GetWidget()->setAcceptDrops(true);
  m_filter = new DropFilter(this, m_hwnd);
  wnd->GetWidget()->installEventFilter(m_filter);
  return TRUE;
}

void CDropTarget::Revoke() {
  // The window may be gone already: only a live handle is looked at.
  if (m_wnd && CWnd::FromHandle(m_hwnd) && m_wnd->GetWidget() && m_filter) m_wnd->GetWidget()->removeEventFilter(m_filter);
  // Deleting null does nothing, so Revoke may be called repeatedly or without a Register, as the
  // destructor may do.
  delete m_filter;
  m_filter = nullptr;
  m_wnd = nullptr;
  m_hwnd = 0;
}

// The defaults refuse everything. For a drop to happen a derived class has to return an effect
// while the drag is over the window and accept it in OnDrop.
DWORD CDropTarget::OnDragEnter(CWnd*, const CDataObject&, DWORD, POINT) { return DROPEFFECT_NONE; }
DWORD CDropTarget::OnDragOver(CWnd*, const CDataObject&, DWORD, POINT) { return DROPEFFECT_NONE; }
BOOL CDropTarget::OnDrop(CWnd*, const CDataObject&, DWORD, POINT) { return FALSE; }

// --- shell -----------------------------------------------------------------------------------------------
namespace {
ShellHook g_shellHook;
}

// An empty function takes the hook away again and brings back the real browser and program start.
void SetShellHookForTest(ShellHook hook) { g_shellHook = std::move(hook); }

BOOL OpenInBrowser(const std::string& pageOrUrl) {
  // Comes before the test for an empty page, so a recorder sees empty requests too and decides the
  // result itself.
  if (g_shellHook) return g_shellHook("", {pageOrUrl});
  if (pageOrUrl.empty()) return FALSE;
  QString s = ToQString(pageOrUrl);
  QUrl url = QUrl(s, QUrl::StrictMode);
  // A scheme of no letters is a plain path, and one of a single letter is a drive:
  // "/usr/share/help.html" has none and "C:/help/a.htm" gives "c", so both are opened as local
  // files. "https" is long enough to stay a URL.
  if (!url.isValid() || url.scheme().size() <= 1) url = QUrl::fromLocalFile(QDir::fromNativeSeparators(s));
  return QDesktopServices::openUrl(url) ? TRUE : FALSE;
}

BOOL StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  if (g_shellHook) return g_shellHook(program, arguments);
  if (program.empty()) return FALSE;
  QStringList args;
  for (const auto& a : arguments) args << ToQString(a);
  // The program runs on its own and is not waited for: TRUE says that it was started, not how it
  // ended. Each argument arrives as one, even with spaces in it.
  return QProcess::startDetached(ToQString(program), args) ? TRUE : FALSE;
}

// --- single instance ------------------------------------------------------------------------------------
// The hand-over channel is a Unix stream socket of the user's runtime folder, served on the
// user-interface thread through socket notifiers. One message a connection: a 4-byte length
// (little-endian) and that many bytes, at most 64 KiB; the first instance answers "OK" once it
// has the whole message. A connection that sends more than that, or ends early, is closed.
namespace {
// Checked on both sides: HandOver refuses a longer message before connecting, and Read drops a
// connection that announces one.
constexpr quint32 kMaxHandOver = 65536;

// What one connection has sent so far, kept between notifier signals because a message may arrive
// in pieces. The descriptor is a plain number that this struct does not close; Drop does that.
struct SHandOverClient {
  int fd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  std::string received;
};
}  // namespace

struct CSingleInstance::Impl {
  std::string name;
  // The lock: an flock on the lock file, which the system lets go when the process ends in any
  // way, so that no lock is ever left behind and none has to be judged stale (nor written
  // durably, as a lock file whose content is the lock must be).
  int lockFd = -1;
  int listenFd = -1;
  std::unique_ptr<QSocketNotifier> listener;
  // Keyed by descriptor. The system can give a closed number to the next connection, so Drop
  // closes the descriptor and erases its entry together.
  std::map<int, std::unique_ptr<SHandOverClient>> clients;
  std::function<void(const std::string&)> handler;

  void Drop(int fd) {
    auto it = clients.find(fd);
    if (it == clients.end()) return;
    // Switched off before the descriptor is closed, so that the notifier, which lives on until the
    // event loop deletes it, does not watch a closed or reused number.
    it->second->notifier->setEnabled(false);
    it->second->notifier.release()->deleteLater();  // may be the notifier now signalling
    ::close(fd);
    clients.erase(it);
  }
  // Takes connections until accept4 fails, which it does at once when none is waiting, as the
  // listening socket does not block. The accepted sockets are non-blocking too; otherwise Read
  // would stall the user interface.
  void Accept() {
    for (;;) {
      const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      auto client = std::make_unique<SHandOverClient>();
      client->fd = fd;
      client->notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
      // The lambda keeps the descriptor, not a pointer to the client, and Read looks the client up
      // again. With the notifier as context the connection ends together with it.
      QObject::connect(client->notifier.get(), &QSocketNotifier::activated, client->notifier.get(),
                       [this, fd] { Read(fd); });
      clients[fd] = std::move(client);
    }
  }
  // Runs whenever data arrives: takes what is there, then decides whether the message is
  // incomplete (return and wait), wrong (drop) or whole (answer and deliver). Drop frees the
  // client, so the reference to it must not be used afterwards.
  void Read(int fd) {
    auto it = clients.find(fd);
    if (it == clients.end()) return;
    SHandOverClient& client = *it->second;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      // Zero means that the other side has closed. A sender must therefore keep its connection
      // open until the answer comes, as HandOver does; closing straight after sending can lose the
      // message.
      if (n <= 0) {
        Drop(fd);  // ended (or failed) before the whole message came
        return;
      }
      client.received.append(buffer, static_cast<size_t>(n));
      // Stops once more than the largest valid message is buffered, so a connection cannot make
      // the buffer grow without end. The length test below then drops it.
      if (client.received.size() > 4 + kMaxHandOver) break;
    }
    if (client.received.size() < 4) return;
    // Read as unsigned bytes, since a negative char would spoil the sum. The bytes 2C 01 00 00
    // give 44 + 1 * 256 = 300.
    const auto* b = reinterpret_cast<const unsigned char*>(client.received.data());
    const quint32 length = static_cast<quint32>(b[0]) | (static_cast<quint32>(b[1]) << 8) |
                           (static_cast<quint32>(b[2]) << 16) | (static_cast<quint32>(b[3]) << 24);
    if (length > kMaxHandOver || client.received.size() > 4 + static_cast<size_t>(length)) {
      Drop(fd);
      return;
    }
    if (client.received.size() < 4 + static_cast<size_t>(length)) return;
    // Copied out because Drop destroys the buffer. The answer and the Drop come before the
    // handler, so the sender does not wait for it and no connection is held if it takes long.
    const std::string message = client.received.substr(4);
    (void)::send(fd, "OK", 2, MSG_NOSIGNAL);
    Drop(fd);
    if (handler) handler(message);
  }
};

namespace {
QString UserTag() { return QString::number(static_cast<qulonglong>(getuid())); }
// Keeps '/' and '.' out of the file name, so the result stays one name inside the folder: "My
// App/2" becomes "My_App_2". Different names can end up the same.
QString SafeName(const std::string& name) {
  QString n = QString::fromStdString(name);
  for (QChar& c : n) {
    if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
  }
  return n;
}
QString LockDir() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}
// The socket address of a channel path; false when the path does not fit in one.
bool ChannelAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // Uses >= to leave room for the terminating zero, which the cleared structure supplies. A path
  // that is too long is refused, since a truncated one would name another socket.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}
// Waits until the socket can be read or written (`events`), at most until `deadline`.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Worked out anew on each turn, so that interruptions by signals do not lengthen the wait.
    // Less than a whole millisecond left counts as expired.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()));
    // Also true when poll reports an error or a hang-up; the caller's next socket call then shows
    // what happened.
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}
}  // namespace

// Opens and locks nothing, so an object can be made just to work out the paths, as HandOver does.
CSingleInstance::CSingleInstance(const std::string& name) : m_impl(std::make_unique<Impl>()) { m_impl->name = name; }

// The order matters: connections and notifiers go before their descriptors, and the socket file
// goes before the lock. If the lock were released first, a new instance could bind its own socket
// and have it unlinked here. An object that never acquired anything leaves the files alone.
CSingleInstance::~CSingleInstance() {
  while (!m_impl->clients.empty()) m_impl->Drop(m_impl->clients.begin()->first);
  m_impl->listener.reset();
  if (m_impl->listenFd >= 0) {
    ::close(m_impl->listenFd);
    ::unlink(ChannelName().c_str());  // still ours: the lock is held until below
  }
  // The lock file stays: removing it could let a start that opened it just now hold a lock of
  // its own on a name that the next start creates anew.
  if (m_impl->lockFd >= 0) ::close(m_impl->lockFd);
}

std::string CSingleInstance::LockPath() const {
  return (LockDir() + QStringLiteral("/") + SafeName(m_impl->name) + QStringLiteral("-") + UserTag() + QStringLiteral(".lock")).toStdString();
}

std::string CSingleInstance::ChannelName() const {
  // A path in the user's runtime folder (mode 0700), not a name in the shared temporary folder.
  return (LockDir() + QStringLiteral("/") + SafeName(m_impl->name) + QStringLiteral("-") + UserTag() + QStringLiteral(".sock"))
      .toStdString();
}

BOOL CSingleInstance::Acquire() {
  // A repeated call has to stop here: a second open of the same file would conflict with the lock
  // this process already holds, and flock would fail.
  if (m_impl->lockFd >= 0) return TRUE;
  // The file may well exist already; only the lock on it counts. O_CLOEXEC keeps the descriptor
  // out of programs started from here, which could otherwise hold the lock after this process has
  // ended.
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return FALSE;
  // LOCK_NB makes a later start fail at once instead of waiting for the first instance to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return FALSE;
  }
  m_impl->lockFd = fd;
  // The channel: without it this is still the first instance, only later starts cannot hand
  // their file over.
  const std::string channel = ChannelName();
  sockaddr_un address{};
  if (!ChannelAddress(channel, address)) return TRUE;
  // Reached only with the lock held, so the path removed below cannot belong to a running instance
  // that holds it. The removal is needed because bind fails on a path that exists.
  const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd < 0) return TRUE;
  ::unlink(channel.c_str());  // a channel left by a first instance that crashed
  // The folder is the user's alone; the socket is made so as well before it listens.
  if (::bind(listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::chmod(channel.c_str(), 0600) != 0 || ::listen(listenFd, 8) != 0) {
    ::close(listenFd);
    ::unlink(channel.c_str());
    return TRUE;
  }
  // Stored only after bind and listen have worked, so the destructor unlinks the path only if this
  // object served it.
  m_impl->listenFd = listenFd;
  m_impl->listener = std::make_unique<QSocketNotifier>(static_cast<qintptr>(listenFd), QSocketNotifier::Read);
  // A plain pointer will do, because the notifier belongs to the same Impl and is destroyed before
  // it.
  Impl* impl = m_impl.get();
  QObject::connect(m_impl->listener.get(), &QSocketNotifier::activated, m_impl->listener.get(), [impl] { impl->Accept(); });
  return TRUE;
}

// Without a handler a message is still answered with "OK" and then discarded. Messages are read
// only from the event loop, so setting the handler after Acquire but before returning to the loop
// misses none.
void CSingleInstance::SetHandOverHandler(std::function<void(const std::string&)> handler) { m_impl->handler = std::move(handler); }

// Blocks the calling thread until the answer or the deadline. It must not run on the thread that
// serves the first instance, whose notifiers could not fire in the meantime.
BOOL CSingleInstance::HandOver(const std::string& name, const std::string& message, int timeoutMs) {
  if (message.size() > kMaxHandOver) return FALSE;
  // One deadline covers connecting, sending and waiting for the answer together. With a timeout of
  // zero or less the call succeeds only if no step has to wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  CSingleInstance probe(name);
  sockaddr_un address{};
  if (!ChannelAddress(probe.ChannelName(), address)) return FALSE;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return FALSE;
  struct SClose {
    int fd;
    ~SClose() { ::close(fd); }
  } closer{fd};
  // When no first instance is listening, the socket file is absent or refuses the connection, and
  // the call fails at once instead of using up the timeout.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return FALSE;
    if (!WaitFor(fd, POLLOUT, deadline)) return FALSE;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return FALSE;
  }
  std::string data;
  const auto n = static_cast<quint32>(message.size());
  // Lowest byte first, as Read expects: a length of 300 is sent as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) data.push_back(static_cast<char>((n >> shift) & 0xFF));
  data += message;
  size_t sent = 0;
  while (sent < data.size()) {
    // May take only part of the data, so sent moves on by what was accepted. MSG_NOSIGNAL turns a
    // closed connection into an error here; otherwise SIGPIPE would end the process.
    const ssize_t w = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (w > 0) {
      sent += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return FALSE;
    } else {
      return FALSE;
    }
  }
  std::string answer;
  while (answer.size() < 2) {
    char buffer[2];
    // Asks only for the bytes still missing, so the answer cannot exceed two bytes even if it
    // comes one at a time. A connection closed before that ends in FALSE.
    const ssize_t r = ::recv(fd, buffer, sizeof buffer - answer.size(), 0);
    if (r > 0) {
      answer.append(buffer, static_cast<size_t>(r));
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLIN, deadline)) return FALSE;
    } else {
      return FALSE;
    }
  }
  // TRUE means that the first instance has received the whole message, not that its handler has
  // dealt with it.
  return answer == "OK" ? TRUE : FALSE;
}
