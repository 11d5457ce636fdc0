// Modal runs: the ending command, Valid, the program's own loop, and the
// commands of the status line inside a modal dialog.
#include <gtest/gtest.h>

#include "tui/button.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/status_line.h"
#include "tui/tui_test_support.h"
#include "tui/window.h"

namespace arbolet::tui {
namespace {

using testing::TestScreen;

// Refuses the first OK, accepts the second.
class Stubborn : public View {
 public:
  // Keeps a reference to the test's counter, which must outlive the view.
  explicit Stubborn(int& asked) : View(Rect(1, 1, 2, 2)), asked_(asked) {}
  bool Valid(Command command) override {
    // Other commands pass uncounted, so the counter tells how often OK was put to the view.
    if (command != kCmOk) return true;
    return ++asked_ >= 2;
  }

 private:
  int& asked_;
};

// Two OKs are queued: the first is refused and the run goes on, the second is accepted and
// returned. A count of 2 and a used-up script show that the loop neither stopped early nor asked
// again.
TEST(ModalRun, EndsWithTheCommandAfterValidAgrees) {
  TestScreen s;
  int asked = 0;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Ask");
  dialog->Insert(std::make_unique<Stubborn>(asked));
  s.terminal.Push(Event::Message(kEventCommand, kCmOk)).Push(Event::Message(kEventCommand, kCmOk));
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmOk);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(s.terminal.ScriptDone());
  // The dialog came back to the caller and left the desktop.
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->Owner(), nullptr);
  // Outside a modal run the top view is the program itself, so the run has put the former one
  // back.
  EXPECT_EQ(s.program.TopView(), &s.program);
}

// Esc ends the run as cancel. The counter stays at 0 because the view was never asked about OK,
// the one command it could refuse.
TEST(ModalRun, CancelNeedsNoValidation) {
  TestScreen s;
  int asked = 0;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Ask");
  dialog->Insert(std::make_unique<Stubborn>(asked));
  s.terminal.Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_EQ(asked, 0);
}

// Runs the same dialog twice with a different button focused. Command 300 does not end the dialog,
// so if Enter still pressed OK in the second run, the result would be kCmOk and not the cancel
// that Esc gives.
TEST(ModalRun, EnterPressesTheDefaultButtonAndAFocusedButtonTakesOverAsDefault) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "Buttons");
  auto* other = dialog->Insert(std::make_unique<Button>(Rect(2, 4, 14, 6), "~O~ther", 300, kButtonNormal));
  auto* ok = dialog->Insert(std::make_unique<Button>(Rect(16, 4, 26, 6), "O~K~", kCmOk, kButtonIsDefault));
  dialog->SetCurrent(ok, SelectMode::kNormal);
  s.terminal.Key(kKeyEnter);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmOk);

  // With the other button focused, Enter presses it; its command reaches
  // the dialog, which does not end on it; then Esc.
  dialog->SetCurrent(other, SelectMode::kNormal);
  // Both start at the opposite of what is expected, so a probe that never ran would fail the test.
  bool other_default = false, ok_default = true;
  // Looks at the buttons during the run, after the focus has moved and before a key is read.
  s.terminal.Then([&] {
                other_default = other->IsDefault();
                ok_default = ok->IsDefault();
              })
      .Key(kKeyEnter)
      .Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_TRUE(other_default);
  EXPECT_FALSE(ok_default);
}

// One dialog serves both runs, since ExecuteDialog leaves it with the caller. Neither button is a
// default, so the letters alone choose the result.
TEST(ModalRun, ButtonHotLettersWorkWithAltAndPlainOutsideInputs) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "Hot");
  dialog->Insert(std::make_unique<Button>(Rect(2, 4, 14, 6), "~Y~es", kCmYes, kButtonNormal));
  dialog->Insert(std::make_unique<Button>(Rect(16, 4, 26, 6), "~N~o", kCmNo, kButtonNormal));
  s.terminal.Key(kKeyNone + 'n', 'n');
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmNo);
  s.terminal.Key(AltKey('y'));
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmYes);
}

// F1 is turned into kCmHelp by the status line while the program fetches the event, so the
// dialog's views receive a command and not a key. Help does not end the run; the Esc after it
// does.
TEST(ModalRun, StatusLineKeysBecomeCommandsInsideADialog) {
  TestScreen s;
  s.AddBars();
  std::vector<Command> seen;
  struct Watcher : View {
    std::vector<Command>& seen;
    explicit Watcher(std::vector<Command>& s) : View(Rect(1, 1, 2, 2)), seen(s) {
      SetOption(kOptionSelectable, true);
    }
    // Records commands without clearing them, so the dialog still gets to act on the cancel that
    // is noted here.
    void HandleEvent(Event& e) override {
      if (e.what == kEventCommand) seen.push_back(e.message.command);
    }
  };
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Keys");
  dialog->Insert(std::make_unique<Watcher>(seen));
  s.terminal.Key(kKeyF1).Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(dialog), kCmCancel);
  EXPECT_EQ(seen, (std::vector<Command>{kCmHelp, kCmCancel}));
}

