/*
 * Draws a push button and turns mouse, key and broadcast events into Press, which sends the
 * command. The look depends on down_ and am_default_, so code that changes either redraws
 * afterwards. Buttons under one owner settle by broadcast which of them is the default: the one
 * gaining focus sends kCmGrabDefault, the one losing it kCmReleaseDefault, and the button flagged
 * kButtonIsDefault gives up or takes back its default state in answer.
 */
#include "tui/button.h"

#include "text/case_table.h"
#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/group.h"

namespace arbolet::tui {

Button::Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags),
      am_default_((flags & kButtonIsDefault) != 0) {
  SetOptions(Options() | kOptionSelectable | kOptionFirstClick | kOptionPreProcess | kOptionPostProcess);
  SetEventMask(EventMask() | kEventMouseUp | kEventMouseMove);
}

void Button::SetTitle(std::string title) {
  title_ = std::move(title);
  DrawView();
}

void Button::SetDefault(bool on) {
  am_default_ = on;
  DrawView();
}

void Button::Draw(Canvas& canvas) { DrawFace(canvas, down_); }

void Button::DrawFace(Canvas& canvas, bool down) {
  // The order matters: disabled hides every other state, and the focus look wins over the default
  // look.
  Role role = Role::kButtonNormal;
  if (GetState(kStateDisabled))
    role = Role::kButtonDisabled;
  else if (GetState(kStateActive) && GetState(kStateSelected))
    role = Role::kButtonSelected;
  else if (GetState(kStateActive) && am_default_)
    role = Role::kButtonDefault;
  const Attribute face = Colour(role);
  const Attribute hot = role == Role::kButtonDisabled ? face : Colour(Role::kButtonShortcut);
  const Attribute shadow = Colour(Role::kButtonShadow);
  const int width = Size().x;
  const int last = width - 1;
  // The bottom row belongs to the shadow, so a button 2 or 3 rows high has its title in row 0, one
  // 4 rows high in row 1.
  const int title_row = Size().y / 2 - 1;
  for (int y = 0; y <= Size().y - 2; ++y) {
    canvas.Repeat(0, y, ' ', face, width);
    canvas.PutAttribute(0, y, shadow);
    int start;
    if (down) {
      canvas.PutAttribute(1, y, shadow);
      start = 2;
    } else {
      // The half block in the top row makes the shadow begin half a cell below the upper edge.
      canvas.Put(last, y, y == 0 ? '\xDC' : '\xDB', shadow);
      start = 1;
    }
    if (y == title_row && !title_.empty()) {
      int indent = 1;
      // Centres between the edges: with width 12 and "~O~K", last is 11 and the indent (11 - 2 -
      // 1) / 2 = 4, so the title starts in column 5, or in 6 while pressed. A title too long to
      // centre keeps an indent of 1.
      if (!(flags_ & kButtonLeftJustified)) indent = std::max(1, (last - HotTextWidth(title_) - 1) / 2);
      canvas.HotText(start + indent, y, title_, face, hot);
    }
  }
  const int bottom = Size().y - 1;
  canvas.Repeat(0, bottom, ' ', shadow, 2);
  // Two blanks and last - 1 cells add up to the full width.
  canvas.Repeat(2, bottom, down ? ' ' : '\xDF', shadow, last - 1);
}

void Button::Press() {
  if (Owner()) Message(Owner(), kEventBroadcast, kCmRecordHistory);
  if (flags_ & kButtonBroadcast) {
    Message(Owner(), kEventBroadcast, command_, this);
  } else {
    PutEvent(Event::Message(kEventCommand, command_, this));
  }
}

void Button::MakeDefault(bool enable) {
  // The flagged button sends nothing on focus changes; it answers the broadcasts of the others.
  if (flags_ & kButtonIsDefault) return;
  if (Owner()) Message(Owner(), kEventBroadcast, enable ? kCmGrabDefault : kCmReleaseDefault, this);
  am_default_ = enable;
  DrawView();
}

void Button::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & kStateFocused) MakeDefault(enable);
}

void Button::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case kEventMouseDown: {
      if (!GetState(kStateDisabled)) {
        // The loop updates a copy, so the original event is still there to be cleared at the end.
        Event mouse = event;
        bool down = false;
        do {
          // Redraws happen just when the pointer crosses the edge. The last value of down decides:
          // letting go outside presses nothing.
          const bool inside = Extent().Grown(1, 0).Contains(MakeLocal(mouse.mouse.where));
          if (down != inside) {
            down = inside;
            down_ = down;
            DrawView();
          }
        } while (MouseEvent(mouse, kEventMouseMove));
        down_ = false;
        DrawView();
        if (down) Press();
      }
      // A click on a disabled button is used up as well.
      ClearEvent(event);
      break;
    }
    case kEventKeyDown: {
      const char hot = HotLetter(title_);
      const KeyCode code = event.key.code;
      // A letter without Alt counts in the post-process phase alone, so that typing into the
      // focused view does not press buttons. HotLetter returns upper case, hence UpperChar on the
      // typed one.
      const bool plain_letter = Owner() && Owner()->CurrentPhase() == Phase::kPostProcess && hot != 0 &&
                                event.key.ch != 0 && UpperChar(event.key.ch) == hot;
      if ((hot != 0 && code == AltKey(hot)) || plain_letter || (GetState(kStateFocused) && event.key.ch == ' ')) {
        Press();
        ClearEvent(event);
      }
      break;
    }
    case kEventBroadcast:
      switch (event.message.command) {
        case kCmDefault:
          if (am_default_ && !GetState(kStateDisabled)) {
            Press();
            ClearEvent(event);
          }
          break;
        case kCmGrabDefault:
        case kCmReleaseDefault:
          if (flags_ & kButtonIsDefault) {
            am_default_ = event.message.command == kCmReleaseDefault;
            DrawView();
          }
          break;
        case kCmCommandSetChanged:
          // Equal values mean the state is out of step, disabled while the command is enabled or
          // the reverse; otherwise nothing is changed.
          if (GetState(kStateDisabled) == CommandEnabled(command_)) SetState(kStateDisabled, !CommandEnabled(command_));
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace arbolet::tui
