#pragma once
// Points and rectangles of the character grid. A rectangle holds the cells
// from its corner `a` up to, but not including, its corner `b`, so its
// width is b.x - a.x; an empty rectangle has no cells.

#include <algorithm>

namespace arbolet::tui {

struct Point {
  int x = 0;
  int y = 0;

  friend constexpr Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
  friend constexpr Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
  constexpr Point& operator+=(Point q) { return *this = *this + q; }
  constexpr Point& operator-=(Point q) { return *this = *this - q; }
  friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
  Point a;
  Point b;

  constexpr Rect() = default;
  constexpr Rect(Point from, Point to) : a(from), b(to) {}
  constexpr Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}

  constexpr int Width() const { return b.x - a.x; }
  constexpr int Height() const { return b.y - a.y; }
  constexpr Point Size() const { return {Width(), Height()}; }
  constexpr bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  constexpr bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  constexpr Rect& Move(int dx, int dy) {
    a += Point{dx, dy};
    b += Point{dx, dy};
    return *this;
  }
  constexpr Rect& Grow(int dx, int dy) {
    a -= Point{dx, dy};
    b += Point{dx, dy};
    return *this;
  }
  constexpr Rect Moved(int dx, int dy) const { return Rect(*this).Move(dx, dy); }
  constexpr Rect Grown(int dx, int dy) const { return Rect(*this).Grow(dx, dy); }

  // The cells both hold (empty when they do not meet).
  constexpr Rect Intersect(const Rect& r) const {
    Rect out(std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y));
    if (out.Empty()) return Rect();
    return out;
  }
  // The smallest rectangle that holds both.
  constexpr Rect Union(const Rect& r) const {
    return Rect(std::min(a.x, r.a.x), std::min(a.y, r.a.y), std::max(b.x, r.b.x), std::max(b.y, r.b.y));
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace arbolet::tui
