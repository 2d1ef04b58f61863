// The owner-drawn icon button.
#include "console/core/ui/IconButton.h"

#include "platform/base/Clock.h"
#include "platform/ui/CommonDialogs.h"

namespace {

// Owner-draw request bits.
constexpr UINT kActionDrawEntire = 0x1;
constexpr UINT kActionSelect = 0x2;
constexpr UINT kActionFocus = 0x4;
constexpr UINT kStateSelected = 0x1;
constexpr UINT kStateDisabled = 0x4;
constexpr UINT kStateFocus = 0x10;

constexpr UINT kHandCursorResource = 131;

// Moves every edge inward, so width and height each shrink by twice `by`: 0,0,20,10 deflated by 3
// becomes 3,3,17,7.
RECT Deflated(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }
RECT Offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

BEGIN_MESSAGE_MAP(CIconButton, CButton)
  ON_MESSAGE(WM_MOUSEMOVE, &CIconButton::OnMouseMove)
  ON_MESSAGE(WM_MOUSELEAVE, &CIconButton::OnMouseLeave)
  ON_MESSAGE(WM_LBUTTONDOWN, &CIconButton::OnLButtonDown)
  ON_MESSAGE(WM_SETFOCUS, &CIconButton::OnSetFocus)
  ON_MESSAGE(WM_KILLFOCUS, &CIconButton::OnLoseHover)
  ON_MESSAGE(WM_CANCELMODE, &CIconButton::OnLoseHover)
  ON_MESSAGE(WM_ACTIVATE, &CIconButton::OnActivate)
  ON_MESSAGE(WM_ENABLE, &CIconButton::OnEnable)
  ON_MESSAGE(WM_CAPTURECHANGED, &CIconButton::OnCaptureChanged)
  ON_MESSAGE(WM_SYSCOLORCHANGE, &CIconButton::OnSysColorChange)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CIconButton::OnClicked)
END_MESSAGE_MAP()

CIconButton::CIconButton() {
  // The hover and normal pairs start out equal, so a hovered face and caption look different only
  // after SetColor has changed one of them.
  m_colours[kBackHover] = GetSysColor(COLOR_BTNFACE);
  m_colours[kTextHover] = GetSysColor(COLOR_BTNTEXT);
  m_colours[kBackNormal] = GetSysColor(COLOR_BTNFACE);
  m_colours[kTextNormal] = GetSysColor(COLOR_BTNTEXT);
}

CIconButton::~CIconButton() {
  FreeIcons();
  if (m_cursor) DestroyIcon(m_cursor);
  m_cursor = nullptr;
}

// The handles and sizes are cleared together, so this can run repeatedly and DrawItem, which tests
// the handles for null, never draws a destroyed icon.
void CIconButton::FreeIcons() {
  if (m_iconIn) DestroyIcon(m_iconIn);
  if (m_iconOut) DestroyIcon(m_iconOut);
  m_iconIn = m_iconOut = nullptr;
  m_iconInSize = m_iconOutSize = SIZE{};
}

// The old pair is released before anything loads, so every failure path ends without the previous
// icons. The sizes are kept beside the handles because DrawItem needs them for the layout at each
// paint.
int CIconButton::SetIcon(UINT iconIn, UINT iconOut) {
  FreeIcons();
  HICON in = LoadIconResource(iconIn);
  if (in == nullptr) return 0;
  const SIZE inSize = GetIconSize(in);
  if (inSize.cx <= 0 || inSize.cy <= 0) {
    DestroyIcon(in);
    return 1;
  }
  m_iconIn = in;
  m_iconInSize = inSize;
  if (iconOut != 0) {
    HICON out = LoadIconResource(iconOut);
    // An out icon that does not load is no error: m_iconOut stays null and DrawItem then uses the
    // in icon for every state.
    if (out != nullptr) {
      const SIZE outSize = GetIconSize(out);
      if (outSize.cx <= 0 || outSize.cy <= 0) {
        DestroyIcon(out);
        FreeIcons();
        return 1;
      }
      m_iconOut = out;
      m_iconOutSize = outSize;
    }
  }
  if (IsWindow()) Invalidate();
  return 0;
}

