/*
 * Paints a window's border and turns mouse presses on it into window actions. Painting and event
 * handling both look up the owning window and read its flags, so the cells drawn as icons and the
 * cells that react to a press must be kept in step. Closing and zooming are posted as command
 * events addressed to the window, while moving and resizing call its DragView directly.
 */
#include "tui/frame.h"

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/window.h"

namespace arbolet::tui {

Frame::Frame(const Rect& bounds) : View(bounds) {
  SetGrowMode(kGrowHiX | kGrowHiY);
  SetEventMask(EventMask() | kEventMouseUp);
}

// Null when the owner is not a Window; Draw then stops after the bare border and HandleEvent
// ignores the press.
Window* Frame::OwnerWindow() const { return dynamic_cast<Window*>(Owner()); }

void Frame::Draw(Canvas& canvas) {
  const Window* window = OwnerWindow();
  const int width = Size().x;
  const int height = Size().y;
  const bool active = GetState(kStateActive);
  const bool dragging = GetState(kStateDragging);
  const bool double_line = active && !dragging;
  const Attribute colour = Colour(active ? Role::kFrameActive : Role::kFramePassive);
  const Attribute icon = Colour(Role::kFrameIcon);
  const char horizontal = double_line ? '\xCD' : '\xC4';
  const char vertical = double_line ? '\xBA' : '\xB3';

  canvas.Put(0, 0, double_line ? '\xC9' : '\xDA', colour);
  canvas.Repeat(1, 0, horizontal, colour, width - 2);
  canvas.Put(width - 1, 0, double_line ? '\xBB' : '\xBF', colour);
  for (int y = 1; y < height - 1; ++y) {
    canvas.Put(0, y, vertical, colour);
    canvas.Repeat(1, y, ' ', colour, width - 2);
    canvas.Put(width - 1, y, vertical, colour);
  }
  canvas.Put(0, height - 1, double_line ? '\xC8' : '\xC0', colour);
  canvas.Repeat(1, height - 1, horizontal, colour, width - 2);
  canvas.Put(width - 1, height - 1, double_line ? '\xBC' : '\xD9', colour);
  if (!window) return;

  const std::uint8_t flags = window->Flags();
  // The title is cut to this room and centred with a blank on each side. At width 30 the room is
  // 20, and a title of 8 characters starts at column 11 with blanks at 10 and 19.
  int room = width - 10;
  if (window->Number() > 0 && window->Number() < 10) {
    // The zoom icon takes columns width - 5 to width - 3, so the number moves left of it. Only 1
    // to 9 are shown, as there is one cell for the digit.
    const int x = (flags & kWindowZoom) ? width - 7 : width - 3;
    canvas.Put(x, 0, static_cast<char>('0' + window->Number()), colour);
  }
  if (!window->Title().empty() && room > 0) {
    std::string title = window->Title();
    if (static_cast<int>(title.size()) > room) title.resize(static_cast<std::size_t>(room));
    const int x = (width - static_cast<int>(title.size())) / 2;
    canvas.Put(x - 1, 0, ' ', colour);
    canvas.Text(x, 0, title, colour);
    canvas.Put(x + static_cast<int>(title.size()), 0, ' ', colour);
  }
  if (!active || dragging) return;
  if (flags & kWindowClose) {
    canvas.Put(2, 0, '[', colour);
    canvas.Put(3, 0, '\xFE', icon);
    canvas.Put(4, 0, ']', colour);
  }
  if (flags & kWindowZoom) {
    canvas.Put(width - 5, 0, '[', colour);
    canvas.Put(width - 4, 0, window->Zoomed() ? '\x12' : '\x18', icon);
    canvas.Put(width - 3, 0, ']', colour);
  }
  if (flags & kWindowGrow) {
    canvas.Put(width - 2, height - 1, '\xC4', icon);
    canvas.Put(width - 1, height - 1, '\xD9', icon);
  }
}

// Follows the mouse on a copy, so the caller's event stays as it was. The icon is the three cells
// from x on the top row; the last tracked position and the final one must both lie on it.
bool Frame::TrackIcon(Event& event, int x) {
  Event mouse = event;
  bool over = true;
  while (MouseEvent(mouse, kEventMouseMove | kEventMouseAuto)) {
    const Point p = MakeLocal(mouse.mouse.where);
    over = p.y == 0 && p.x >= x && p.x < x + 3;
  }
  const Point p = MakeLocal(mouse.mouse.where);
  return p.y == 0 && p.x >= x && p.x < x + 3 && over;
}

void Frame::HandleEvent(Event& event) {
  View::HandleEvent(event);
  Window* window = OwnerWindow();
  if (!window || event.what != kEventMouseDown) return;
  const Point p = MakeLocal(event.mouse.where);
  const int width = Size().x;
  const std::uint8_t flags = window->Flags();
  // The icons are tested before the move, so a press on an active window's icon does not start a
  // drag.
  if (p.y == 0) {
    if ((flags & kWindowClose) && GetState(kStateActive) && p.x >= 2 && p.x <= 4) {
      if (TrackIcon(event, 2)) PutEvent(Event::Message(kEventCommand, kCmClose, window));
      ClearEvent(event);
      return;
    }
    if ((flags & kWindowZoom) && GetState(kStateActive) &&
        ((p.x >= width - 5 && p.x <= width - 3) || event.mouse.double_click)) {
      // A double click zooms from anywhere on the top row except the close icon, tested above, and
      // needs no tracking.
      if (event.mouse.double_click || TrackIcon(event, width - 5))
        PutEvent(Event::Message(kEventCommand, kCmZoom, window));
      ClearEvent(event);
      return;
    }
    if (flags & kWindowMove) {
      window->DragView(event, kDragMove);
      ClearEvent(event);
    }
    return;
  }
  if ((flags & kWindowGrow) && p.y == Size().y - 1 && p.x >= width - 2) {
    window->DragView(event, kDragGrow);
    ClearEvent(event);
  }
}

}  // namespace arbolet::tui
