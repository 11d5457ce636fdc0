// The program's list box: moves at the ends, marks, incremental search and
// the focus broadcasts.
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/memory_terminal.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/window.h"
#include "ui/list_commands.h"

namespace arbolet::ui {
namespace {

// A list with marks kept in a set, in a dialog that records the list's
// broadcasts and the commands that reach it.
class MarkingList : public PickList {
 public:
  using PickList::PickList;
  // Records what the list asks for through SetMark; a test may also fill it directly.
  std::set<int> marks;
  // The casts to void give both arms of the conditional one type: insert returns a pair and erase
  // a count, which could not stand together.
  void SetMark(int item, bool on) override { on ? (void)marks.insert(item) : (void)marks.erase(item); }
  bool IsMarked(int item) const override { return marks.contains(item); }
};

class RecordingDialog : public tui::Dialog {
 public:
  RecordingDialog() : tui::Dialog(tui::Rect(0, 0, 40, 14), "List") {}
  std::vector<std::string> log;
  void HandleEvent(tui::Event& event) override {
    // The base dialog goes first, so the log below holds only what is still in the event after its
    // handling.
    tui::Dialog::HandleEvent(event);
    if (event.what == tui::kEventBroadcast &&
        (event.message.command == kCmFocusChanged || event.message.command == kCmFocusLeaving))
      log.push_back((event.message.command == kCmFocusChanged ? "changed " : "leaving ") +
                    std::to_string(event.message.number));
    if (event.what == tui::kEventCommand && event.message.command >= 100 && event.message.command < 200) {
      log.push_back("command " + std::to_string(event.message.command));
      ClearEvent(event);
    }
  }
};

struct Fixture {
  tui::MemoryTerminal terminal{80, 25};
  tui::Program program{terminal};
  // Declared before dialog, so it is destroyed after the list that is given its address.
  std::vector<std::string> items;
  std::unique_ptr<RecordingDialog> dialog = std::make_unique<RecordingDialog>();
  MarkingList* list;

