/*
 * Implements framed windows and the dialogs built on them. Events go first to the subviews through
 * Group::HandleEvent; what they leave uncleared may then move, close or zoom the window, or shift
 * the focus. The flags decide both which commands the window obeys and which ones SetState
 * switches on in the program while it is selected. Dialog adds a second layer that turns Esc and
 * Enter into queued events and ends a modal run when an answering command comes round.
 */
#include "tui/window.h"

#include <algorithm>

#include "tui/commands.h"
#include "tui/frame.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"

namespace arbolet::tui {

// The zoom rectangle starts as the given bounds, so Zoom has somewhere to return to even if the
// window fills its owner from the start.
Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title_(std::move(title)), number_(number), zoom_rect_(bounds) {
  SetState(kStateShadow, true);
  SetOptions(Options() | kOptionSelectable | kOptionTopSelect);
  SetGrowMode(kGrowAll | kGrowRelative);
  frame_ = Insert(std::make_unique<Frame>(Extent()));
}

Window::~Window() = default;

void Window::SetTitle(std::string title) {
  title_ = std::move(title);
  DrawView();
}

// Only the size is compared, so a full-size window that was moved still counts as zoomed.
bool Window::Zoomed() const {
  return Owner() && Size() == Owner()->Size();
}

std::unique_ptr<View> Window::TakeFrame() {
  if (!frame_) return nullptr;
  View* frame = frame_;
  // Cleared before the removal, so the window keeps no pointer to a frame that the caller now
  // owns. A second call returns null.
  frame_ = nullptr;
  return Remove(frame);
}

// Owner and program are looked up before Remove, which takes the window out of the tree. Dispose
// receives the ownership because this may run inside the window's own HandleEvent, where immediate
// destruction would pull the object from under the running code.
void Window::Close() {
  if (!Valid(kCmClose)) return;
  Group* owner = Owner();
  Program* program = Root();
  if (!owner || !program) return;
  program->Dispose(owner->Remove(this));
}

void Window::Zoom() {
  if (!Owner()) return;
  Point min, max;
  SizeLimits(min, max);
  if (Size() != max) {
    // Saved on each zoom, so the way back leads to the latest bounds, not to those at
    // construction.
    zoom_rect_ = Bounds();
    Locate(Rect({0, 0}, max));
  } else {
    Locate(zoom_rect_);
  }
}

void Window::SizeLimits(Point& min, Point& max) const {
  Group::SizeLimits(min, max);
  min = {16, 6};
}

// Runs its own event loop until the button is released, or until Enter or Esc. Each step goes
// through place, so the window follows live; the mode matters only for the mouse.
void Window::DragView(Event& event, std::uint8_t mode) {
  Group* owner = Owner();
  if (!owner) return;
  Point min, max;
  SizeLimits(min, max);
  const Rect limits = owner->Extent();
  const Rect saved = Bounds();
  // The size is settled first because the leftmost origin depends on it. A window 20 wide in an
  // owner 80 wide may start anywhere from column -19 to 79, so one column remains inside, and its
  // top row stays within the owner's rows.
  const auto place = [&](Point origin, Point size) {
    size.x = std::clamp(size.x, min.x, std::max(min.x, max.x));
    size.y = std::clamp(size.y, min.y, std::max(min.y, max.y));
    origin.x = std::clamp(origin.x, limits.a.x - size.x + 1, limits.b.x - 1);
    origin.y = std::clamp(origin.y, limits.a.y, limits.b.y - 1);
    Locate(Rect(origin, origin + size));
  };
  SetState(kStateDragging, true);
  if (event.what & kEventMouse) {
    const Point start = owner->MakeLocal(event.mouse.where);
    // Keeps the distance between pointer and corner constant, so nothing jumps at the start.
    // Growing a 20 by 8 window from a press at (24, 9) gives offset (-4, -1); the pointer at (26,
    // 10) then makes it 22 by 9.
    const Point offset = (mode & kDragMove) ? Origin() - start : Size() - start;
    Event mouse = event;
    while (MouseEvent(mouse, kEventMouseMove)) {
      const Point at = owner->MakeLocal(mouse.mouse.where);
      if (mode & kDragMove)
        place(at + offset, Size());
      else
        place(Origin(), at + offset);
    }
  } else {
    bool done = false;
    while (!done) {
      Event key;
      GetEvent(key);
      if (key.what != kEventKeyDown) continue;
      const KeyCode code = key.key.code;
      // In a window without kWindowGrow a Shift-arrow counts as a plain arrow and moves it.
      const bool grow = (code & kKeyShift) && (flags_ & kWindowGrow);
      Point step;
      switch (BaseKey(code)) {
        case kKeyLeft: step = {-1, 0}; break;
        case kKeyRight: step = {1, 0}; break;
        case kKeyUp: step = {0, -1}; break;
        case kKeyDown: step = {0, 1}; break;
        case kKeyEnter: done = true; break;
        case kKeyEscape:
          Locate(saved);
          done = true;
          break;
        default: break;
      }
      if (grow)
        place(Origin(), Size() + step);
      else if (flags_ & kWindowMove)
        place(Origin() + step, Size());
    }
  }
  SetState(kStateDragging, false);
}

// The bar leaves the frame's corners free: in a 20 by 8 window the vertical one covers column 19,
// rows 1 to 6, and the horizontal one row 7, columns 2 to 17.
ScrollBar* Window::StandardScrollBar(bool vertical) {
  const Rect r = Extent();
  const Rect bounds = vertical ? Rect(r.b.x - 1, r.a.y + 1, r.b.x, r.b.y - 1) : Rect(r.a.x + 2, r.b.y - 1, r.b.x - 2, r.b.y);
  return Insert(std::make_unique<ScrollBar>(bounds));
}

void Window::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.what == kEventCommand) {
    const Command command = event.message.command;
    // A command without info is meant for whichever window it reaches; otherwise the info names
    // the one window that should obey.
    const bool for_us = event.message.info == nullptr || event.message.info == this;
    if (command == kCmResize && (flags_ & (kWindowMove | kWindowGrow))) {
      // An event without mouse data makes DragView take its keyboard path.
      Event keyboard;
      DragView(keyboard, kDragMove | kDragGrow);
      ClearEvent(event);
    } else if (command == kCmClose && (flags_ & kWindowClose) && for_us) {
      ClearEvent(event);
      // A modal window is still inside its run, so it is asked to cancel through the queue instead
      // of being removed.
      if (GetState(kStateModal))
        PutEvent(Event::Message(kEventCommand, kCmCancel));
      else
        Close();
    } else if (command == kCmZoom && (flags_ & kWindowZoom) && for_us) {
      Zoom();
      ClearEvent(event);
    }
  } else if (event.what == kEventKeyDown) {
    if (event.key.code == kKeyTab) {
      FocusNext(true);
      ClearEvent(event);
    } else if (event.key.code == kKeyShiftTab) {
      FocusNext(false);
      ClearEvent(event);
    }
  } else if (event.what == kEventBroadcast && event.message.command == kCmSelectWindowNumber &&
             event.message.number == number_ && number_ != kNoNumber && HasOption(kOptionSelectable)) {
    Select();
    ClearEvent(event);
  }
}

