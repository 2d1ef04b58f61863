// Rectangle, point and size helpers over the plain RECT, POINT and SIZE records.
#pragma once

#include <algorithm>

#include "platform/base/Types.h"

// Adds constructors, comparison and arithmetic to the plain POINT, SIZE and RECT records without
// adding data, so each object can be used wherever its base record is wanted. A rectangle's right
// and bottom edges lie just outside it, which is why the width is simply right - left. Methods
// that change a rectangle work in place, and only NormalizeRect puts reversed edges back in order.
class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(LONG px, LONG py) { x = px; y = py; }
  CPoint(const POINT& p) : POINT(p) {}
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
};

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(LONG w, LONG h) { cx = w; cy = h; }
  CSize(const SIZE& s) : SIZE(s) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
  CRect(const RECT& r) : RECT(r) {}
  CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }
  LONG Width() const { return right - left; }
  LONG Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  // Reversed edges count as empty too. IsRectNull is stricter: (5, 5, 5, 5) is empty but not null.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // In (0, 0, 10, 10) the point (9, 9) is inside and (10, 10) is not.
  bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { left = top = right = bottom = 0; }
  void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void InflateRect(LONG dx, LONG dy) { left -= dx; right += dx; top -= dy; bottom += dy; }
  void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
  void DeflateRect(LONG l, LONG t, LONG r, LONG b) { left += l; top += t; right -= r; bottom -= b; }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  // Rectangles that only touch do not intersect: (0, 0, 10, 10) with (10, 0, 20, 10) gives left
  // and right both 10, so the result is zeroed and false. Each edge depends on the same edge of a
  // and b alone, so either may be this rectangle.
  bool IntersectRect(const RECT& a, const RECT& b) {
    left = std::max(a.left, b.left); top = std::max(a.top, b.top);
    right = std::min(a.right, b.right); bottom = std::min(a.bottom, b.bottom);
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }
  void UnionRect(const RECT& a, const RECT& b) {
    left = std::min(a.left, b.left); top = std::min(a.top, b.top);
    right = std::max(a.right, b.right); bottom = std::max(a.bottom, b.bottom);
  }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
