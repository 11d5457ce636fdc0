/*
 * Shows one line of text and, from the first StartProgress on, a bar at its right end; Progress
 * compares the filled halves before and after, so a caller can skip repainting when nothing
 * visible moved.
 */
#include "ui/status_box.h"

#include "tui/canvas.h"

namespace arbolet::ui {

StatusBox::StatusBox(const tui::Rect& bounds, std::string text) : tui::Group(bounds), text_(std::move(text)) {
  SetGrowMode(tui::kGrowLoY | tui::kGrowHiX | tui::kGrowHiY);
}

void StatusBox::StartProgress(std::int64_t total) {
  if (bar_) {
    bar_->SetTotal(total);
    return;
  }
  const int width = Size().x;
  // In a box 80 wide the bar covers columns 70 to 79.
  bar_ = Insert(std::make_unique<tui::ProgressBar>(tui::Rect(width - kBarWidth, 0, width, 1), total));
  bar_->SetGrowMode(tui::kGrowLoX | tui::kGrowHiX);
}

bool StatusBox::Progress(std::int64_t position) {
  if (!bar_) return false;
  const int before = bar_->FilledHalves();
  bar_->SetPosition(position);
  return bar_->FilledHalves() != before;
}

void StatusBox::Draw(tui::Canvas& canvas) {
  const tui::Attribute colour = Colour(tui::Role::kMenuNormal);
  canvas.Fill(Extent(), ' ', colour);
  canvas.Text(0, 0, text_, colour);
  // The bar is drawn last, or the fill and the text would cover it.
  tui::Group::Draw(canvas);
}

}  // namespace arbolet::ui
