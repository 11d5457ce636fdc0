#pragma once
// The frame of a window: its border (double lines while the window is
// active, single while it is not or while it is being dragged), the
// title, the close and zoom icons and the window number as the window's
// flags allow. Clicks on the icons close or zoom the window; dragging the
// top line moves it and dragging the bottom right corner resizes it.

#include "tui/view.h"

namespace arbolet::tui {

class Window;

class Frame : public View {
 public:
  explicit Frame(const Rect& bounds);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  Window* OwnerWindow() const;
  // Tracks the button over an icon; true when it was released there.
  bool TrackIcon(Event& event, int x);
};

}  // namespace arbolet::tui
