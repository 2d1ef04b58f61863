// Transparent picture control.
#include "console/core/ui/TransparentStatic.h"

#include "console/core/ClsAppServices.h"

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
  ON_MESSAGE(WM_PAINT, &CTransparentStatic::OnPaint)
END_MESSAGE_MAP()

SIZE CTransparentStatic::ScaledSize(int w, int h) {
  SIZE s{w, h};
  if (CClsAppServices* app = CClsAppServices::Get()) {
    s.cx = app->Scale(w);
    s.cy = app->Scale(h);
  }
  if (s.cx != w) s.cx += 20;
  if (s.cy != h) s.cy += 5;
  return s;
}

LRESULT CTransparentStatic::OnPaint(WPARAM, LPARAM) {
  CBitmap* bitmap = GetBitmap();
  if (bitmap == nullptr || !bitmap->IsValid()) return Default();
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return 0;

  // Off-screen picture filled with the transparent colour, the bitmap stretched onto it.
  // The canvas outlives the memory DCs drawing on it (they are destroyed first).
  CBitmap canvas;
  canvas.CreateCompatibleBitmap(&dc, w, h);
  CDC picture;
  picture.CreateCompatibleDC(&dc);
  CBitmap* oldCanvas = picture.SelectObject(&canvas);
  picture.FillSolidRect(0, 0, w, h, kTransparentColour);
  CDC source;
  source.CreateCompatibleDC(&dc);
  CBitmap* oldSource = source.SelectObject(bitmap);
  const SIZE target = ScaledSize(w, h);
  picture.StretchBlt(0, 0, target.cx, target.cy, &source, 0, 0, w, h, SRCCOPY);
  source.SelectObject(oldSource);

  // Copy through the colour key: magenta pixels leave the window's background as it is.
  dc.TransparentBlt(0, 0, w, h, &picture, 0, 0, w, h, kTransparentColour);
  picture.SelectObject(oldCanvas);
  source.DeleteDC();
  picture.DeleteDC();
  return 0;
}
