/*
 * Draws the label and turns clicks and hot keys into a focus move; light_ caches whether the link
 * has the focus, so focus broadcasts repaint the line only when that changes.
 */
#include "tui/label.h"

#include "text/case_table.h"
#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace arbolet::tui {

Label::Label(const Rect& bounds, std::string text, View* link)
    : View(bounds), text_(std::move(text)), link_(link) {
  SetOptions(Options() | kOptionPreProcess | kOptionPostProcess);
}

void Label::SetText(std::string text) {
  text_ = std::move(text);
  DrawView();
}

void Label::SetLink(View* link) {
  link_ = link;
  light_ = link_ && link_->GetState(kStateFocused);
  DrawView();
}

void Label::Draw(Canvas& canvas) {
  const Attribute normal = Colour(light_ ? Role::kLabelSelected : Role::kLabelNormal);
  canvas.Repeat(0, 0, ' ', normal, Size().x);
  canvas.HotText(1, 0, text_, normal, Colour(Role::kLabelShortcut));
}

// The event is cleared even when there is no link or the link can't take the focus.
void Label::FocusLink(Event& event) {
  if (link_ && link_->HasOption(kOptionSelectable)) link_->Focus();
  ClearEvent(event);
}

void Label::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEventMouseDown) {
    FocusLink(event);
  } else if (event.what == kEventKeyDown) {
    const char hot = HotLetter(text_);
    if (hot == 0) return;
    // The plain letter counts only in the post-process phase, so the focused control can use it
    // first: with hot letter 'L', Alt-L works in either phase, but an input line gets a typed "l"
    // before the label does.
    const bool plain = Owner() && Owner()->CurrentPhase() == Phase::kPostProcess && event.key.ch != 0 &&
                       UpperChar(event.key.ch) == hot;
    if (event.key.code == AltKey(hot) || plain) FocusLink(event);
  } else if (event.what == kEventBroadcast &&
             (event.message.command == kCmReceivedFocus || event.message.command == kCmReleasedFocus)) {
    const bool light = link_ && link_->GetState(kStateFocused);
    if (light != light_) {
      light_ = light;
      DrawView();
    }
  }
}

}  // namespace arbolet::tui
