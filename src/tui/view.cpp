/*
 * Holds what all views share: bounds, state, focus, coordinate conversion and access to the
 * program. Requests travel up the owner chain: Root finds the program at its top, and a view
 * outside such a tree mostly does nothing when it asks for a repaint, a command or a queued event.
 * Changes of bounds from MoveTo and GrowTo pass through Locate, which applies SizeLimits before
 * the virtual ChangeBounds. Events are marked as used by ClearEvent, which is also how Message
 * learns who answered.
 */
#include "tui/view.h"

#include <algorithm>
#include <cstring>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/group.h"
#include "tui/program.h"

namespace arbolet::tui {

View::View(const Rect& bounds) { SetBounds(bounds); }

View::~View() = default;

// The state is copied directly rather than through SetState, so no focus broadcast, repaint or
// command change follows.
void View::CopyViewFields(const View& other) {
  origin_ = other.origin_;
  size_ = other.size_;
  cursor_ = other.cursor_;
  state_ = other.state_;
  options_ = other.options_;
  event_mask_ = other.event_mask_;
  grow_mode_ = other.grow_mode_;
  help_context_ = other.help_context_;
}

void View::SetBounds(const Rect& bounds) {
  origin_ = bounds.a;
  size_ = bounds.Size();
}

void View::ChangeBounds(const Rect& bounds) {
  SetBounds(bounds);
  DrawView();
}

// The size is clamped by moving the lower right corner; the upper left one stays as given.
// Unchanged bounds cause no redraw.
void View::Locate(Rect bounds) {
  Point min, max;
  SizeLimits(min, max);
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, max.x);
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, max.y);
  if (bounds != Bounds()) ChangeBounds(bounds);
}

void View::SizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ ? owner_->Size() : Point{0x7FFF, 0x7FFF};
}

namespace {

// One side of the bounds when the owner's side moves by `delta`: in
// proportion to the owner's new size when asked for, else by the delta.
int Grow(int value, int delta, int owner_new, bool relative) {
  if (!relative) return value + delta;
  const int owner_old = owner_new - delta;
  // An owner that had no extent gives no proportion to keep, and dividing by it would fail.
  if (owner_old == 0) return value;
  // Adding half the divisor rounds to the nearest cell: with value 10 and an owner going from 80
  // to 100, (1000 + 40) / 80 gives 13, for 12.5.
  return (value * owner_new + owner_old / 2) / owner_old;
}

}  // namespace

// Each side moves only if its grow flag is set: with kGrowHiX alone, columns 2 to 10 become 2 to
// 20 when the owner gains 10. SizeLimits reads the owner's present size, so the owner must already
// have its new one.
Rect View::GrownBounds(Point delta, Point owner_size) const {
  Rect bounds = Bounds();
  const bool relative = (grow_mode_ & kGrowRelative) != 0;
  if (grow_mode_ & kGrowLoX) bounds.a.x = Grow(bounds.a.x, delta.x, owner_size.x, relative);
  if (grow_mode_ & kGrowHiX) bounds.b.x = Grow(bounds.b.x, delta.x, owner_size.x, relative);
  if (grow_mode_ & kGrowLoY) bounds.a.y = Grow(bounds.a.y, delta.y, owner_size.y, relative);
  if (grow_mode_ & kGrowHiY) bounds.b.y = Grow(bounds.b.y, delta.y, owner_size.y, relative);
  Point min, max;
  SizeLimits(min, max);
  // An owner smaller than the view's minimum would give std::clamp a lower limit above its upper
  // one, which is undefined, so the minimum wins.
  bounds.b.x = bounds.a.x + std::clamp(bounds.Width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.Height(), min.y, std::max(min.y, max.y));
  return bounds;
}

void View::MoveTo(int x, int y) { Locate(Rect({x, y}, Point{x, y} + size_)); }

void View::GrowTo(int width, int height) { Locate(Rect(origin_, origin_ + Point{width, height})); }

void View::Draw(Canvas& canvas) { canvas.Fill(Extent(), ' ', Colour(Role::kStaticText)); }

void View::DrawView() const {
  if (Program* program = Root()) program->Invalidate();
}

// The question climbs until a view overrides it, as Window does with its own scheme.
Scheme View::ColourScheme() const { return owner_ ? owner_->ColourScheme() : Scheme::kApplication; }

void View::SetCursor(int x, int y) {
  cursor_ = {x, y};
  DrawView();
}

