// A resizable control bar holding the controls of a dialog template.
#include "platform/dock/SZBSizeDialogBar.h"

#include <QWidget>

#include "platform/ui/Dialog.h"
#include "platform/ui/ResourceScript.h"

CSZBSizeDialogBar::CSZBSizeDialogBar() = default;

CSZBSizeDialogBar::~CSZBSizeDialogBar() {
  m_page.reset();
  DestroyWindow();
}

BOOL CSZBSizeDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
  const DialogTemplate* found = AppResources().FindDialog(nIDTemplate);
  if (!found) return FALSE;
  DialogTemplate page = *found;
  const SIZE base = GetDialogBaseUnits(page.fontFace.c_str(), page.fontPoint, page.fontWeight, page.fontItalic ? TRUE : FALSE);
  const RECT px = DialogUnitsToPixels(RECT{0, 0, page.cx, page.cy}, base);
  m_szTemplate = CSize(px.right - px.left, px.bottom - px.top);
  m_nIDTemplate = nIDTemplate;
  const DWORD style = ((nStyle & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CHILD | WS_VISIBLE);
  if (!CSZBSizeControlBar::Create(page.caption.c_str(), pParentWnd, m_szTemplate, TRUE, nID, style)) return FALSE;
  m_szHorz = m_szTemplate;
  m_szVert = m_szTemplate;
  m_szFloat = m_szTemplate;
  // The template's controls as a child page filling the bar.
  page.style = (page.style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD |
               WS_VISIBLE | DS_CONTROL;
  page.caption.clear();
  m_page = std::make_unique<CDialog>();
  if (!m_page->CreateIndirect(page, this)) {
    m_page.reset();
    DestroyWindow();
    return FALSE;
  }
  if (QWidget* w = m_page->GetWidget()) {
    w->lower();
    if (QWidget* client = GetClientWidget()) w->setGeometry(client->rect());
  }
  return TRUE;
}

CDialog* CSZBSizeDialogBar::GetPage() const { return m_page.get(); }
