#pragma once
// A group: a view made of subviews, which it owns. The subviews are kept in
// order from back to front: the first inserted lies at the back, the last
// inserted at the front, and that order is also the order of Tab, of data
// records and of the resource a dialog was read from. One subview is
// current; the focus runs along the chain of current views.
//
// Events: a focused event (key, command) goes in three phases, first to the
// subviews with the pre-process option, then to the current one, then to
// those with the post-process option, until one clears it; a mouse event
// goes to the frontmost subview under the pointer; a broadcast goes to all.

#include <functional>
#include <memory>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

enum class Phase { kFocused, kPreProcess, kPostProcess };
enum class SelectMode { kNormal, kEnter, kLeave };

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Inserts the view at the front (or just behind `before`), centred when
  // its options say so; returns it.
  View* InsertView(std::unique_ptr<View> view, View* before = nullptr);
  template <typename T>
  T* Insert(std::unique_ptr<T> view) {
    return static_cast<T*>(InsertView(std::move(view)));
  }
  // Takes the subview out of the group and hands it over.
  std::unique_ptr<View> Remove(View* view);
  // Puts `replacement` in the place of `old` in the order and hands `old`
  // over; the replacement keeps its own bounds.
  std::unique_ptr<View> Replace(View* old, std::unique_ptr<View> replacement);

  const std::vector<std::unique_ptr<View>>& Subviews() const { return subviews_; }
  // Position in the order, or -1.
  int IndexOf(const View* view) const;
  View* Current() const { return current_; }
  void SetCurrent(View* view, SelectMode mode);
  // Makes the frontmost visible selectable subview current.
  void ResetCurrent();
  // Moves a subview to the front of the order; a selectable one that
  // selects by coming to the front becomes current.
  void BringToFront(View* view);
  // Moves the selection to the next (or previous) selectable subview.
  void SelectNext(bool forwards);
  // Moves the focus there; false when the current view refused.
  bool FocusNext(bool forwards);
  // The first subview, from the back, that satisfies `test`.
  View* FirstThat(const std::function<bool(View&)>& test) const;
  Phase CurrentPhase() const { return phase_; }

  // Runs `view` (which has no owner yet) modally inside this group: inserts
  // it, runs it until it ends, removes it and leaves it with the caller.
  // Returns the command that ended it.
  // The view that was current before it comes back as current, focused:
  // a modal dialog that ran another one takes the keys again.
  template <typename T>
  Command ExecView(std::unique_ptr<T>& view) {
    View* before = current_;
    T* raw = Insert(std::move(view));
    struct Back {
      Group* group;
      T* raw;
      std::unique_ptr<T>& owner;
      View* before;
      ~Back() {
        owner.reset(static_cast<T*>(group->Remove(raw).release()));
        if (before && group->IndexOf(before) >= 0) group->SetCurrent(before, SelectMode::kNormal);
      }
    } back{this, raw, view, before};
    return ExecInserted(*raw);
  }
  // Runs a subview of this group modally.
  Command ExecInserted(View& view);

  // Moves every subview of `other` (and its current view) into this group,
  // behind those this group has.
  void TakeSubviews(Group& other);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;
  void SetState(std::uint16_t flag, bool enable) override;
  bool Valid(Command command) override;
  std::uint16_t GetHelpContext() const override;
  std::size_t DataSize() const override;
  void GetData(Record record) const override;
  void SetData(ConstRecord record) override;
  Command Execute() override;
  void EndModal(Command command) override;

 protected:
  // Hands the event to one subview in the current phase.
  void Deliver(View* view, Event& event);
  View* FindNext(bool forwards) const;

 private:
  void FocusView(View* view, bool enable);
  void SelectView(View* view, bool enable);

  std::vector<std::unique_ptr<View>> subviews_;
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
  Command end_state_ = 0;
};

}  // namespace arbolet::tui