void View::SetState(std::uint16_t flag, bool enable) {
  state_ = enable ? (state_ | flag) : (state_ & ~flag);
  if (!owner_) return;
  // Sent at once through the owner with this view as the info, so that siblings can react to the
  // focus change.
  if (flag & kStateFocused)
    Message(owner_, kEventBroadcast, enable ? kCmReceivedFocus : kCmReleasedFocus, this);
  DrawView();
}

void View::Select() {
  if (!HasOption(kOptionSelectable) || !owner_) return;
  if (HasOption(kOptionTopSelect))
    MakeFirst();
  else
    owner_->SetCurrent(this, SelectMode::kNormal);
}

// Owners are focused first, from the outermost inwards, and only then is the current sibling asked
// to let go. If it refuses, the owners selected on the way stay selected.
bool View::Focus() {
  if (state_ & (kStateSelected | kStateModal)) return true;
  if (!owner_) return true;
  if (!owner_->Focus()) return false;
  View* current = owner_->Current();
  if (current && current->HasOption(kOptionValidate) && !current->Valid(kCmReleasedFocus)) return false;
  Select();
  return true;
}

void View::MakeFirst() {
  if (owner_) owner_->BringToFront(this);
}

void View::HandleEvent(Event& event) {
  if (event.what == kEventMouseDown && !(state_ & (kStateSelected | kStateDisabled)) &&
      HasOption(kOptionSelectable)) {
    // Without kOptionFirstClick the selecting click is used up here, so it does not also operate
    // the control. A refused focus uses it up as well.
    if (!Focus() || !HasOption(kOptionFirstClick)) ClearEvent(event);
  }
}

void View::ClearEvent(Event& event) {
  event.what = kEventNothing;
  event.handled_by = this;
}

void View::PutEvent(const Event& event) const {
  if (Program* program = Root()) program->Post(event);
}

void View::GetEvent(Event& event) {
  if (owner_)
    owner_->GetEvent(event);
  else
    event = Event();
}

// Events of other kinds that arrive during the wait are dropped. A release ends it even when the
// mask does not ask for one.
bool View::MouseEvent(Event& event, std::uint16_t mask) {
  do {
    GetEvent(event);
  } while (!(event.what & (mask | kEventMouseUp)));
  return event.what != kEventMouseUp;
}

// Adds the origins of the view and its owners: local (1, 1) in a view at (3, 2), inside a group at
// (5, 1) in a program at (0, 0), is screen (9, 4).
Point View::MakeGlobal(Point local) const {
  Point p = local + origin_;
  for (const Group* g = owner_; g; g = g->Owner()) p += g->Origin();
  return p;
}

Point View::MakeLocal(Point screen) const { return screen - MakeGlobal({0, 0}); }

bool View::MouseInView(Point screen) const { return Extent().Contains(MakeLocal(screen)); }

Command View::Execute() { return kCmCancel; }

void View::EndModal(Command command) {
  Program* program = Root();
  if (!program) return;
  View* top = program->TopView();
  // If this view is itself the top one, passing the call on would recurse without end.
  if (top && top != this) top->EndModal(command);
}

bool View::Valid(Command) { return true; }

void View::GetData(Record) const {}

void View::SetData(ConstRecord) {}

bool View::CommandEnabled(Command command) const {
  const Program* program = Root();
  // A view outside a program counts every command as enabled.
  return !program || program->Commands().Has(command);
}

void View::EnableCommand(Command command) const {
  if (Program* program = Root()) program->EnableCommand(command);
}

void View::DisableCommand(Command command) const {
  if (Program* program = Root()) program->DisableCommand(command);
}

Program* View::Root() const {
  const View* top = this;
  while (top->owner_) top = top->owner_;
  // The cast yields null when the topmost view is no program. Dropping const lets const methods
  // such as DrawView reach the program.
  return const_cast<Program*>(dynamic_cast<const Program*>(top));
}

View* View::Next() const {
  if (!owner_) return nullptr;
  const auto& views = owner_->Subviews();
  const int index = owner_->IndexOf(this);
  return index + 1 < static_cast<int>(views.size()) ? views[static_cast<std::size_t>(index + 1)].get() : nullptr;
}

View* View::Prev() const {
  if (!owner_) return nullptr;
  const int index = owner_->IndexOf(this);
  return index > 0 ? owner_->Subviews()[static_cast<std::size_t>(index - 1)].get() : nullptr;
}

// The handler runs before this returns, so info need only live for the call. Null also means there
// was no receiver.
View* Message(View* receiver, std::uint16_t what, Command command, void* info, std::int64_t number) {
  if (!receiver) return nullptr;
  Event event = Event::Message(what, command, info, number);
  receiver->HandleEvent(event);
  return event.what == kEventNothing ? event.handled_by : nullptr;
}

}  // namespace arbolet::tui
