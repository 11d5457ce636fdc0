/*
 * Keeps delta_, the text position at the view's top left corner, in step with up to two scroll
 * bars, either of which may be null. Where a bar exists, its value decides the offset: SetLimit
 * sets its range, ScrollTo its value, and its change broadcast updates delta_ and redraws.
 * TextScroller derives the limit from its lines and draws those that delta_ brings into view.
 */
#include "tui/scroller.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/scroll_bar.h"

namespace arbolet::tui {

Scroller::Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical)
    : View(bounds), horizontal_(horizontal), vertical_(vertical) {
  SetOption(kOptionSelectable, true);
  SetGrowMode(kGrowHiX | kGrowHiY);
  if (horizontal_) horizontal_->HandleKeyboard(true);
  if (vertical_) vertical_->HandleKeyboard(true);
}

// A bar's maximum is the last offset that still fills the view: 100 lines in 20 rows give 80. The
// page step of 19 keeps one old line in sight, and is at least 1 even in a one-row view.
void Scroller::SetLimit(int x, int y) {
  limit_ = {std::max(0, x), std::max(0, y)};
  if (horizontal_)
    horizontal_->SetParams(horizontal_->Value(), 0, std::max(0, limit_.x - Size().x), std::max(1, Size().x - 1), 1);
  if (vertical_)
    vertical_->SetParams(vertical_->Value(), 0, std::max(0, limit_.y - Size().y), std::max(1, Size().y - 1), 1);
  delta_ = {horizontal_ ? horizontal_->Value() : std::clamp(delta_.x, 0, std::max(0, limit_.x - Size().x)),
            vertical_ ? vertical_->Value() : std::clamp(delta_.y, 0, std::max(0, limit_.y - Size().y))};
  DrawView();
}

void Scroller::ScrollTo(int x, int y) {
  if (horizontal_) horizontal_->SetValue(x);
  if (vertical_) vertical_->SetValue(y);
  // Read back from the bars, since they may have clamped x and y to their ranges.
  delta_ = {horizontal_ ? horizontal_->Value() : std::max(0, x), vertical_ ? vertical_->Value() : std::max(0, y)};
  DrawView();
}

void Scroller::HandleEvent(Event& event) {
  View::HandleEvent(event);
  // The last test matters when a bar is missing: its null pointer would otherwise match a message
  // without info.
  if (event.what == kEventBroadcast && event.message.command == kCmScrollBarChanged &&
      (event.message.info == horizontal_ || event.message.info == vertical_) && event.message.info) {
    delta_ = {horizontal_ ? horizontal_->Value() : delta_.x, vertical_ ? vertical_->Value() : delta_.y};
    DrawView();
  } else if (event.what == kEventMouseWheel && vertical_) {
    vertical_->SetValue(vertical_->Value() + 3 * event.mouse.wheel);
    ClearEvent(event);
  }
}

void Scroller::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  // The view's size sets how far the bars can go, so the same limit is applied again.
  SetLimit(limit_.x, limit_.y);
}

void Scroller::ShowScrollBars() {
  const bool shown = GetState(kStateActive | kStateVisible);
  for (ScrollBar* bar : {horizontal_, vertical_})
    if (bar) shown ? bar->Show() : bar->Hide();
}

void Scroller::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // Comes after the base call, because ShowScrollBars reads the state back.
  if (flag & (kStateActive | kStateSelected | kStateVisible)) ShowScrollBars();
}

TextScroller::TextScroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical)
    : Scroller(bounds, horizontal, vertical) {}

void TextScroller::UpdateLimit() { SetLimit(widest_, static_cast<int>(lines_.size())); }

void TextScroller::SetLines(std::vector<std::string> lines) {
  lines_ = std::move(lines);
  widest_ = 0;
  for (const std::string& line : lines_) widest_ = std::max(widest_, static_cast<int>(line.size()));
  UpdateLimit();
}

void TextScroller::AddLine(std::string line) {
  widest_ = std::max(widest_, static_cast<int>(line.size()));
  lines_.push_back(std::move(line));
  UpdateLimit();
  ScrollTo(0, static_cast<int>(lines_.size()) - Size().y);
}

void TextScroller::Draw(Canvas& canvas) {
  const Attribute colour = Colour(Role::kScrollerNormal);
  canvas.Fill(Extent(), ' ', colour);
  for (int row = 0; row < Size().y; ++row) {
    const int index = Delta().y + row;
    if (index < 0 || index >= static_cast<int>(lines_.size())) continue;
    const std::string& line = lines_[static_cast<std::size_t>(index)];
    // A line that ends left of the view is skipped; substr would throw for a start beyond its end.
    if (Delta().x < static_cast<int>(line.size()))
      canvas.Text(0, row, std::string_view(line).substr(static_cast<std::size_t>(Delta().x)), colour);
  }
}

}  // namespace arbolet::tui
