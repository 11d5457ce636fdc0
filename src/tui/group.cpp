/*
 * Owns a stack of subviews, paints them, shares events out among them and can run as a modal loop.
 * The vector runs from back to front: painting goes forwards, so later views cover earlier ones,
 * and the search for the view under the mouse goes backwards. One subview at most is current; it
 * receives the focused events and carries the focus while the group itself has it. Execute feeds
 * events to HandleEvent, which passes them on through Deliver, until EndModal stores a command
 * that Valid accepts.
 */
#include "tui/group.h"

#include <algorithm>

#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/program.h"

namespace arbolet::tui {

namespace {

// Walks that call into subviews run over this copy, because a handler may insert or remove views
// and so invalidate iterators into subviews_.
std::vector<View*> Snapshot(const std::vector<std::unique_ptr<View>>& views) {
  std::vector<View*> out;
  out.reserve(views.size());
  for (const auto& view : views) out.push_back(view.get());
  return out;
}

bool CanTakeFocus(const View& view) {
  return view.GetState(kStateVisible) && !view.GetState(kStateDisabled) && view.HasOption(kOptionSelectable);
}

// The single line a group draws around a framed subview.
void DrawSingleFrame(Canvas& canvas, Rect r, Attribute colour) {
  canvas.Put(r.a.x, r.a.y, '\xDA', colour);
  canvas.Put(r.b.x - 1, r.a.y, '\xBF', colour);
  canvas.Put(r.a.x, r.b.y - 1, '\xC0', colour);
  canvas.Put(r.b.x - 1, r.b.y - 1, '\xD9', colour);
  canvas.Repeat(r.a.x + 1, r.a.y, '\xC4', colour, r.Width() - 2);
  canvas.Repeat(r.a.x + 1, r.b.y - 1, '\xC4', colour, r.Width() - 2);
  for (int y = r.a.y + 1; y < r.b.y - 1; ++y) {
    canvas.Put(r.a.x, y, '\xB3', colour);
    canvas.Put(r.b.x - 1, y, '\xB3', colour);
  }
}

}  // namespace

// The group takes every kind of event because its subviews get theirs only through it; Deliver
// then applies each subview's own mask.
Group::Group(const Rect& bounds) : View(bounds) {
  SetEventMask(kEventAll);
}

Group::~Group() {
  // Subviews go first, front to back, while the group they point to is
  // still whole.
  current_ = nullptr;
  while (!subviews_.empty()) subviews_.pop_back();
}

// With `before` null or not in this group, the view goes to the end, on top of the others.
// Centring uses the sizes at this moment: a view 41 wide in a group 80 wide starts at column 19.
// The owner is set before Inserted runs, so the view can already reach its group there.
View* Group::InsertView(std::unique_ptr<View> view, View* before) {
  View* raw = view.get();
  if (raw->HasOption(kOptionCenterX)) raw->origin_.x = (Size().x - raw->Size().x) / 2;
  if (raw->HasOption(kOptionCenterY)) raw->origin_.y = (Size().y - raw->Size().y) / 2;
  raw->owner_ = this;
  const int at = before ? IndexOf(before) : -1;
  if (at < 0)
    subviews_.push_back(std::move(view));
  else
    subviews_.insert(subviews_.begin() + at, std::move(view));
  if (GetState(kStateActive)) raw->SetState(kStateActive, true);
  raw->Inserted();
  // A top-select view makes the group choose its current view anew from the front; another
  // selectable view becomes current only when there is none yet.
  if (CanTakeFocus(*raw)) {
    if (raw->HasOption(kOptionTopSelect))
      ResetCurrent();
    else if (!current_)
      SetCurrent(raw, SelectMode::kNormal);
  }
  DrawView();
  return raw;
}

// Hands ownership back to the caller, or null when the view is not in this group. The view loses
// focus and selection while it still has its owner, and the new current view is chosen only after
// the erase, so it cannot be the one leaving.
std::unique_ptr<View> Group::Remove(View* view) {
  const int index = IndexOf(view);
  if (index < 0) return nullptr;
  const bool was_current = current_ == view;
  if (was_current) {
    FocusView(view, false);
    view->SetState(kStateSelected, false);
    current_ = nullptr;
  }
  std::unique_ptr<View> out = std::move(subviews_[static_cast<std::size_t>(index)]);
  subviews_.erase(subviews_.begin() + index);
  out->owner_ = nullptr;
  if (was_current) ResetCurrent();
  DrawView();
  return out;
}

// The replacement takes over the same index, and with it the place in painting order, focus order
// and data record. If the old view was current, the new one becomes current.
std::unique_ptr<View> Group::Replace(View* old, std::unique_ptr<View> replacement) {
  const int index = IndexOf(old);
  if (index < 0) return nullptr;
  const bool was_current = current_ == old;
  if (was_current) {
    FocusView(old, false);
    old->SetState(kStateSelected, false);
    current_ = nullptr;
  }
  View* raw = replacement.get();
  raw->owner_ = this;
  std::unique_ptr<View> out = std::move(subviews_[static_cast<std::size_t>(index)]);
  subviews_[static_cast<std::size_t>(index)] = std::move(replacement);
  out->owner_ = nullptr;
  if (GetState(kStateActive)) raw->SetState(kStateActive, true);
  raw->Inserted();
  if (was_current) SetCurrent(raw, SelectMode::kNormal);
  DrawView();
  return out;
}

int Group::IndexOf(const View* view) const {
  for (std::size_t i = 0; i < subviews_.size(); ++i)
    if (subviews_[i].get() == view) return static_cast<int>(i);
  return -1;
}

// Does nothing while the group itself lacks the focus; current_ then just remembers the view, and
// SetState passes the focus on when the group gets it.
void Group::FocusView(View* view, bool enable) {
  if (view && GetState(kStateFocused)) view->SetState(kStateFocused, enable);
}

// The old view loses the focus before the new one gains it. kEnter leaves the old view selected
// and kLeave does not select the new one again; ExecInserted uses the pair so that the view
// beneath a modal one stays selected throughout.
void Group::SetCurrent(View* view, SelectMode mode) {
  if (current_ == view) return;
  View* old = current_;
  FocusView(old, false);
  if (mode != SelectMode::kEnter && old) old->SetState(kStateSelected, false);
  current_ = view;
  if (mode != SelectMode::kLeave && view) view->SetState(kStateSelected, true);
  FocusView(view, true);
  DrawView();
}

// Searches from the front, so the topmost visible selectable view wins; with none, the group has
// no current view.
void Group::ResetCurrent() {
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    if ((*it)->GetState(kStateVisible) && (*it)->HasOption(kOptionSelectable)) {
      SetCurrent(it->get(), SelectMode::kNormal);
      return;
    }
  }
  SetCurrent(nullptr, SelectMode::kNormal);
}

