#pragma once
// A scroll bar: one column (vertical) or one row (horizontal) with arrows at
// its ends and an indicator over a track. It holds a value between a minimum
// and a maximum, tells its owner of every change (kCmScrollBarChanged, with
// itself as the message's info), and changes the value by the arrow step or
// the page step when its arrows or its track are clicked, or to where its
// indicator is dragged.

#include "tui/view.h"

namespace arbolet::tui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  bool Vertical() const { return Size().x == 1; }
  int Value() const { return value_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int PageStep() const { return page_step_; }
  int ArrowStep() const { return arrow_step_; }
  // Keeps min <= value <= max; tells the owner when the value changed.
  void SetParams(int value, int min, int max, int page_step, int arrow_step);
  void SetValue(int value) { SetParams(value, min_, max_, page_step_, arrow_step_); }
  void SetRange(int min, int max) { SetParams(value_, min, max, page_step_, arrow_step_); }
  void SetSteps(int page_step, int arrow_step) { SetParams(value_, min_, max_, page_step, arrow_step); }
  // Takes Up, Down, PgUp, PgDn (or Left, Right, ... when horizontal) from
  // the focused view's owner after it (post-process).
  void HandleKeyboard(bool on) { SetOption(kOptionPostProcess, on); }

  // Where the indicator stands, from 1 to Length() - 2.
  int IndicatorPosition() const;
  int Length() const;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  // Which part a local position hits: up/left arrow, down/right arrow,
  // the track before or after the indicator, or the indicator.
  enum class Part { kArrowBack, kArrowForward, kPageBack, kPageForward, kIndicator, kNone };
  Part PartAt(Point local) const;
  void Step(Part part);

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int page_step_ = 1;
  int arrow_step_ = 1;
};

}  // namespace arbolet::tui
