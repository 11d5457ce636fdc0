#pragma once
// A scroller: a view onto a larger area of text, moved by its scroll bars
// (whose keys it takes while it has the focus), and a scroller of text
// lines, such as a log.

#include <string>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

class ScrollBar;

class Scroller : public View {
 public:
  Scroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical);

  Point Delta() const { return delta_; }
  Point Limit() const { return limit_; }
  // The size of the area; the scroll bars' ranges follow.
  void SetLimit(int x, int y);
  void ScrollTo(int x, int y);
  ScrollBar* HorizontalScrollBar() const { return horizontal_; }
  ScrollBar* VerticalScrollBar() const { return vertical_; }

  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;
  void SetState(std::uint16_t flag, bool enable) override;

 private:
  void ShowScrollBars();

  ScrollBar* horizontal_;
  ScrollBar* vertical_;
  Point delta_;
  Point limit_;
};

class TextScroller : public Scroller {
 public:
  TextScroller(const Rect& bounds, ScrollBar* horizontal, ScrollBar* vertical);

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);
  // Adds a line and shows the end: the left edge and the last line.
  void AddLine(std::string line);

  void Draw(Canvas& canvas) override;

 private:
  void UpdateLimit();

  std::vector<std::string> lines_;
  int widest_ = 0;
};

}  // namespace arbolet::tui