void Group::BringToFront(View* view) {
  const int index = IndexOf(view);
  if (index < 0) return;
  std::unique_ptr<View> moved = std::move(subviews_[static_cast<std::size_t>(index)]);
  subviews_.erase(subviews_.begin() + index);
  subviews_.push_back(std::move(moved));
  if (view->HasOption(kOptionSelectable)) ResetCurrent();
  DrawView();
}

// Goes once round the ring and gives null when it comes back to the current view. Without a
// current view it starts just outside the list, so the first candidate is index 0 forwards or the
// last one backwards.
View* Group::FindNext(bool forwards) const {
  const int count = static_cast<int>(subviews_.size());
  if (count == 0) return nullptr;
  const int start = current_ ? IndexOf(current_) : (forwards ? -1 : count);
  for (int step = 1; step <= count; ++step) {
    int i = forwards ? start + step : start - step;
    // C++ keeps the sign of the dividend in %, so a negative index is lifted back: with 4 views,
    // -1 becomes 3.
    i = ((i % count) + count) % count;
    View* candidate = subviews_[static_cast<std::size_t>(i)].get();
    if (candidate == current_) break;
    if (CanTakeFocus(*candidate)) return candidate;
  }
  return nullptr;
}

void Group::SelectNext(bool forwards) {
  if (View* next = FindNext(forwards)) next->Select();
}

