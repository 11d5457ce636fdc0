/*
 * Runs the top of the view tree: it fetches events, routes them, repaints and lays the screen out.
 * GetEvent serves queued events first; with the queue empty it paints if needed, then waits for
 * the terminal, and a quiet wait turns into idle work. The status line sees keys and its own
 * clicks before the event is returned, which is how it can replace them with commands. HandleEvent
 * lets the group act first and takes the program-wide commands that are left. Changes to views,
 * commands and size mark state that a later fetch acts on.
 */
#include "tui/program.h"

#include <cstdlib>

#include "platform/environment.h"
#include "platform/process.h"
#include "tui/canvas.h"
#include "tui/desktop.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"

namespace arbolet::tui {

Program::Program(Terminal& terminal) : Group(Rect({0, 0}, terminal.Size())), terminal_(&terminal) {
  buffer_.Resize(Size().x, Size().y);
  // Window commands wait for a window.
  for (Command command : {kCmZoom, kCmClose, kCmResize, kCmNext, kCmPrev}) commands_.Disable(command);
  SetState(kStateSelected | kStateActive | kStateModal, true);
  SetState(kStateFocused, true);
  desktop_ = Insert(std::make_unique<Desktop>(Extent()));
  Layout();
}

Program::~Program() {
  // Bars and boxes go before the desktop; pointers to them die first.
  menu_bar_ = nullptr;
  status_line_ = nullptr;
  desktop_ = nullptr;
  // Destroyed in the body, while the program's other members still exist.
  disposed_.clear();
}

void Program::SetMenuBar(std::unique_ptr<MenuBar> menu_bar) {
  if (menu_bar_) Remove(menu_bar_);
  menu_bar_ = Insert(std::move(menu_bar));
  Layout();
}

void Program::SetStatusLine(std::unique_ptr<StatusLine> status_line) {
  if (status_line_) Remove(status_line_);
  status_line_ = static_cast<StatusLine*>(InsertView(std::move(status_line), menu_bar_));
  Layout();
}

Group& Program::DesktopGroup() const { return *desktop_; }

void Program::Layout() {
  const Point size = Size();
  int top = 0;
  int bottom = size.y;
  if (menu_bar_) {
    menu_bar_->ChangeBounds(Rect(0, 0, size.x, 1));
    top = 1;
  }
  if (status_line_) {
    status_line_->ChangeBounds(Rect(0, size.y - 1, size.x, size.y));
    bottom = size.y - 1;
  }
  // With both bars on a one-row screen, top is 1 and bottom is 0; the max makes the desktop empty
  // instead of inverted.
  if (desktop_) desktop_->ChangeBounds(Rect(0, top, size.x, std::max(top, bottom)));
  Invalidate();
}

void Program::TakeResize() {
  const Point size = terminal_->Size();
  // Must be taken before SetBounds. Going from 80x25 to 132x43 gives (52, 18).
  const Point delta = size - Size();
  SetBounds(Rect({0, 0}, size));
  buffer_.Resize(size.x, size.y);
  for (const auto& view : Subviews()) {
    View* v = view.get();
    // Layout places these three; other views directly in the program follow their own growth
    // rules.
    if (v == desktop_ || v == menu_bar_ || v == status_line_) continue;
    v->ChangeBounds(v->GrownBounds(delta, size));
  }
  Layout();
}

View* Program::SetTopView(View* view) {
  View* former = top_view_;
  // The program itself is stored as null, which TopView turns back into the program.
  top_view_ = view == this ? nullptr : view;
  return former;
}

void Program::EnableCommand(Command command) {
  // Just a real change sets the flag, and the broadcast waits for Idle, so a run of changes is
  // announced once.
  if (!commands_.Has(command)) commands_changed_ = true;
  commands_.Enable(command);
}

void Program::DisableCommand(Command command) {
  if (commands_.Has(command)) commands_changed_ = true;
  commands_.Disable(command);
}

Command Program::Run() { return Execute(); }

void Program::GetEvent(Event& event) {
  // Views handed to Dispose are destroyed here, at the next request for an event.
  disposed_.clear();
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    // A change of size that arrived while the program was busy elsewhere.
    if (event.what == kEventResize) {
      TakeResize();
      // The emptied event goes on to the idle branch below.
      event = Event();
    }
  } else {
    // Painting waits until the queue is empty, so a burst of queued events costs one repaint.
    if (dirty_) Render();
    std::optional<Event> input = terminal_->Read(kIdleMilliseconds);
    if (input && input->what == kEventResize) {
      TakeResize();
      input.reset();
    }
    event = input ? *input : Event();
    // Input leads to a repaint before the next wait, even if no view asks for one.
    if (event.what != kEventNothing) dirty_ = true;
  }
  if (event.what == kEventNothing) {
    Idle();
    return;
  }
  if (!status_line_) return;
  if (event.what == kEventKeyDown) {
    status_line_->HandleEvent(event);
  } else if (event.what == kEventMouseDown) {
    const Point where = event.mouse.where;
    // Later subviews lie in front, so the search runs backwards. The first visible view under the
    // mouse takes the click, and a box covering the status line shields it.
    for (auto it = Subviews().rbegin(); it != Subviews().rend(); ++it) {
      if ((*it)->GetState(kStateVisible) && (*it)->Bounds().Contains(where)) {
        if (it->get() == status_line_) status_line_->HandleEvent(event);
        break;
      }
    }
  }
}

