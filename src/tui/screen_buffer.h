#pragma once
// The picture of the whole screen: one cell per column and row, each a CP866
// character with its attribute, and where the cursor is. Views draw into it
// through a canvas; a terminal shows it.

#include <cstdint>
#include <string>
#include <vector>

#include "tui/colors.h"
#include "tui/geometry.h"

namespace arbolet::tui {

struct Cell {
  char ch = ' ';
  Attribute attribute = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { kHidden, kUnderline, kBlock };

class ScreenBuffer {
 public:
  ScreenBuffer() = default;
  ScreenBuffer(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  Point Size() const { return {width_, height_}; }

  // The cell at a position inside the buffer.
  Cell& At(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  const Cell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  bool Contains(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
  void Clear(Cell with = Cell());

  // The characters of a row (for tests and screen dumps).
  std::string RowText(int y) const;
  // The characters of part of a row.
  std::string Text(int x, int y, int count) const;

  Point cursor;
  CursorShape cursor_shape = CursorShape::kHidden;

  friend bool operator==(const ScreenBuffer&, const ScreenBuffer&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace arbolet::tui