// Having no other view to go to counts as success; false means that the next view refused the
// focus.
bool Group::FocusNext(bool forwards) {
  View* next = FindNext(forwards);
  return next ? next->Focus() : true;
}

View* Group::FirstThat(const std::function<bool(View&)>& test) const {
  for (const auto& view : subviews_)
    if (test(*view)) return view.get();
  return nullptr;
}

// Runs a view already in the group as modal. Restore saves the options, top view and current view
// before they are changed, and its destructor puts them back on each way out, exceptions included.
Command Group::ExecInserted(View& view) {
  Program* program = Root();
  struct Restore {
    Group* group;
    View& view;
    Program* program;
    std::uint16_t options;
    View* top;
    View* current;
    ~Restore() {
      if (view.Owner() == group) {
        // The former current view may have left the group during the loop, so its pointer is
        // looked up before it is used.
        View* back = current && group->IndexOf(current) >= 0 ? current : nullptr;
        if (back) group->SetCurrent(back, SelectMode::kLeave);
      }
      view.SetState(kStateModal, false);
      view.SetOptions(options);
      if (program) program->SetTopView(top);
    }
  } restore{this, view, program, view.Options(), program ? program->TopView() : nullptr, current_};
  if (program) program->SetTopView(&view);
  view.SetOption(kOptionSelectable, false);
  view.SetState(kStateModal, true);
  SetCurrent(&view, SelectMode::kEnter);
  // Buttons learn which of their commands are enabled before the first
  // paint.
  Message(&view, kEventBroadcast, kCmCommandSetChanged);
  return view.Execute();
}

// The views keep their order and land in front of those already here. Only owners and current_ are
// changed: no Inserted call and no change of selection or focus state takes place.
void Group::TakeSubviews(Group& other) {
  View* other_current = other.current_;
  other.current_ = nullptr;
  for (auto& view : other.subviews_) {
    view->owner_ = this;
    subviews_.push_back(std::move(view));
  }
  other.subviews_.clear();
  if (other_current) current_ = other_current;
  DrawView();
}

void Group::Draw(Canvas& canvas) {
  const Attribute shadow = SchemeAttribute(Scheme::kApplication, Role::kShadow);
  for (const auto& view : subviews_) {
    if (!view->GetState(kStateVisible)) continue;
    const Rect bounds = view->Bounds();
    Canvas sub = canvas.Sub(bounds);
    view->Draw(sub);
    if (view->HasOption(kOptionFramed)) DrawSingleFrame(canvas, bounds.Grown(1, 1), view->Colour(Role::kFramePassive));
    if (view->GetState(kStateShadow)) {
      // The shadow darkens what is already painted, and views further forward cover it later. For
      // a view from (10,5) to (30,15) it shades columns 30 and 31 on rows 6 to 15, then columns 12
      // to 29 on row 15.
      canvas.Shade(Rect(bounds.b.x, bounds.a.y + 1, bounds.b.x + 2, bounds.b.y + 1), shadow);
      canvas.Shade(Rect(bounds.a.x + 2, bounds.b.y, bounds.b.x, bounds.b.y + 1), shadow);
    }
  }
}

// The tests are repeated for each view because an earlier handler may have cleared the event or
// moved this view out of the group. A disabled view misses mouse and focused events but still gets
// the others its mask allows.
void Group::Deliver(View* view, Event& event) {
  if (!view || view->Owner() != this || event.what == kEventNothing) return;
  if (view->GetState(kStateDisabled) && (event.what & (kEventPositional | kEventFocused))) return;
  if (phase_ == Phase::kPreProcess && !view->HasOption(kOptionPreProcess)) return;
  if (phase_ == Phase::kPostProcess && !view->HasOption(kOptionPostProcess)) return;
  if (event.what & view->EventMask()) view->HandleEvent(event);
}

