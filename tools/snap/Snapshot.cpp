// Offscreen pictures: windows are shown on the current (offscreen) platform, laid out, drawn
// into a pixmap and saved.
#include "tools/snap/Snapshot.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"
#include "platform/ui/UiPlatform.h"
#include "tools/snap/LayoutCheck.h"
#include "tools/snap/SnapRegistry.h"

namespace {
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A plain top-level window for children to be shown in.
CWnd* MakeHost(int width, int height) {
  auto* host = new CWnd;
  if (!host->CreateEx(0, "SnapHost", "snap", WS_POPUP, RECT{0, 0, width, height}, nullptr, 0)) {
    delete host;
    return nullptr;
  }
  return host;
}

void AddFaults(CWnd* window, std::vector<std::string>* faults) {
  if (!faults) return;
  for (std::string& f : CheckLayout(window)) faults->push_back(std::move(f));
}

void DestroyHost(CWnd* host) {
  if (host->m_hWnd) host->DestroyWindow();
  delete host;
  Settle();
}
}  // namespace

BOOL SnapWindow(CWnd* wnd, const std::string& pngPath, std::string* error) {
  if (!wnd || !wnd->GetWidget()) {
    SetError(error, "no window to render");
    return FALSE;
  }
  QWidget* w = wnd->GetWidget();
  QWidget* top = w->window();
  if (!top->isVisible()) top->show();
  Settle();
  QPixmap picture = w->grab();
  CWnd* topWnd = CWnd::FromWidget(top);
  if (!picture.isNull() && w == top && topWnd && (topWnd->GetStyle() & WS_CAPTION) == WS_CAPTION) {
    // The offscreen platform draws no frames: the caption bar with the window's title is put
    // above the client area as a desktop would show it.
    std::string title;
    topWnd->GetWindowText(title);
    QFont font = QApplication::font();
    font.setBold(true);
    const int bar = QFontMetrics(font).height() + UiScale(8);
    QPixmap framed(picture.width(), picture.height() + bar);
    framed.fill(QColor(0, 84, 147));
    QPainter painter(&framed);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(UiScale(6), 0, picture.width() - UiScale(12), bar), Qt::AlignVCenter | Qt::AlignLeft, ToQString(title));
    painter.drawPixmap(0, bar, picture);
    painter.end();
    picture = framed;
  }
  if (picture.isNull() || !picture.save(QString::fromStdString(pngPath), "PNG")) {
    SetError(error, "cannot write " + pngPath);
    return FALSE;
  }
  return TRUE;
}

BOOL SnapDialogTemplate(UINT templateId, const std::string& pngPath, std::string* error,
                        std::vector<std::string>* faults) {
  const DialogTemplate* tpl = AppResources().FindDialog(templateId);
  if (!tpl) {
    SetError(error, "dialog template " + std::to_string(templateId) + " is not in the resources");
    return FALSE;
  }
  SIZE base = GetDialogBaseUnits(tpl->fontFace.c_str(), tpl->fontPoint, tpl->fontWeight, tpl->fontItalic);
  RECT px = DialogUnitsToPixels(RECT{0, 0, tpl->cx, tpl->cy}, base);
  BOOL ok = FALSE;
  if (tpl->style & WS_CHILD) {
    CWnd* host = MakeHost(px.right + 8, px.bottom + 8);
    if (!host) {
      SetError(error, "cannot make a window");
      return FALSE;
    }
    CDialog page;
    DialogTemplate placed = *tpl;
    placed.x = 0;
    placed.y = 0;
    if (page.CreateIndirect(placed, host)) {
      page.ShowWindow(SW_SHOW);
      host->GetWidget()->resize(page.GetWidget()->width(), page.GetWidget()->height());
      ok = SnapWindow(&page, pngPath, error);
      AddFaults(&page, faults);
      page.DestroyWindow();
    } else {
      SetError(error, "the template cannot be built");
    }
    DestroyHost(host);
  } else {
    CDialog dialog;
    if (dialog.CreateIndirect(*tpl, nullptr)) {
      dialog.ShowWindow(SW_SHOW);
      ok = SnapWindow(&dialog, pngPath, error);
      AddFaults(&dialog, faults);
      dialog.DestroyWindow();
    } else {
      SetError(error, "the template cannot be built");
    }
    Settle();
  }
  return ok;
}

BOOL SnapScreen(const std::string& name, const std::string& pngPath, std::string* error,
                std::vector<std::string>* faults) {
  const SnapBuilder* builder = FindSnapScreen(name);
  if (!builder) {
    SetError(error, "no screen named " + name);
    return FALSE;
  }
  CWnd* host = MakeHost(800, 600);
  if (!host) {
    SetError(error, "cannot make a window");
    return FALSE;
  }
  HWND hostHandle = host->m_hWnd;
  CWnd* shown = (*builder)(host);
  BOOL ok = FALSE;
  if (shown && CWnd::FromHandle(shown->m_hWnd)) {
    ok = SnapWindow(shown, pngPath, error);
    AddFaults(shown, faults);
    if (shown != host && CWnd::FromHandle(shown->m_hWnd)) shown->DestroyWindow();
  } else {
    SetError(error, "the screen " + name + " cannot be built");
  }
  CloseSnapWindows();
  if (CWnd::FromHandle(hostHandle)) DestroyHost(host);
  return ok;
}
