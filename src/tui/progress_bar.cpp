/*
 * Draws a one-row bar at half-cell resolution; changes of position or total go through
 * SetPosition, which repaints when the number of filled halves changes.
 */
#include "tui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "tui/canvas.h"

namespace arbolet::tui {

ProgressBar::ProgressBar(const Rect& bounds, std::int64_t total) : View(bounds), total_(total) {}

int ProgressBar::HalvesFor(std::int64_t position) const {
  if (total_ <= 0) return 0;
  const double share = static_cast<double>(position) / static_cast<double>(total_);
  // On 10 columns, position 1 of 4 gives 0.25 * 20 = 5 halves.
  const int halves = static_cast<int>(std::lround(share * Size().x * 2));
  return std::clamp(halves, 0, Size().x * 2);
}

void ProgressBar::SetTotal(std::int64_t total) {
  total_ = total;
  SetPosition(position_);
}

void ProgressBar::SetPosition(std::int64_t position) {
  position_ = position;
  const int halves = HalvesFor(position);
  // Skips repaints for steps too small to see.
  if (halves == filled_) return;
  filled_ = halves;
  DrawView();
}

void ProgressBar::Draw(Canvas& canvas) {
  const Attribute colour = Colour(Role::kProgressBar);
  for (int x = 0; x < Size().x; ++x) {
    // With 5 halves, cells 0 and 1 are full, cell 2 is half filled and the rest are blank.
    const int halves = filled_ - 2 * x;
    canvas.Put(x, 0, halves >= 2 ? '\xDB' : halves == 1 ? '\xDD' : ' ', colour);
  }
}

}  // namespace arbolet::tui