int CIconButton::SetColor(int index, COLORREF colour, int repaint) {
  if (index < 0 || index > 3) return 3;
  m_colours[index] = colour;
  if (repaint == 1 && IsWindow()) Invalidate();
  return 0;
}

// Unlike SetFaceColor this requests no repaint; the mark appears or changes at the next draw.
void CIconButton::SetMarkColor(BOOL on, COLORREF colour) {
  m_markOn = on != FALSE;
  m_markColour = colour;
}

void CIconButton::SetFaceColor(BOOL on, COLORREF colour) {
  m_swatchOn = on != FALSE;
  m_swatchColour = colour;
  if (IsWindow()) Invalidate();
}

int CIconButton::SetBtnCursor(UINT cursorId) {
  if (m_cursor) DestroyIcon(m_cursor);
  m_cursor = nullptr;
  if (cursorId == 0) {
    m_handCursor = false;
    ApplyCursor();
    return 1;
  }
  // Set before the load, so that a cursor resource that fails to load still gives a hand through
  // ApplyCursor, although the method then returns 0.
  m_handCursor = true;
  m_cursor = LoadCursorResource(cursorId);
  ApplyCursor();
  return m_cursor != nullptr ? 1 : 0;
}

// Picks the loaded cursor first, then the hand resource, then the system hand; with none requested
// it passes null. Before the window exists it does nothing, and PreSubclassWindow calls it again
// once there is one.
void CIconButton::ApplyCursor() {
  if (!IsWindow()) return;
  HCURSOR cursor = m_cursor;
  if (cursor == nullptr && m_handCursor) {
    cursor = LoadCursorResource(kHandCursorResource);
    if (cursor == nullptr) cursor = LoadStandardCursor(IDC_HAND);
  }
  SetWindowCursor(cursor);
}

void CIconButton::SetTooltipText(const std::string& text) {
  // Stored even without a window; PreTranslateMessage builds the tip from it later.
  m_toolTipText = text;
  if (!IsWindow()) return;
  if (!m_toolTip) {
    m_toolTip = std::make_unique<CToolTipCtrl>();
    m_toolTip->Create(this);
    m_toolTip->SetMaxTipWidth(400);
    m_toolTip->AddTool(this, text.c_str());
  } else {
    m_toolTip->UpdateTipText(text.c_str(), this);
  }
  m_toolTip->Activate(text.empty() ? FALSE : TRUE);
}

void CIconButton::SetChecked(BOOL checked) {
  m_checked = checked != FALSE;
  if (IsWindow()) Invalidate();
}

void CIconButton::PreSubclassWindow() {
  // The style must be read before BS_OWNERDRAW is added. The Win32 button types share the low
  // bits, and BS_OWNERDRAW (0xB) contains both BS_DEFPUSHBUTTON (0x1) and BS_CHECKBOX (0x2), so
  // afterwards both tests would succeed for every button.
  const DWORD style = GetStyle();
  if (style & BS_DEFPUSHBUTTON) m_defaultButton = true;
  if (style & BS_CHECKBOX) m_checkBox = true;
  ModifyStyle(0, BS_OWNERDRAW);
  ApplyCursor();
  CButton::PreSubclassWindow();
}

BOOL CIconButton::PreTranslateMessage(MSG* msg) {
  // The tip is created on the first message that comes through here, and starts inactive so that a
  // button without text shows none.
  if (!m_toolTip && IsWindow()) {
    m_toolTip = std::make_unique<CToolTipCtrl>();
    m_toolTip->Create(this);
    m_toolTip->Activate(FALSE);
    m_toolTip->SetMaxTipWidth(400);
    if (!m_toolTipText.empty()) {
      m_toolTip->AddTool(this, m_toolTipText.c_str());
      m_toolTip->Activate(TRUE);
    }
  }
  if (m_toolTip) m_toolTip->RelayEvent(msg);
  return CButton::PreTranslateMessage(msg);
}

