// The console's owner-drawn push button: icons (one while the pointer is over it, one while it is
// away), state colours, a flat look that lights up under the pointer, a colour mark or a colour
// swatch face, a tool tip and its own cursor; it can act as a check box, open a link, or repeat
// its command while held down.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Controls.h"

class CIconButton : public CButton {
 public:
  enum Alignment { kIconLeft = 0, kIconAbove = 1, kIconRight = 2 };
  enum ColourIndex { kBackHover = 0, kTextHover = 1, kBackNormal = 2, kTextNormal = 3 };

  CIconButton();
  ~CIconButton() override;

  // Loads both icon resources; 1 when a loaded icon cannot be examined (no icon kept), else 0.
  // An in icon that does not load leaves the button without icons; out id 0 keeps only the in icon.
  int SetIcon(UINT iconIn, UINT iconOut);
  // 3 for an index above 3, else 0; repaints when repaint is 1.
  int SetColor(int index, COLORREF colour, int repaint = 1);
  COLORREF GetColor(int index) const { return index >= 0 && index <= 3 ? m_colours[index] : 0; }
  void SetMarkColor(BOOL on, COLORREF colour);
  void SetFaceColor(BOOL on, COLORREF colour);
  // 0 removes the cursor (returns 1); else loads it: 1 when it loaded, 0 when not.
  int SetBtnCursor(UINT cursorId);

  void SetAlign(int alignment) { m_alignment = alignment; }
  void SetFlat(BOOL flat) { m_flat = flat != FALSE; }
  void SetFlatBorder(BOOL draw) { m_drawFlatBorder = draw != FALSE; }
  void SetFocusInFlat(BOOL focusRect) { m_focusInFlat = focusRect != FALSE; }
  void SetTransparentBackground(BOOL on) { m_transparent = on != FALSE; }
  void SetLink(const std::string& link) { m_link = link.substr(0, 259); }
  void SetAutoRepeat(BOOL on, UINT periodMs = 100) {
    m_autoRepeat = on != FALSE;
    m_repeatPeriod = periodMs == 0 ? 100 : periodMs;
  }
  void SetTooltipText(const std::string& text);

  BOOL IsCheckBox() const { return m_checkBox; }
  BOOL GetChecked() const { return m_checked; }
  void SetChecked(BOOL checked);
  BOOL IsHovered() const { return m_hover; }
  BOOL IsDefaultButton() const { return m_defaultButton; }

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Face fill: colour 0 when hovered or pressed, else colour 2.
  virtual void DrawBackground(CDC* dc, const RECT& rect);
  // The flat frame: shadow over highlight when pressed, highlight over shadow otherwise.
  virtual void DrawFlatBorder(CDC* dc, const RECT& rect);

  LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
  LRESULT OnLoseHover(WPARAM wParam, LPARAM lParam);  // kill focus, cancel mode
  LRESULT OnActivate(WPARAM wParam, LPARAM lParam);
  LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
  BOOL OnClicked();

  DECLARE_MESSAGE_MAP()

 private:
  void FreeIcons();
  void ClearHover();
  void SendRepeatCommand();
  void ApplyCursor();
  void DrawSwatch(CDC* dc, const RECT& rect, bool pressed, bool focused);

  bool m_hover = false;
  bool m_pressed = false;
  bool m_focused = false;
  bool m_disabled = false;
  COLORREF m_colours[4];
  bool m_markOn = false;
  COLORREF m_markColour = 255;
  bool m_swatchOn = false;
  COLORREF m_swatchColour = 0;
  bool m_flat = false;
  bool m_drawFlatBorder = true;
  bool m_focusInFlat = false;
  int m_alignment = kIconLeft;
  HICON m_iconIn = nullptr;
  HICON m_iconOut = nullptr;
  SIZE m_iconInSize{};
  SIZE m_iconOutSize{};
  bool m_transparent = false;
  bool m_defaultButton = false;
  bool m_checkBox = false;
  bool m_checked = false;
  std::string m_link;
  HCURSOR m_cursor = nullptr;
  bool m_handCursor = false;
  bool m_autoRepeat = false;
  UINT m_repeatPeriod = 100;
  std::unique_ptr<CToolTipCtrl> m_toolTip;
  std::string m_toolTipText;
};
