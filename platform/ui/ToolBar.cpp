// The toolbar on a QToolBar.
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/ResourceScript.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Keeps a list of command ids and rebuilds the actions of a QToolBar from it when the ids, the
// images or the tool tip switch change. A click goes out as a WM_COMMAND posted to the frame, and
// a timer owned by the bar passes each button's id through the frame's command update routing. The
// ids, images and tips may be set before the widget exists, but Rebuild does nothing until then,
// so something must trigger it again after CreateEx.
CToolBar::CToolBar() = default;
CToolBar::~CToolBar() = default;

QWidget* CToolBar::CreateWidget(const CREATESTRUCT&, QWidget*) {
  auto* bar = new QToolBar;
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(16, 16));
  auto* timer = new QTimer(bar);
  QObject::connect(timer, &QTimer::timeout, bar, [this] { UpdateButtons(); });
  timer->start(250);
  return bar;
}

BOOL CToolBar::CreateEx(CFrameWnd* parent, DWORD, DWORD style, UINT id) {
  m_frame = parent;
  if (!parent || !parent->GetMainWindow()) return FALSE;
  // Created hidden whatever the caller asked for; it is shown only once the main window has placed
  // it in its toolbar area.
  if (!CWnd::CreateEx(0, "ToolbarWindow32", "", (style | WS_CHILD) & ~WS_VISIBLE, RECT{0, 0, 0, 0}, parent, id)) return FALSE;
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  parent->GetMainWindow()->addToolBar(Qt::TopToolBarArea, bar);
  if (style & WS_VISIBLE) bar->show();
  parent->m_bars.push_back(this);
  return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  SIZE size{16, 15};
  const std::vector<UINT>* ids = AppResources().FindToolbar(resourceId, &size);
  if (!ids) return FALSE;
  m_ids = *ids;
  // An image list that is already set stays in use, so a caller's own images win over those of the
  // resource.
  if (!m_images) {
    static std::vector<std::unique_ptr<CImageList>> lists;  // the toolbar's own images live with the program
    auto list = std::make_unique<CImageList>();
    if (list->Create(resourceId, size.cx, 0, RGB(192, 192, 192))) {
      m_images = list.get();
      lists.push_back(std::move(list));
    }
  }
  Rebuild();
  return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
  // A negative count is taken as 0 and empties the toolbar.
  m_ids.assign(ids, ids + std::max(0, count));
  Rebuild();
  return TRUE;
}

void CToolBar::SetImageList(CImageList* images) {
  m_images = images;
  Rebuild();
}

void CToolBar::Rebuild() {
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  if (!bar) return;
  bar->clear();
  int image = 0;
  for (UINT id : m_ids) {
    if (id == ID_SEPARATOR) {
      bar->addSeparator();
      continue;
    }
    QAction* a = bar->addAction(QString());
    a->setData(static_cast<uint>(id));
    for (const auto& [tipId, tip] : m_buttonTips) {
      if (tipId == id && m_tips) a->setToolTip(ToQString(tip));
    }
    const QImage* img = m_images ? m_images->Image(image) : nullptr;
    if (img) {
      a->setIcon(QIcon(QPixmap::fromImage(*img)));
      bar->setIconSize(QSize(m_images->Width(), m_images->Height()));
    }
    // Only buttons advance the image index: for the ids A, separator, B the images used are 0 and
    // 1.
    ++image;
    QObject::connect(a, &QAction::triggered, a, [this, id] {
      // Posted, not sent: the command runs after the click has returned, so a handler that
      // rebuilds the bar does not remove the action while it is still emitting.
      if (m_frame && m_frame->m_hWnd) m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    });
  }
}

int CToolBar::GetCount() const { return static_cast<int>(m_ids.size()); }

UINT CToolBar::GetItemID(int index) const {
  return index >= 0 && index < GetCount() ? m_ids[static_cast<size_t>(index)] : 0;
}

int CToolBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_ids.size(); ++i) {
    // The first match wins, and the index counts separators too.
    if (m_ids[i] == id) return static_cast<int>(i);
  }
  return -1;
}

void CToolBar::GetItemRect(int index, RECT* rect) const {
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  *rect = RECT{};
  // Rebuild adds one action for each id, separators included, so an index into the ids is also an
  // index into the actions. Outside that range the rectangle stays empty.
  if (!bar || index < 0 || index >= bar->actions().size()) return;
  QWidget* w = bar->widgetForAction(bar->actions()[index]);
  if (w) *rect = FromQRect(w->geometry());
}

void CToolBar::EnableToolTips(BOOL enable) {
  m_tips = enable != FALSE;
  Rebuild();
}

void CToolBar::SetButtonTip(UINT id, const char* text) {
  bool known = false;
  for (auto& [tipId, tip] : m_buttonTips) {
    if (tipId == id) {
      tip = text ? text : "";
      known = true;
    }
  }
  // The tip is stored even without a widget or a matching button; Rebuild applies it when the
  // button is made.
  if (!known) m_buttonTips.emplace_back(id, text ? text : "");
  auto* bar = qobject_cast<QToolBar*>(GetWidget());
  if (!bar) return;
  for (QAction* a : bar->actions()) {
    if (a->data().toUInt() == id) a->setToolTip(m_tips ? ToQString(text ? text : "") : QString());
  }
}

void CToolBar::UpdateButtons() {
  if (!m_frame || !m_frame->m_hWnd) return;
  for (size_t i = 0; i < m_ids.size(); ++i) {
    if (m_ids[i] == ID_SEPARATOR) continue;
    CCmdUI ui;
    ui.m_nID = m_ids[i];
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_pOther = this;
    m_frame->UpdateCommandUi(&ui);
    // An update handler may close the frame, so the window is checked again before the next
    // button.
    if (!m_frame || !m_frame->m_hWnd) return;
  }
}
