/*
 * Writes characters and attributes into the screen buffer from view coordinates. Text, fills and
 * shading end in Put or PutAttribute, and both ask CellAt, which adds the origin and applies the
 * clip. The canvas keeps a pointer to the buffer, so the buffer must outlive it.
 */
#include "tui/canvas.h"

#include "text/case_table.h"

namespace arbolet::tui {

// Cutting the clip to the buffer's size here lets CellAt index the buffer after a single test.
Canvas::Canvas(ScreenBuffer& buffer, Point origin, Rect clip)
    : buffer_(&buffer), origin_(origin), clip_(clip.Intersect(Rect({0, 0}, buffer.Size()))) {}

Cell* Canvas::CellAt(int x, int y) {
  const Point p = origin_ + Point{x, y};
  if (!clip_.Contains(p)) return nullptr;
  return &buffer_->At(p.x, p.y);
}

void Canvas::Put(int x, int y, char ch, Attribute attribute) {
  if (Cell* cell = CellAt(x, y)) *cell = {ch, attribute};
}

void Canvas::PutAttribute(int x, int y, Attribute attribute) {
  if (Cell* cell = CellAt(x, y)) cell->attribute = attribute;
}

int Canvas::Text(int x, int y, std::string_view text, Attribute attribute) {
  for (std::size_t i = 0; i < text.size(); ++i) Put(x + static_cast<int>(i), y, text[i], attribute);
  return static_cast<int>(text.size());
}

int Canvas::HotText(int x, int y, std::string_view text, Attribute normal, Attribute hot) {
  bool in_hot = false;
  int column = x;
  for (char c : text) {
    if (c == '~') {
      in_hot = !in_hot;
      continue;
    }
    Put(column++, y, c, in_hot ? hot : normal);
  }
  // Cells dropped by the clip are counted too, so the result is the text's width, not what was
  // visible.
  return column - x;
}

void Canvas::Fill(Rect area, char ch, Attribute attribute) {
  for (int y = area.a.y; y < area.b.y; ++y)
    for (int x = area.a.x; x < area.b.x; ++x) Put(x, y, ch, attribute);
}

void Canvas::Repeat(int x, int y, char ch, Attribute attribute, int count) {
  for (int i = 0; i < count; ++i) Put(x + i, y, ch, attribute);
}

void Canvas::Shade(Rect area, Attribute shadow) {
  for (int y = area.a.y; y < area.b.y; ++y)
    for (int x = area.a.x; x < area.b.x; ++x) PutAttribute(x, y, shadow);
}

Canvas Canvas::Sub(Rect area) const {
  Rect screen = area.Moved(origin_.x, origin_.y);
  // The origin stays at the area's corner even when that lies outside the clip, so the part's
  // coordinates do not shift.
  return Canvas(*buffer_, screen.a, clip_.Intersect(screen));
}

int HotTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text)
    if (c != '~') ++width;
  return width;
}

char HotLetter(std::string_view text) {
  const std::size_t tilde = text.find('~');
  // A tilde at the end, or two in a row, marks no letter.
  if (tilde == std::string_view::npos || tilde + 1 >= text.size() || text[tilde + 1] == '~') return 0;
  return UpperChar(text[tilde + 1]);
}

}  // namespace arbolet::tui