void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == kEventNothing) return;
  // Focused events go round three times: to views with the pre-process option, to the current
  // view, and to those with the post-process option. Once a handler clears the event, Deliver
  // skips the rest.
  if (event.what & kEventFocused) {
    const std::vector<View*> views = Snapshot(subviews_);
    phase_ = Phase::kPreProcess;
    for (View* view : views) Deliver(view, event);
    phase_ = Phase::kFocused;
    Deliver(current_, event);
    phase_ = Phase::kPostProcess;
    for (View* view : views) Deliver(view, event);
    phase_ = Phase::kFocused;
    return;
  }
  phase_ = Phase::kFocused;
  if (event.what & kEventPositional) {
    const Point local = MakeLocal(event.mouse.where);
    // Only the topmost visible view under the mouse is offered the event; if it ignores it, the
    // views below do not get it.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
      if ((*it)->GetState(kStateVisible) && (*it)->Bounds().Contains(local)) {
        Deliver(it->get(), event);
        return;
      }
    }
    return;
  }
  for (View* view : Snapshot(subviews_)) Deliver(view, event);
}

void Group::ChangeBounds(const Rect& bounds) {
  const Point delta = bounds.Size() - Size();
  // The new size is set first because GrownBounds is given it along with the difference. A pure
  // move leaves the subviews alone, as their bounds are relative to the group.
  SetBounds(bounds);
  if (delta != Point{0, 0})
    for (const auto& view : Snapshot(subviews_)) view->ChangeBounds(view->GrownBounds(delta, Size()));
  DrawView();
}

void Group::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // Active and dragging concern the whole group and reach all subviews, while focus goes down to
  // the current one only.
  if (flag & (kStateActive | kStateDragging))
    for (View* view : Snapshot(subviews_)) view->SetState(flag & (kStateActive | kStateDragging), enable);
  if ((flag & kStateFocused) && current_) current_->SetState(kStateFocused, enable);
}

bool Group::Valid(Command command) {
  // Giving up the focus asks only the current view, and only if it has the validate option. Other
  // commands need the consent of all subviews, and the first refusal ends the round.
  if (command == kCmReleasedFocus)
    return !current_ || !current_->HasOption(kOptionValidate) || current_->Valid(command);
  for (View* view : Snapshot(subviews_))
    if (!view->Valid(command)) return false;
  return true;
}

std::uint16_t Group::GetHelpContext() const {
  if (current_)
    if (const std::uint16_t context = current_->GetHelpContext()) return context;
  return HelpContext();
}

std::size_t Group::DataSize() const {
  std::size_t size = 0;
  for (const auto& view : subviews_) size += view->DataSize();
  return size;
}

// The record is the subviews' records laid end to end in list order, so sizes 4, 0 and 20 start at
// offsets 0, 4 and 4. Copying stops at the first view that does not fit; SetData reads the same
// layout, so reordering views changes it.
void Group::GetData(Record record) const {
  std::size_t at = 0;
  for (const auto& view : subviews_) {
    const std::size_t size = view->DataSize();
    if (at + size > record.size()) return;
    view->GetData(record.subspan(at, size));
    at += size;
  }
}

void Group::SetData(ConstRecord record) {
  std::size_t at = 0;
  for (const auto& view : Snapshot(subviews_)) {
    const std::size_t size = view->DataSize();
    if (at + size > record.size()) return;
    view->SetData(record.subspan(at, size));
    at += size;
  }
}

// Zero means "keep running", so it cannot serve as an end command. When Valid refuses the command,
// the outer loop clears it and goes on handling events.
Command Group::Execute() {
  do {
    end_state_ = 0;
    do {
      Event event;
      GetEvent(event);
      HandleEvent(event);
    } while (end_state_ == 0);
  } while (!Valid(end_state_));
  return end_state_;
}

void Group::EndModal(Command command) {
  if (GetState(kStateModal))
    end_state_ = command;
  else
    View::EndModal(command);
}

}  // namespace arbolet::tui