  explicit Fixture(std::vector<std::string> strings) : items(std::move(strings)) {
    auto* bar = dialog->Insert(std::make_unique<tui::ScrollBar>(tui::Rect(31, 1, 32, 11)));
    auto owned = std::make_unique<MarkingList>(&items);
    owned->SetBounds(tui::Rect(1, 1, 31, 11));
    owned->SetScrollBars(nullptr, bar);
    list = dialog->Insert(std::move(owned));
    dialog->SetCurrent(list, tui::SelectMode::kNormal);
    // Drops whatever was broadcast while the dialog was put together, so the log starts with the
    // test's own keys.
    dialog->log.clear();
  }
  void Run() {
    // Queued after the test's own keys, Escape ends the modal run; the fixture keeps the dialog,
    // so results can be read afterwards.
    terminal.Key(tui::kKeyEscape);
    program.ExecuteDialog(dialog);
  }
};

TEST(PickListMoves, ShiftUpOnTheFirstAndShiftDownOnTheLastChangeNothing) {
  Fixture f({"one", "two", "three"});
  // Shift+Up meets the top at item 0, Ctrl+PageDown goes to item 2 and Shift+Down meets the end
  // there, hence the focus of 2 below.
  f.terminal.Key(tui::kKeyShift | tui::kKeyUp).Key(tui::kKeyCtrl | tui::kKeyPageDown).Key(tui::kKeyShift | tui::kKeyDown);
  f.Run();
  EXPECT_EQ(f.items, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(f.list->OrderChanged());
  EXPECT_EQ(f.list->Focused(), 2);
}

TEST(PickListMoves, ShiftDownMovesTheItemAndItsFocusAndMarksTheOrderChanged) {
  Fixture f({"one", "two", "three"});
  // The order goes from "one two three" to "two one three", "two three one" and back to "two one
  // three"; the focus follows "one" through 1, 2 and 1.
  f.terminal.Key(tui::kKeyShift | tui::kKeyDown).Key(tui::kKeyShift | tui::kKeyDown).Key(tui::kKeyShift | tui::kKeyUp);
  f.Run();
  EXPECT_EQ(f.items, (std::vector<std::string>{"two", "one", "three"}));
  EXPECT_EQ(f.list->Focused(), 1);
  EXPECT_TRUE(f.list->OrderChanged());
}

TEST(PickListSearch, TypingFocusesTheFirstMatchIgnoringCaseAndDropsWhatMatchesNothing) {
  Fixture f({"zeta", "Abbey", "abc"});
  std::vector<std::pair<int, int>> seen;  // focused, search length
  const auto note = [&] { seen.emplace_back(f.list->Focused(), f.list->SearchLength()); };
  tui::ScreenBuffer screen;
  f.terminal.Type("a").Then(note).Type("b").Then(note).Type("x").Then(note)
      .Then([&] { screen = f.program.Screen(); })
      .Key(tui::kKeyBackspace).Then(note).Key(tui::kKeyDown).Then(note);
  f.Run();
  // "a" and "b" find "Abbey" at 1; "x" fits nothing, so focus and length stay; Backspace shortens
  // the search to 1; Down moves to 2 and ends the search.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {1, 2}, {1, 1}, {2, 0}}));
  // The cursor stands after the second character of the focused row: the
  // list lies at (1, 1), "Abbey" on its second row.
  EXPECT_EQ(screen.cursor, (tui::Point{1 + 2 + 1, 1 + 1}));
  EXPECT_EQ(screen.cursor_shape, tui::CursorShape::kUnderline);
}

TEST(PickListSearch, SpaceSelectsUnlessASearchIsUnderWay) {
  Fixture f({"File Echo", "File Area", "Other"});
  f.terminal.Key(' ', ' ');  // marks the first and moves on
  // Within a search the space is text: it counts among the six characters and marks nothing, and
  // the final "a" tells "File Area" from "File Echo".
  f.terminal.Type("file a");
  f.Run();
  EXPECT_EQ(f.list->marks, (std::set<int>{0}));
  EXPECT_EQ(f.list->Focused(), 1);
  EXPECT_EQ(f.list->SearchLength(), 6);
}

TEST(PickListMarks, SpaceTogglesAndMovesOnGrayKeysMarkAndUnmarkEverything) {
  Fixture f({"a", "b", "c"});
  std::set<int> after_space, after_plus;
  // Two spaces mark 0 and 1 and bring the focus to 2; Up returns to 1, where the third space takes
  // the mark off and leaves only 0.
  f.terminal.Key(' ', ' ').Key(' ', ' ').Key(tui::kKeyUp).Key(' ', ' ').Then([&] { after_space = f.list->marks; })
      .Key(tui::kKeyGrayPlus).Then([&] { after_plus = f.list->marks; }).Key(tui::kKeyGrayMinus);
  f.Run();
  EXPECT_EQ(after_space, (std::set<int>{0}));
  EXPECT_EQ(after_plus, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(f.list->marks.empty());
}

TEST(PickListMarks, MarkedItemsShowABlockAtBothEndsOfTheirColumn) {
  Fixture f({"alpha", "beta"});
  // No key moves the focus off item 0, so the row read below is marked but not focused.
  f.list->marks = {1};
  tui::ScreenBuffer screen;
  f.terminal.Then([&] { screen = f.program.Screen(); });
  f.Run();
  // The list lies at (1, 1).
  const int x = 1, y = 1;
  // The literal is split because the hex escape would otherwise take the "be" of "beta" as more
  // digits. The row is 1 + 4 + 24 + 1 = 30 columns, the width of the list.
  EXPECT_EQ(screen.Text(x, y + 1, 30), "\xFE" "beta" + std::string(24, ' ') + "\xFE");
  EXPECT_EQ(screen.At(x, y + 1).attribute, 0x30);
}

TEST(PickListKeys, InsAndDelTravelOnToTheDialogAsCommands) {
  Fixture f({"a", "b"});
  f.terminal.Key(tui::kKeyInsert).Key(tui::kKeyDelete);
  f.Run();
  EXPECT_EQ(f.dialog->log, (std::vector<std::string>{"command 104", "command 105"}));
}

TEST(PickListFocus, EveryChangeOfFocusTellsTheDialogLeavingThenChanged) {
  Fixture f({"a", "b", "c"});
  f.terminal.Key(tui::kKeyDown).Key(tui::kKeyCtrl | tui::kKeyPageDown);
  f.Run();
  EXPECT_EQ(f.dialog->log, (std::vector<std::string>{"leaving 0", "changed 1", "leaving 1", "changed 2"}));
}

// A dialog that moves the focus again while it hears of a change.
class Refocusing : public tui::Dialog {
 public:
  Refocusing() : tui::Dialog(tui::Rect(0, 0, 40, 14), "List") {}
  PickList* list = nullptr;
  int heard = 0;
  void HandleEvent(tui::Event& event) override {
    tui::Dialog::HandleEvent(event);
    if (event.what == tui::kEventBroadcast && event.message.command == kCmFocusChanged) {
      ++heard;
      // Only the change to 1 is answered with another move, made while the broadcast is still
      // being handled; the test expects it to raise no second one.
      if (list->Focused() == 1) list->FocusItem(2);
    }
  }
};

TEST(PickListFocus, AFocusChangeMadeWhileTheBroadcastIsHandledTellsNothingMore) {
  tui::MemoryTerminal terminal(80, 25);
  tui::Program program(terminal);
  std::vector<std::string> items = {"a", "b", "c"};
  auto dialog = std::make_unique<Refocusing>();
  auto owned = std::make_unique<PickList>(&items);
  owned->SetBounds(tui::Rect(1, 1, 30, 10));
  dialog->list = dialog->Insert(std::move(owned));
  // Forgets changes heard while the list was inserted, so only the Down key counts.
  dialog->heard = 0;
  terminal.Key(tui::kKeyDown).Key(tui::kKeyEscape);
  program.ExecuteDialog(dialog);
  EXPECT_EQ(dialog->heard, 1);
  EXPECT_EQ(dialog->list->Focused(), 2);
}

}  // namespace
}  // namespace arbolet::ui
