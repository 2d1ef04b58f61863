// The form view: a dialog template's controls on a scrolling canvas.
#include "platform/ui/FormView.h"

#include <QScrollArea>

#include "platform/ui/FrameWnd.h"
#include "platform/ui/ResourceScript.h"

#include "platform/ui/UiPrivate.h"

using namespace ui_detail;

// Builds a view from a dialog template: Create finds the template, works out its base units and
// font, makes the controls and sets the scroll range to the template's size. OnInitialUpdate then
// fills the controls through DoDataExchange. Key presses go to the accelerators of the surrounding
// frames first and to dialog navigation after that.
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT templateId) : m_templateId(templateId) {}

CFormView::~CFormView() { delete m_dialogFont; }

BOOL CFormView::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       void* context) {
  const DialogTemplate* tpl = AppResources().FindDialog(m_templateId);
  if (!tpl) return FALSE;
  // A repeated Create would otherwise lose the font of the previous one.
  delete m_dialogFont;
  m_dialogFont = nullptr;
  m_baseUnits = TemplateBaseUnits(*tpl, &m_dialogFont);
  if (!CScrollView::Create(className, windowName, style, rect, parent, id, context)) return FALSE;
  SetFont(m_dialogFont, FALSE);
  DialogBuild build;
  build.baseUnits = m_baseUnits;
  build.font = m_dialogFont;
  BuildTemplateControls(this, *tpl, build);
  RECT px = DialogUnitsToPixels(RECT{0, 0, tpl->cx, tpl->cy}, m_baseUnits);
  SetScrollSizes(MM_TEXT, SIZE{px.right, px.bottom});
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CScrollView::OnInitialUpdate();
}

BOOL CFormView::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  // Turns FALSE as soon as an exchange step has marked the CDataExchange as failed.
  return dx.m_failed ? FALSE : TRUE;
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  // The frames' accelerators go before the dialog keyboard, which would take their keys.
  HWND self = m_hWnd;
  for (CFrameWnd* frame = GetParentFrame(); frame; frame = frame->GetParentFrame()) {
    if (frame->PreTranslateMessage(msg)) return TRUE;
    // An accelerator's command may have destroyed this form; TRUE ends the handling before a
    // member is used again.
    if (!FromHandle(self)) return TRUE;
  }
  if (msg->message != WM_KEYDOWN) return FALSE;
  CWnd* target = FromHandle(msg->hwnd);
  // Keys meant for a window outside the form are not its business.
  if (!target || (target != this && !IsChild(target))) return FALSE;
  UINT defId = IDOK;
  const DialogTemplate* tpl = AppResources().FindDialog(m_templateId);
  if (tpl) {
    for (const auto& c : tpl->controls) {
      // The button type is a number under the mask, not a bit: BS_AUTOCHECKBOX (3) also contains
      // the bit of BS_DEFPUSHBUTTON (1). Without a match the default stays IDOK.
      if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (c.className == "Button" || c.className == "BUTTON")) {
        defId = static_cast<UINT>(c.id);
        break;
      }
    }
  }
  return HandleDialogKeys(this, msg, defId);
}

LRESULT CFormView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) { return CScrollView::DefWindowProc(message, wParam, lParam); }
