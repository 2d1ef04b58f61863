// A picture control that paints its bitmap with magenta (RGB 255, 0, 255) as the transparent
// colour, scaled with the display; without a bitmap it paints as a plain static control.
#pragma once

#include "platform/ui/Controls.h"

constexpr COLORREF kTransparentColour = RGB(255, 0, 255);

class CTransparentStatic : public CStatic {
 public:
  // The target size of a w x h picture at the display's scale (scaled; +20 when the width
  // changed, +5 when the height changed).
  static SIZE ScaledSize(int width, int height);

 protected:
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
