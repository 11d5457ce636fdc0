#pragma once
// A label: a line of text with a hot letter that belongs to a control (its
// link). Clicking it or pressing its hot letter moves the focus to the
// control, and it lights up while the control has the focus.

#include <string>

#include "tui/view.h"

namespace arbolet::tui {

class Label : public View {
 public:
  Label(const Rect& bounds, std::string text, View* link);

  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  View* Link() const { return link_; }
  void SetLink(View* link);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;

 private:
  void FocusLink(Event& event);

  std::string text_;
  View* link_;
  bool light_ = false;
};

}  // namespace arbolet::tui
