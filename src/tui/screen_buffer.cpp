/*
 * Sizes the cell grid and reads its rows back as plain characters; cells lie row after row, so
 * Resize blanks the whole grid, and Text leaves out positions that fall outside it.
 */
#include "tui/screen_buffer.h"

namespace arbolet::tui {

void ScreenBuffer::Resize(int width, int height) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  cells_.assign(static_cast<std::size_t>(width_ * height_), Cell());
}

void ScreenBuffer::Clear(Cell with) { cells_.assign(cells_.size(), with); }

std::string ScreenBuffer::RowText(int y) const { return Text(0, y, width_); }

std::string ScreenBuffer::Text(int x, int y, int count) const {
  std::string text;
  if (y < 0 || y >= height_) return text;
  for (int i = x; i < x + count && i < width_; ++i)
    if (i >= 0) text += At(i, y).ch;
  return text;
}

}  // namespace arbolet::tui