// Alt-X reaches the status line in GetEvent, comes out as kCmQuit and ends the program's own modal
// run, whose result Run returns.
TEST(ProgramLoop, RunsUntilQuitFromTheStatusLineKey) {
  TestScreen s;
  s.AddBars();
  s.terminal.Key(kKeyAlt | 'X');
  EXPECT_EQ(s.program.Run(), kCmQuit);
  // The screen shows the bars and the desktop pattern.
  EXPECT_EQ(s.terminal.Row(0).substr(0, 16), "  File  Window  ");
  EXPECT_EQ(s.terminal.Row(24).substr(0, 18), " F1 Help  Alt-X Ex");
  EXPECT_EQ(s.terminal.At(5, 5).ch, '\xB0');
  EXPECT_EQ(s.terminal.At(5, 5).attribute, 0x71);
  EXPECT_EQ(s.terminal.At(1, 24).attribute, 0x74);  // the hot "F1"
}

// A quiet terminal makes each read time out after kIdleMilliseconds. A pause of three such spans,
// 150 ms, therefore gives three idle broadcasts before Esc arrives.
TEST(ProgramLoop, IdleMomentsReachTheModalView) {
  TestScreen s;
  int idles = 0;
  struct Counter : View {
    int& idles;
    explicit Counter(int& i) : View(Rect(1, 1, 2, 2)), idles(i) {}
    void HandleEvent(Event& e) override {
      // Broadcasts are left uncleared, so other views can see them too.
      if (e.what == kEventBroadcast && e.message.command == kCmIdle) ++idles;
    }
  };
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 30, 8), "Idle");
  dialog->Insert(std::make_unique<Counter>(idles));
  s.terminal.Pause(3 * Program::kIdleMilliseconds).Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(idles, 3);
}

// The resize event is taken inside GetEvent and no view handles it. At 132 by 43 the menu keeps
// row 0, the status line moves to row 42, and the desktop gets rows 1 to 41, as a Rect's lower
// edge is exclusive.
TEST(ProgramLoop, AResizedTerminalLaysTheBarsAndTheDesktopOutAgain) {
  TestScreen s;
  s.AddBars();
  s.terminal.Resize(132, 43).Key(kKeyAlt | 'X');
  s.program.Run();
  EXPECT_EQ(s.program.Size(), (Point{132, 43}));
  EXPECT_EQ(s.program.GetDesktop()->Bounds(), Rect(0, 1, 132, 42));
  EXPECT_EQ(s.terminal.Screen().Width(), 132);
  EXPECT_EQ(s.terminal.Row(42).substr(0, 9), " F1 Help ");
  // The last column of the desktop's last row must be painted as well, which shows that the buffer
  // grew with the terminal.
  EXPECT_EQ(s.terminal.At(131, 41).ch, '\xB0');
}

}  // namespace
}  // namespace arbolet::tui

namespace arbolet::tui {
namespace {

// A dialog whose button 300 runs another dialog from inside its own modal
// run, and whose button 301 counts its presses.
class Nesting : public Dialog {
 public:
  Nesting() : Dialog(Rect(0, 0, 40, 10), "Outer") {}
  int presses = 0;
  // The base class goes first; commands that it leaves uncleared are then looked at here.
  void HandleEvent(Event& event) override {
    Dialog::HandleEvent(event);
    if (event.what != kEventCommand) return;
    if (event.message.command == 300) {
      auto inner = std::make_unique<Dialog>(Rect(5, 2, 30, 8), "Inner");
      inner->Insert(std::make_unique<Button>(Rect(2, 2, 12, 4), "OK", kCmOk, kButtonIsDefault));
      // Returns after the inner dialog has ended. Its loop reads from the same terminal, so the
      // next scripted keys go to the inner dialog.
      Root()->ExecuteDialog(inner);
      ClearEvent(event);
    } else if (event.message.command == 301) {
      ++presses;
      ClearEvent(event);
    }
  }
};

// Guards the return from a nested run: the outer dialog must get back both the keys and the focus
// on the button that started the inner one.
TEST(ModalRun, AfterANestedDialogTheOuterOneTakesTheKeysAgain) {
  TestScreen s;
  auto outer = std::make_unique<Nesting>();
  auto* nest = outer->Insert(std::make_unique<Button>(Rect(2, 2, 14, 4), "Nest", 300, kButtonNormal));
  outer->Insert(std::make_unique<Button>(Rect(16, 2, 26, 4), "Count", 301, kButtonNormal));
  outer->SetCurrent(nest, SelectMode::kNormal);
  // Stays valid after the run, since ExecuteDialog hands the dialog back to `outer`.
  Nesting* raw = outer.get();
  bool focused_after = false;
  // Space on Nest runs the inner dialog, Enter ends it; Tab and Space then
  // press Count, twice over.
  s.terminal.Type(" ").Key(kKeyEnter).Then([&] { focused_after = nest->GetState(kStateFocused); });
  // The second Tab goes from Count round to Nest, whose Space opens the inner dialog again. Enter
  // ends that one, and the last Tab and Space press Count a second time.
  s.terminal.Key(kKeyTab).Type(" ").Key(kKeyTab).Type(" ").Key(kKeyEnter).Key(kKeyTab).Type(" ");
  s.terminal.Key(kKeyEscape);
  EXPECT_EQ(s.program.ExecuteDialog(outer), kCmCancel);
  EXPECT_TRUE(focused_after);
  EXPECT_EQ(raw->presses, 2);
  EXPECT_TRUE(s.terminal.ScriptDone());
}

}  // namespace
}  // namespace arbolet::tui
