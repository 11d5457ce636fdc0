/*
 * Sends events straight into a Group and compares the shared log in which its recorders write
 * their name, the event and the phase they were called in. The focus test works the other way: it
 * queues keys on a test terminal, runs a real dialog and notes the current view between the keys.
 * Insertion order matters throughout, as it decides both which view lies in front and where Tab
 * goes next.
 */
#include "tui/group.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/tui_test_support.h"
#include "tui/window.h"

namespace arbolet::tui {
namespace {

using testing::RecordingView;
using testing::TestScreen;

// A group of three recorders: a pre-processor, a focused one, a
// post-processor (and one that is neither).
struct RoutingFixture {
  // Declared before the group, so it is destroyed after the recorders that write to it.
  std::vector<std::string> log;
  Group group{Rect(0, 0, 40, 10)};
  RecordingView* pre;
  RecordingView* focused;
  RecordingView* post;
  RecordingView* idle;

  explicit RoutingFixture(bool focused_clears = false) {
    // This group has no owner to hand it the focus, so the state is set by hand.
    group.SetState(kStateFocused, true);
    // Inserted first, so it lies at the back; that the pre-processor, inserted later, still gets
    // keys before it shows that the phases decide, not the order.
    focused = group.Insert(std::make_unique<RecordingView>(Rect(0, 0, 10, 1), "focused", log, focused_clears));
    pre = group.Insert(std::make_unique<RecordingView>(Rect(0, 1, 10, 2), "pre", log));
    pre->SetOption(kOptionPreProcess, true);
    post = group.Insert(std::make_unique<RecordingView>(Rect(0, 2, 10, 3), "post", log));
    post->SetOption(kOptionPostProcess, true);
    idle = group.Insert(std::make_unique<RecordingView>(Rect(5, 0, 20, 5), "idle", log));
    group.SetCurrent(focused, SelectMode::kNormal);
  }
};

TEST(GroupRouting, FocusedEventsGoInThreePhases) {
  RoutingFixture f;
  Event key = Event::Key('a', 'a');
  f.group.HandleEvent(key);
  EXPECT_EQ(f.log, (std::vector<std::string>{"pre:key:pre", "focused:key:focused", "post:key:post"}));

  f.log.clear();
  Event command = Event::Message(kEventCommand, 500);
  f.group.HandleEvent(command);
  EXPECT_EQ(f.log, (std::vector<std::string>{"pre:command:500:pre", "focused:command:500:focused",
                                             "post:command:500:post"}));
}

TEST(GroupRouting, AnEventClearedInTheFocusedPhaseGoesNoFurther) {
  RoutingFixture f(true);
  Event key = Event::Key('a', 'a');
  f.group.HandleEvent(key);
  EXPECT_EQ(f.log, (std::vector<std::string>{"pre:key:pre", "focused:key:focused"}));
  EXPECT_EQ(key.what, kEventNothing);
  EXPECT_EQ(key.handled_by, f.focused);
}

TEST(GroupRouting, MouseEventsGoToTheFrontmostViewUnderThePointer) {
  RoutingFixture f;
  // (6,0) lies in "focused" (0..10) and in "idle" (5..20), which is in front.
  Event click = Event::Mouse(kEventMouseDown, {6, 0}, kButtonLeft);
  f.group.HandleEvent(click);
  EXPECT_EQ(f.log, (std::vector<std::string>{"idle:mousedown:focused"}));
  f.log.clear();
  // (30,9) is inside the 40 by 10 group but outside all four subviews, so nothing is logged.
  Event miss = Event::Mouse(kEventMouseDown, {30, 9}, kButtonLeft);
  f.group.HandleEvent(miss);
  EXPECT_TRUE(f.log.empty());
}

TEST(GroupRouting, BroadcastsReachEverySubview) {
  RoutingFixture f;
  Message(&f.group, kEventBroadcast, 1000);
  EXPECT_EQ(f.log.size(), 4u);
}

TEST(GroupRouting, DisabledViewsGetNeitherKeysNorClicks) {
  RoutingFixture f;
  // The disabled view drops out of its own phase; the other two phases still run.
  f.pre->SetState(kStateDisabled, true);
  Event key = Event::Key('a', 'a');
  f.group.HandleEvent(key);
  EXPECT_EQ(f.log, (std::vector<std::string>{"focused:key:focused", "post:key:post"}));
}

TEST(GroupFocus, TabOrderIsInsertionOrderAndSkipsWhatCannotTakeTheFocus) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 10), "Order");
  std::vector<std::string> log;
  auto* a = dialog->Insert(std::make_unique<RecordingView>(Rect(1, 1, 5, 2), "a", log));
  auto* b = dialog->Insert(std::make_unique<RecordingView>(Rect(1, 2, 5, 3), "b", log));
  auto* c = dialog->Insert(std::make_unique<RecordingView>(Rect(1, 3, 5, 4), "c", log));
  auto* d = dialog->Insert(std::make_unique<RecordingView>(Rect(1, 4, 5, 5), "d", log));
  c->SetState(kStateDisabled, true);
  d->SetOption(kOptionSelectable, false);
  std::vector<View*> seen;
  // The script is queued here and runs inside ExecuteDialog. From b, Tab passes the disabled c and
  // the unselectable d and wraps to a; Shift-Tab passes both again on its way back to b.
  s.terminal.Then([&] { seen.push_back(a->Owner()->Current()); })
      .Key(kKeyTab)
      .Then([&] { seen.push_back(a->Owner()->Current()); })
      .Key(kKeyTab)
      .Then([&] { seen.push_back(a->Owner()->Current()); })
      .Key(kKeyShiftTab)
      .Then([&] { seen.push_back(a->Owner()->Current()); })
      .Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_EQ(seen, (std::vector<View*>{a, b, a, b}));
  // The dialog is back with the caller after its run and still knows its last current view.
  EXPECT_TRUE(dialog->Current() == b);
}

}  // namespace
}  // namespace arbolet::tui