// Setting kStateActive re-enters this method, but that flag lacks kStateSelected and so returns
// early. When the selection passes between windows, the old one must be deselected first, or it
// would switch off the commands the new one just enabled.
void Window::SetState(std::uint16_t flag, bool enable) {
  Group::SetState(flag, enable);
  if (!(flag & kStateSelected)) return;
  SetState(kStateActive, enable);
  Program* program = Root();
  if (!program) return;
  const auto set = [&](Command command, bool on) {
    if (on)
      program->EnableCommand(command);
    else
      program->DisableCommand(command);
  };
  set(kCmNext, enable);
  set(kCmPrev, enable);
  if (flags_ & (kWindowMove | kWindowGrow)) set(kCmResize, enable);
  if (flags_ & kWindowClose) set(kCmClose, enable);
  if (flags_ & kWindowZoom) set(kCmZoom, enable);
}

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title), kNoNumber) {
  // With no grow flags the dialog keeps its place and size when its owner is resized.
  SetGrowMode(0);
  flags_ = kWindowMove | kWindowClose;
  scheme_ = Scheme::kDialog;
}

void Dialog::AdoptFrom(Dialog& loaded) {
  // The returned frame is dropped and so destroyed at once. This has to precede the assignment to
  // frame_, or the old frame would stay behind as a subview.
  TakeFrame();
  CopyViewFields(loaded);
  title_ = std::move(loaded.title_);
  number_ = loaded.number_;
  flags_ = loaded.flags_;
  scheme_ = loaded.scheme_;
  zoom_rect_ = loaded.zoom_rect_;
  frame_ = loaded.frame_;
  loaded.frame_ = nullptr;
  TakeSubviews(loaded);
  loaded.title_.clear();
}

// Esc and Enter are posted, not acted on here: Esc comes back as kCmCancel and ends the run below
// if the dialog is modal, while kCmDefault goes out as a broadcast for a button to answer.
void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.what == kEventKeyDown) {
    if (event.key.code == kKeyEscape) {
      PutEvent(Event::Message(kEventCommand, kCmCancel));
      ClearEvent(event);
    } else if (event.key.code == kKeyEnter) {
      PutEvent(Event::Message(kEventBroadcast, kCmDefault));
      ClearEvent(event);
    }
  } else if (event.what == kEventCommand && GetState(kStateModal)) {
    const Command command = event.message.command;
    if (command == kCmOk || command == kCmCancel || command == kCmYes || command == kCmNo) {
      EndModal(command);
      ClearEvent(event);
    }
  }
}

bool Dialog::Valid(Command command) { return command == kCmCancel || Group::Valid(command); }

}  // namespace arbolet::tui
