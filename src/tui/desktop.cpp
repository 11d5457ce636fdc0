/*
 * Keeps the windows of the screen over a patterned backdrop and arranges them. Subviews run from
 * back to front, and everything here relies on that order: the backdrop goes in first, tiling and
 * cascading place windows by their position in it, and the next and previous commands change it.
 * HandleEvent lets the group act first and takes just the commands it leaves.
 */
#include "tui/desktop.h"

#include <cmath>

#include "tui/canvas.h"
#include "tui/commands.h"

namespace arbolet::tui {

Background::Background(const Rect& bounds, char pattern) : View(bounds), pattern_(pattern) {
  SetGrowMode(kGrowHiX | kGrowHiY);
}

void Background::Draw(Canvas& canvas) { canvas.Fill(Extent(), pattern_, Colour(Role::kBackground)); }

Desktop::Desktop(const Rect& bounds) : Group(bounds) {
  SetGrowMode(kGrowHiX | kGrowHiY);
  SetOption(kOptionSelectable, true);
  background_ = Insert(std::make_unique<Background>(Extent(), '\xB0'));
}

std::vector<View*> Desktop::TileableWindows() const {
  std::vector<View*> windows;
  for (const auto& view : Subviews())
    if (view->HasOption(kOptionTileable) && view->GetState(kStateVisible)) windows.push_back(view.get());
  return windows;
}

void Desktop::Tile(const Rect& area) {
  const std::vector<View*> windows = TileableWindows();
  // With no windows, columns would be 0 and the division for the rows would fail.
  if (windows.empty()) return;
  const int count = static_cast<int>(windows.size());
  // Five windows give 3 columns and 2 rows, with 2 windows in the last row.
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + columns - 1) / columns;
  for (int i = 0; i < count; ++i) {
    // The frontmost window takes the first cell.
    View* window = windows[static_cast<std::size_t>(count - 1 - i)];
    const int column = i % columns;
    const int row = i / columns;
    // The last row may have fewer windows: they share its width.
    const int in_row = row == rows - 1 ? count - row * columns : columns;
    // Multiplying before dividing makes neighbours share an edge and the last one reach the
    // border: 80 columns in three split at 26 and 53.
    const int x0 = area.a.x + area.Width() * column / in_row;
    const int x1 = area.a.x + area.Width() * (column + 1) / in_row;
    const int y0 = area.a.y + area.Height() * row / rows;
    const int y1 = area.a.y + area.Height() * (row + 1) / rows;
    window->Locate(Rect(x0, y0, x1, y1));
  }
}

void Desktop::Cascade(const Rect& area) {
  const std::vector<View*> windows = TileableWindows();
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    View* window = windows[static_cast<std::size_t>(i)];
    // The rearmost window fills the area; each one in front starts a cell further right and down,
    // leaving the frames behind visible.
    window->Locate(Rect(area.a.x + i, area.a.y + i, area.b.x, area.b.y));
  }
}

void Desktop::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what != kEventCommand) return;
  switch (event.message.command) {
    case kCmNext:
      // The window at the back comes to the front, so repeated presses
      // visit every window.
      if (Valid(kCmReleasedFocus)) {
        for (const auto& view : Subviews()) {
          if (view.get() != Current() && view->HasOption(kOptionSelectable) && view->GetState(kStateVisible)) {
            view->Select();
            // Select reorders the list being walked, so the loop has to stop here.
            break;
          }
        }
      }
      ClearEvent(event);
      break;
    case kCmPrev:
      if (Valid(kCmReleasedFocus) && Current()) {
        View* current = Current();
        std::unique_ptr<View> moved = Remove(current);
        // Index 1 is just above the backdrop, so the front window goes behind the others. If only
        // the backdrop is left, there is nothing to go before.
        InsertView(std::move(moved), Subviews().size() > 1 ? Subviews()[1].get() : nullptr);
        ResetCurrent();
      }
      ClearEvent(event);
      break;
    default:
      break;
  }
}

}  // namespace arbolet::tui