void Program::HandleEvent(Event& event) {
  if (event.what == kEventKeyDown && Modifiers(event.key.code) == kKeyAlt) {
    const KeyCode base = BaseKey(event.key.code);
    // Alt-3 asks the desktop for window 3. If no view answers, the key goes on to the group.
    if (base >= '1' && base <= '9' &&
        Message(desktop_, kEventBroadcast, kCmSelectWindowNumber, nullptr, static_cast<int>(base - '0')))
      ClearEvent(event);
  }
  Group::HandleEvent(event);
  // The group may have cleared the event or turned it into something else.
  if (event.what != kEventCommand) return;
  switch (event.message.command) {
    case kCmQuit:
      EndModal(kCmQuit);
      ClearEvent(event);
      break;
    case kCmTile:
      if (desktop_) desktop_->Tile(desktop_->Extent());
      ClearEvent(event);
      break;
    case kCmCascade:
      if (desktop_) desktop_->Cascade(desktop_->Extent());
      ClearEvent(event);
      break;
    case kCmShell:
      RunShell();
      ClearEvent(event);
      break;
    default:
      break;
  }
}

std::uint16_t Program::GetHelpContext() const {
  if (menu_bar_ && menu_bar_->Active()) return menu_bar_->GetHelpContext();
  return Group::GetHelpContext();
}

void Program::Idle() {
  if (commands_changed_) {
    // Cleared before the broadcast, so a change made by a listener is announced at the next idle
    // moment.
    commands_changed_ = false;
    Message(this, kEventBroadcast, kCmCommandSetChanged);
    Invalidate();
  }
  Message(TopView(), kEventBroadcast, kCmIdle);
}

void Program::Render() {
  if (buffer_.Size() != Size()) buffer_.Resize(Size().x, Size().y);
  buffer_.Clear();
  Canvas canvas(buffer_, {0, 0}, Extent());
  Draw(canvas);
  PlaceCursor();
  terminal_->Show(buffer_);
  dirty_ = false;
}

void Program::PlaceCursor() {
  buffer_.cursor_shape = CursorShape::kHidden;
  View* view = this;
  // Follows the current views down to the innermost one, stopping at a group that has none.
  while (auto* group = dynamic_cast<Group*>(view)) {
    if (!group->Current()) break;
    view = group->Current();
  }
  // No current view at all leaves the cursor hidden.
  if (view == this || !view->GetState(kStateFocused | kStateCursorVisible)) return;
  const Point where = view->MakeGlobal(view->Cursor());
  // The cursor shows only where its view can be seen: inside every owner
  // and under no view in front of it.
  for (const View* v = view; v->Owner(); v = v->Owner()) {
    const Group* owner = v->Owner();
    const Point local = owner->MakeLocal(where);
    if (!v->Bounds().Contains(local)) return;
    bool in_front = false;
    for (const auto& sibling : owner->Subviews()) {
      // Siblings after this one are painted later and can cover the cursor; those before it
      // cannot.
      if (sibling.get() == v) {
        in_front = true;
        continue;
      }
      if (in_front && sibling->GetState(kStateVisible) && sibling->Bounds().Contains(local)) return;
    }
  }
  buffer_.cursor = where;
  buffer_.cursor_shape = view->GetState(kStateCursorInsert) ? CursorShape::kBlock : CursorShape::kUnderline;
}

void Program::Dispose(std::unique_ptr<View> view) { disposed_.push_back(std::move(view)); }

void Program::Suspend() { terminal_->Suspend(); }

void Program::Resume() {
  terminal_->Resume();
  // The shell or viewer has written over the screen, so the tree needs painting again.
  Invalidate();
}

void Program::RunShell() {
  // value_or covers an unset variable; the empty check below covers one set to nothing.
  const std::string shell = platform::GetEnvironment("SHELL").value_or("/bin/sh");
  Suspend();
  platform::StartAndWait(shell.empty() ? "/bin/sh" : shell, {}, platform::ChildOutput::kInherited);
  Resume();
}

}  // namespace arbolet::tui
