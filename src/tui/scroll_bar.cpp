/*
 * Turns clicks, drags, wheel turns and keys into a new value, and draws the bar to match. These
 * paths end in SetParams, by way of SetValue, which clamps, stores, redraws and then tells the
 * owner. Drawing and hit testing both rely on Length and IndicatorPosition, so a click finds the
 * part that is shown under it. A mouse press is followed in a loop inside HandleEvent, so the
 * owner receives change broadcasts while that call is still running.
 */
#include "tui/scroll_bar.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace arbolet::tui {

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  SetGrowMode(Vertical() ? (kGrowLoX | kGrowHiX | kGrowHiY) : (kGrowLoY | kGrowHiX | kGrowHiY));
  SetEventMask(EventMask() | kEventMouseUp | kEventMouseAuto | kEventMouseMove);
}

void ScrollBar::SetParams(int value, int min, int max, int page_step, int arrow_step) {
  // Raised before the clamp below, because std::clamp requires that its lower bound not exceed its
  // upper one.
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  const bool changed = value != value_;
  value_ = value;
  min_ = min;
  max_ = max;
  page_step_ = page_step;
  arrow_step_ = arrow_step;
  DrawView();
  // Sent after the fields are stored, so an owner that reads the bar in reply sees the new state.
  // New steps, or a range that leaves the value alone, send nothing.
  if (changed && Owner()) Message(Owner(), kEventBroadcast, kCmScrollBarChanged, this);
}

// At least 3, room for two arrows and one track cell; this also keeps the bounds 1 and Length() -
// 2 in order when a drag is clamped.
int ScrollBar::Length() const { return std::max(3, Vertical() ? Size().y : Size().x); }

int ScrollBar::IndicatorPosition() const {
  const int range = max_ - min_;
  if (range == 0) return 1;
  // Adding half the range rounds to the nearest cell, and long long keeps the product from
  // overflowing. With length 10, range 0 to 100 and value 50: (50 * 7 + 50) / 100 = 4, plus 1 for
  // the arrow gives cell 5.
  return static_cast<int>(((static_cast<long long>(value_ - min_) * (Length() - 3)) + range / 2) / range) + 1;
}

void ScrollBar::Draw(Canvas& canvas) {
  const int length = Length();
  const char back = Vertical() ? '\x1E' : '\x11';
  const char forward = Vertical() ? '\x1F' : '\x10';
  const Attribute page = Colour(Role::kScrollBarPage);
  const Attribute controls = Colour(Role::kScrollBarControls);
  const auto put = [&](int at, char ch, Attribute a) {
    if (Vertical())
      canvas.Put(0, at, ch, a);
    else
      canvas.Put(at, 0, ch, a);
  };
  put(0, back, controls);
  for (int i = 1; i < length - 1; ++i) put(i, max_ == min_ ? '\xB2' : '\xB1', page);
  if (max_ != min_) put(IndicatorPosition(), '\xFE', controls);
  put(length - 1, forward, controls);
}

ScrollBar::Part ScrollBar::PartAt(Point local) const {
  if (!Extent().Contains(local)) return Part::kNone;
  const int at = Vertical() ? local.y : local.x;
  if (at == 0) return Part::kArrowBack;
  if (at == Length() - 1) return Part::kArrowForward;
  const int indicator = IndicatorPosition();
  if (at == indicator) return Part::kIndicator;
  return at < indicator ? Part::kPageBack : Part::kPageForward;
}

// Overshooting an end is harmless, since SetParams clamps; the indicator and kNone change nothing.
void ScrollBar::Step(Part part) {
  switch (part) {
    case Part::kArrowBack: SetValue(value_ - arrow_step_); break;
    case Part::kArrowForward: SetValue(value_ + arrow_step_); break;
    case Part::kPageBack: SetValue(value_ - page_step_); break;
    case Part::kPageForward: SetValue(value_ + page_step_); break;
    default: break;
  }
}

void ScrollBar::HandleEvent(Event& event) {
  if (event.what == kEventMouseWheel) {
    SetValue(value_ + event.mouse.wheel * arrow_step_ * 3);
    ClearEvent(event);
    return;
  }
  if (event.what == kEventMouseDown) {
    if (Owner()) Message(Owner(), kEventBroadcast, kCmScrollBarClicked, this);
    const Part part = PartAt(MakeLocal(event.mouse.where));
    if (part == Part::kIndicator) {
      // The indicator follows the pointer along the track.
      Event mouse = event;
      while (MouseEvent(mouse, kEventMouseMove | kEventMouseAuto)) {
        const Point p = MakeLocal(mouse.mouse.where);
        const int at = std::clamp(Vertical() ? p.y : p.x, 1, Length() - 2);
        const int span = std::max(1, Length() - 3);
        // The inverse of IndicatorPosition: with length 10 and range 0 to 100, cell 5 gives (4 *
        // 100 + 3) / 7 = 57, which is drawn at cell 5 again. A span of at least 1 avoids dividing
        // by zero on a bar of length 3.
        SetValue(min_ + static_cast<int>((static_cast<long long>(at - 1) * (max_ - min_) + span / 2) / span));
      }
    } else {
      Step(part);
      Event mouse = event;
      // Repeats only while the pointer is over the part first pressed, so paging stops once the
      // indicator reaches the pointer.
      while (MouseEvent(mouse, kEventMouseAuto))
        if (PartAt(MakeLocal(mouse.mouse.where)) == part) Step(part);
    }
    ClearEvent(event);
    return;
  }
  // A hidden bar takes no keys, and a key that is not its own returns uncleared for other views.
  if (event.what == kEventKeyDown && GetState(kStateVisible)) {
    int next = value_;
    const KeyCode code = event.key.code;
    if (Vertical()) {
      if (code == kKeyUp) next -= arrow_step_;
      else if (code == kKeyDown) next += arrow_step_;
      else if (code == kKeyPageUp) next -= page_step_;
      else if (code == kKeyPageDown) next += page_step_;
      else if (code == (kKeyCtrl | kKeyPageUp)) next = min_;
      else if (code == (kKeyCtrl | kKeyPageDown)) next = max_;
      else return;
    } else {
      if (code == kKeyLeft) next -= arrow_step_;
      else if (code == kKeyRight) next += arrow_step_;
      else if (code == (kKeyCtrl | kKeyLeft)) next -= page_step_;
      else if (code == (kKeyCtrl | kKeyRight)) next += page_step_;
      else if (code == kKeyHome) next = min_;
      else if (code == kKeyEnd) next = max_;
      else return;
    }
    SetValue(next);
    ClearEvent(event);
  }
}

}  // namespace arbolet::tui