LRESULT CIconButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A double click is one more press.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  return CButton::DefWindowProc(message, wParam, lParam);
}

// Shared by the handlers for pointer leave, focus loss, deactivation and disabling. The early
// return spares a repaint when the button was not lit.
void CIconButton::ClearHover() {
  if (!m_hover) return;
  m_hover = false;
  Invalidate();
}

LRESULT CIconButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  LRESULT r = Default();
  if (!m_flat) return r;
  // Only flat buttons track hover. A pointer dragged in with the left button down does not light
  // the button, nor does one that arrives while GetActiveWindow returns null.
  if ((wParam & MK_LBUTTON) == 0 || m_hover) {
    if (!m_hover && GetActiveWindow() != nullptr && GetOwner() != nullptr) {
      m_hover = true;
      Invalidate();
    }
  }
  return r;
}

LRESULT CIconButton::OnMouseLeave(WPARAM, LPARAM) {
  // The pointer went over another window.
  LRESULT r = Default();
  ClearHover();
  return r;
}

LRESULT CIconButton::OnLButtonDown(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (!m_autoRepeat) return r;
  // The command repeats every period while the button is held, an even number of times; a
  // button-up already waiting sends none. The release then makes the ordinary click.
  const HWND self = m_hWnd;
  // The parent's command handler may destroy this button during any send. The handle is therefore
  // copied beforehand and looked up again: IsWindow() runs only if the handle still maps to this
  // object, and every later step that touches members is preceded by this test.
  auto alive = [this, self] { return CWnd::FromHandle(self) == this && IsWindow(); };
  SetCapture();
  MSG up{};
  // PM_REMOVE takes the button-up out of the queue, so its position is kept in `up` and the
  // message is sent again below to finish the press.
  if (!PeekInputMessage(&up, self, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) {
    int sent = 0;
    for (;;) {
      SendRepeatCommand();
      ++sent;
      Sleep(m_repeatPeriod);
      if (!alive()) return r;
      if (PeekInputMessage(&up, self, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE)) break;
      if (!alive()) return r;
    }
    // Evens out the count: if the release is found after the third command, a fourth goes out here
    // before the release is replayed.
    if (sent % 2 != 0) SendRepeatCommand();
    if (!alive()) return r;
  }
  ReleaseCapture();
  SendMessage(WM_LBUTTONUP, up.wParam, up.lParam);
  if (!alive()) return r;
  // The pointer may have moved during the loop, so a move with its current position is sent. Its
  // wParam of 0 carries no MK_LBUTTON, which lets OnMouseMove turn the hover look back on.
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(&at);
  SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  return r;
}

// Sends the parent the same WM_COMMAND as a click. The send is synchronous, so the parent's
// handler has finished, and may have destroyed the button, when this returns.
void CIconButton::SendRepeatCommand() {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), BN_CLICKED),
                        static_cast<LPARAM>(m_hWnd));
}

LRESULT CIconButton::OnSetFocus(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_USER + 498, static_cast<WPARAM>(m_hWnd), 0);
  return r;
}

LRESULT CIconButton::OnLoseHover(WPARAM, LPARAM) {
  LRESULT r = Default();
  ClearHover();
  return r;
}

LRESULT CIconButton::OnActivate(WPARAM wParam, LPARAM) {
  LRESULT r = Default();
  // Only the low word holds the activation state; the high word tells whether the window is
  // minimized.
  if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) ClearHover();
  return r;
}

LRESULT CIconButton::OnEnable(WPARAM wParam, LPARAM) {
  LRESULT r = Default();
  if (wParam == FALSE) ClearHover();
  return r;
}

