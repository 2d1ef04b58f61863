// Transparent picture control.
#include "console/core/ui/TransparentStatic.h"

#include <QImage>

#include <map>
#include <memory>
#include <tuple>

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

namespace {

// The pictures as they are drawn, the bitmap stretched onto the transparent colour: one for each
// picture and size shown, shared by every screen that shows it (each opening of a screen makes
// its control anew). A picture is known by its pixels' identity, which any change of them moves
// on, so a changed picture is drawn anew.
struct SCanvasKey {
  qint64 picture;
  int width, height, targetWidth, targetHeight;
  bool operator<(const SCanvasKey& o) const {
    return std::tie(picture, width, height, targetWidth, targetHeight) <
           std::tie(o.picture, o.width, o.height, o.targetWidth, o.targetHeight);
  }
};
constexpr std::size_t kCanvasesKept = 8;  // a few screens' pictures at a size or two

CBitmap* Canvas(CDC& dc, const CBitmap& bitmap, int w, int h) {
  static std::map<SCanvasKey, std::unique_ptr<CBitmap>> canvases;
  const SIZE target = CTransparentStatic::ScaledSize(w, h);
  const SCanvasKey key{bitmap.Image().cacheKey(), w, h, target.cx, target.cy};
  if (auto it = canvases.find(key); it != canvases.end()) return it->second.get();
  auto canvas = std::make_unique<CBitmap>();
  // The stretch reads a copy that shares the picture's pixels: a DC drawing on it takes pixels of
  // its own, and the picture keeps its identity.
  CBitmap shared;
  if (!canvas->CreateCompatibleBitmap(&dc, w, h) || !shared.CreateCompatibleBitmap(&dc, 1, 1)) return nullptr;
  shared.Image() = bitmap.Image();
  {
    // The memory DCs are destroyed before the bitmaps they draw on.
    CDC picture;
    picture.CreateCompatibleDC(&dc);
    CBitmap* oldCanvas = picture.SelectObject(canvas.get());
    picture.FillSolidRect(0, 0, w, h, kTransparentColour);
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* oldSource = source.SelectObject(&shared);
    picture.StretchBlt(0, 0, target.cx, target.cy, &source, 0, 0, w, h, SRCCOPY);
    source.SelectObject(oldSource);
    picture.SelectObject(oldCanvas);
    source.DeleteDC();
    picture.DeleteDC();
  }
  if (canvases.size() >= kCanvasesKept) canvases.clear();
  return (canvases[key] = std::move(canvas)).get();
}

}  // namespace

LRESULT CTransparentStatic::OnPaint(WPARAM, LPARAM) {
  CBitmap* bitmap = GetBitmap();
  if (bitmap == nullptr || !bitmap->IsValid()) return Default();
  CPaintDC dc(this);
  RECT client;
  GetClientRect(&client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return 0;
  CBitmap* canvas = Canvas(dc, *bitmap, w, h);
  if (canvas == nullptr) return 0;
  // Copy through the colour key: magenta pixels leave the window's background as it is.
  CDC picture;
  picture.CreateCompatibleDC(&dc);
  CBitmap* oldCanvas = picture.SelectObject(canvas);
  dc.TransparentBlt(0, 0, w, h, &picture, 0, 0, w, h, kTransparentColour);
  picture.SelectObject(oldCanvas);
  picture.DeleteDC();
  return 0;
}