LRESULT CIconButton::OnCaptureChanged(WPARAM, LPARAM) {
  LRESULT r = Default();
  // The hover state itself is kept here; only the face is repainted.
  if (m_hover) {
    ReleaseCapture();
    Invalidate();
  }
  return r;
}

LRESULT CIconButton::OnSysColorChange(WPARAM, LPARAM) {
  LRESULT r = Default();
  // DrawItem asks GetSysColor for the edge and disabled text colours at each paint, so a repaint
  // is enough to update those. The four entries of m_colours keep their stored values.
  Invalidate();
  return r;
}

BOOL CIconButton::OnClicked() {
  // The check box role comes first: a link set on a check box is not opened.
  if (m_checkBox) {
    m_checked = !m_checked;
    Invalidate();
  } else if (!m_link.empty()) {
    OpenInBrowser(m_link);
  }
  return FALSE;  // the parent receives the click too
}

// Relies on m_pressed, which DrawItem sets before calling this; a checked check box therefore gets
// the hover colour too.
void CIconButton::DrawBackground(CDC* dc, const RECT& rect) {
  dc->FillSolidRect(&rect, (m_hover || m_pressed) ? m_colours[kBackHover] : m_colours[kBackNormal]);
}

void CIconButton::DrawFlatBorder(CDC* dc, const RECT& rect) {
  if (m_pressed)
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  else
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void CIconButton::DrawSwatch(CDC* dc, const RECT& item, bool pressed, bool focused) {
  dc->FillSolidRect(&item, m_swatchColour);
  const std::string caption = GetWindowTextString();
  if (!caption.empty()) {
    CFont* old = GetFont() ? dc->SelectObject(GetFont()) : nullptr;
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(m_swatchColour);
    // The caption takes the complement of the swatch colour, masked to the 24 colour bits: on red,
    // 0x0000FF, it becomes 0xFFFF00, which is cyan in COLORREF's blue-green-red order.
    dc->SetTextColor(~m_swatchColour & 0xFFFFFFu);
    RECT text = item;
    dc->DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc->SelectObject(old);
  }
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF black = RGB(0, 0, 0);
  dc->Draw3dRect(&item, pressed ? black : white, pressed ? white : black);
  if (focused) {
    RECT f = Deflated(item, 3);
    dc->DrawFocusRect(&f);
  }
}

// Paints in layers, later ones over earlier: outer frame, face, edge, icon, caption, mark, focus
// rectangle. `r` shrinks when the black frame is drawn and bounds the face, icon and caption,
// while the mark and focus rectangle are placed from the full item.
void CIconButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr || dis->pDC == nullptr) return;
  CDC* dc = dis->pDC;
  const RECT item = dis->rcItem;
  const bool selected = (dis->itemState & kStateSelected) != 0;
  const bool focused = (dis->itemState & kStateFocus) != 0;

  // A swatch face replaces the whole normal look, so icons, mark and state colours are skipped and
  // m_pressed is not updated.
  if (m_swatchOn) {
    if (dis->itemAction & (kActionDrawEntire | kActionSelect | kActionFocus)) DrawSwatch(dc, item, selected, focused);
    return;
  }

  // Kept in a member because DrawBackground and DrawFlatBorder read it. A checked check box counts
  // as pressed even when the mouse is up.
  m_pressed = selected || (m_checkBox && m_checked);
  m_focused = focused;
  m_disabled = (dis->itemState & kStateDisabled) != 0;
  dc->SetBkMode(TRANSPARENT);

  RECT r = item;
  if (!m_flat && (m_focused || m_defaultButton)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&r, &black);
    r = Deflated(r, 1);
  }

  if (!m_transparent) DrawBackground(dc, r);

  if (m_pressed) {
    if (!m_flat) {
      CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
      dc->FrameRect(&r, &shadow);
    } else if (m_drawFlatBorder) {
      DrawFlatBorder(dc, r);
    }
  } else if (!m_flat) {
    dc->Draw3dRect(&r, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DDKSHADOW));
    RECT inner = Deflated(r, 1);
    dc->Draw3dRect(&inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DSHADOW));
  } else if (m_hover && m_drawFlatBorder) {
    DrawFlatBorder(dc, r);
  }

  const std::string caption = GetWindowTextString();
  RECT captionArea = r;
  // A push button shows the out icon while neither hovered nor pressed. A check box ignores hover,
  // so there the out icon means unchecked and the in icon checked or held down.
  const bool useOut = (m_checkBox || !m_hover) && !m_pressed && m_iconOut != nullptr;
  HICON icon = useOut ? m_iconOut : m_iconIn;
  const SIZE iconSize = useOut ? m_iconOutSize : m_iconInSize;
  const bool shift = m_pressed && !m_checkBox;
  if (icon != nullptr) {
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    int x = r.left + (w - iconSize.cx) / 2;
    int y = r.top + (h - iconSize.cy) / 2;
    // With a caption the icon moves to one side, 3 pixels from the edge, and the caption gets what
    // remains: a 32-pixel icon on the left of an area starting at 0 leaves the caption from 35 on.
    // Unknown alignments count as left.
    if (!caption.empty()) {
      switch (m_alignment) {
        case kIconAbove:
          y = r.top + 3;
          captionArea.top = y + iconSize.cy;
          break;
        case kIconRight:
          x = r.right - 3 - iconSize.cx;
          captionArea.right = x;
          break;
        default:
          x = r.left + 3;
          captionArea.left = x + iconSize.cx;
          break;
      }
    }
    if (shift) {
      ++x;
      ++y;
    }
    dc->DrawIconEx(x, y, icon, iconSize.cx, iconSize.cy, m_disabled ? TRUE : FALSE);
  }

  if (!caption.empty()) {
    CFont* old = GetFont() ? dc->SelectObject(GetFont()) : nullptr;
    // DT_VCENTER works only for single lines, so the wrapped caption is measured first and centred
    // by hand. In an area of 80 by 40, a text of 50 by 13 starts 15 from the left and 13 from the
    // top.
    RECT measured = captionArea;
    dc->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
    const int mw = measured.right - measured.left;
    const int mh = measured.bottom - measured.top;
    RECT text{captionArea.left + ((captionArea.right - captionArea.left) - mw) / 2,
              captionArea.top + ((captionArea.bottom - captionArea.top) - mh) / 2, 0, 0};
    text.right = text.left + mw;
    text.bottom = text.top + mh;
    if (shift) text = Offset(text, 1, 1);
    if (m_disabled) {
      // Disabled text looks engraved: the highlight copy, one pixel right and down, must be drawn
      // first so that the shadow copy lies on top.
      RECT lit = Offset(text, 1, 1);
      dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
      dc->DrawText(caption, &lit, DT_WORDBREAK | DT_CENTER);
      dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
      dc->DrawText(caption, &text, DT_WORDBREAK | DT_CENTER);
    } else {
      const bool lit = m_hover || m_pressed;
      dc->SetTextColor(m_colours[lit ? kTextHover : kTextNormal]);
      dc->SetBkColor(m_colours[lit ? kBackHover : kBackNormal]);
      dc->DrawText(caption, &text, DT_WORDBREAK | DT_CENTER);
    }
    if (old) dc->SelectObject(old);
  }

  if (m_markOn) {
    // The mark is a bar 7 pixels wide, placed from the DC's origin rather than from the item's
    // corner. For an item bottom of 22 it spans 1 to 20 when released and 3 to 21 when pressed.
    const int top = m_pressed ? 3 : 1;
    const int bottom = m_pressed ? item.bottom - 1 : item.bottom - 2;
    dc->FillSolidRect(1, top, 8 - 1, bottom - top, m_markColour);
  }

  if (m_focused && (!m_flat || m_focusInFlat)) {
    RECT f = Deflated(item, 3);
    dc->DrawFocusRect(&f);
  }
}
