// The screen side of the user-interface seam: status box and bar, message
// boxes and the error report, the busy-flag wait, the log window and the
// script progress window.
#include "ui/screen_user_interface.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/memory_terminal.h"
#include "ui/log_window.h"
#include "ui/manager_app.h"
#include "ui/screen_test_support.h"
#include "ui/script_progress_window.h"
#include "ui/status_box.h"

namespace arbolet::ui {
namespace {

const std::string kBuiltHelp = std::string(ARBOLET_BIN_DIR) + "/arbolet.hlp";

// Members are built from top to bottom, and the order matters: the app takes the terminal by
// reference and the user interface takes the app, so neither may be declared before what it uses.
// The configuration is published for each test and withdrawn afterwards, so no pointer to a dead
// fixture stays behind.
class ScreenSeam : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
  void SetUp() override { SetCurrentConfig(&config); }
  void TearDown() override { SetCurrentConfig(nullptr); }

  std::string Rows() const { return testing_support::ScreenRows(terminal); }

  Config config;
  testing_support::TestLog log;
  tui::MemoryTerminal terminal{80, 25};
  ManagerApp app{terminal, kBuiltHelp};
  ScreenUserInterface ui{app};
};

TEST_F(ScreenSeam, TheStatusBoxLiesOverTheStatusLineWithItsBarInTheLastTenColumns) {
  ui.ShowStatus("Scanning");
  // One leading blank, eight letters and 71 blanks make up the 80 columns, so the box hides the
  // whole status line.
  EXPECT_EQ(terminal.Row(24), " Scanning" + std::string(71, ' '));
  ui.StartProgress(10);
  // Counted after the bar has started, so the two Progress(5) calls together may add just one
  // frame.
  const int frames = terminal.Frames();
  ui.Progress(5);
  // Half of a total of 10 fills five of the ten columns from column 70 on.
  EXPECT_EQ(terminal.Row(24).substr(70), "\xDB\xDB\xDB\xDB\xDB     ");
  EXPECT_EQ(terminal.At(70, 24).attribute, 0x71);
  ui.Progress(5);  // the same half cells: no repaint
  EXPECT_EQ(terminal.Frames(), frames + 1);
  ui.CloseStatus();
  EXPECT_EQ(terminal.Row(24).substr(0, 10), " F1 \x8F\xAE\xAC\xAE\xE9\xEC");
  ui.CloseStatus();  // nothing shown: nothing happens
  // With no box open these two calls have nothing to draw on. The test asks only that they return.
  ui.StartProgress(5);
  ui.Progress(5);
}

TEST_F(ScreenSeam, ErrorsAreBoxedInAnInteractiveRunAndLoggedAlways) {
  std::string box;
  // The box runs its own event loop inside ReportError, so the input is queued first: the step
  // copies the screen while the box is up, then Enter closes it.
  terminal.Then([&] { box = Rows(); }).Key(tui::kKeyEnter);
  ui.ReportError("It failed");
  EXPECT_NE(box.find("It failed"), std::string::npos);
  EXPECT_NE(box.find(GetText(1201)), std::string::npos);
  EXPECT_TRUE(log.Has("! It failed"));

  config.Batch = true;
  ui.ReportError("Quietly");  // no box: the script has nothing left to answer one
  EXPECT_TRUE(log.Has("! Quietly"));
}

TEST_F(ScreenSeam, MessageBoxesGiveTheAnswerAndEscTheSafeOne) {
  // A letter of no button does nothing; the Russian hot letter answers.
  terminal.Key('y', 'y').Key(tui::kKeyEscape);
  EXPECT_EQ(ui.MessageBox("Q", MessageKind::kConfirmation, kButtonYes | kButtonNo), MessageResult::kNo);
  // The hot letter is taken from the catalogue text, at index 1 behind the marker. The cast to
  // unsigned char keeps a letter above 0x7F from turning into a negative key code where char is
  // signed.
  terminal.Key(static_cast<unsigned char>(GetText(1204)[1]), GetText(1204)[1]);
  EXPECT_EQ(ui.MessageBox("Q", MessageKind::kConfirmation, kButtonYes | kButtonNo), MessageResult::kYes);
  terminal.Key(tui::kKeyEscape);
  EXPECT_EQ(ui.MessageBox("Q", MessageKind::kConfirmation, kButtonYes | kButtonNo), MessageResult::kNo);
  terminal.Key(tui::kKeyEscape);
  // Where there is a Cancel button Esc means Cancel; in the Yes/No boxes above it means No.
  EXPECT_EQ(ui.MessageBox("Q", MessageKind::kWarning, kButtonYes | kButtonNo | kButtonCancel), MessageResult::kCancel);
  terminal.Key(tui::kKeyEnter);
  EXPECT_EQ(ui.MessageBox("I", MessageKind::kInformation, kButtonOk), MessageResult::kOk);
}

// Builds a 30-second wait. The callbacks hold gone and deletes by reference, so both must outlive
// the returned value; deletable is copied and decides what each attempt to delete reports.
BusyWait Wait(bool& gone, int& deletes, bool deletable) {
  BusyWait wait;
  wait.Title = "Busy";
  wait.Body = "Another copy holds the flag.";
  wait.DeleteButton = "~D~elete flag";
  wait.CancelButton = "Cancel";
  wait.Seconds = 30;
  wait.FlagGone = [&gone] { return gone; };
  wait.DeleteFlag = [&deletes, deletable] {
    ++deletes;
    return deletable;
  };
  wait.DeleteFailedText = "Cannot delete the flag";
  return wait;
}

TEST_F(ScreenSeam, TheWaitEndsWithOkWhenTheFlagGoesAndShowsTheSecondsOnItsBar) {
  bool gone = false;
  int deletes = 0;
  const BusyWait wait = Wait(gone, deletes, false);
  tui::ScreenBuffer at_fifteen;
  // The screen is copied before the flag goes, because the wait ends once it notices that. The
  // last 100 ms give it time to look again.
  terminal.Pause(15000).Then([&] { at_fifteen = app.Screen(); }).Then([&] { gone = true; }).Pause(100);
  EXPECT_TRUE(ui.WaitForBusyFlag(wait));
  // The bar: 50 columns over 30 seconds, half full after 15.
  std::string text;
  // All rows are joined, so the test does not depend on where the box lies.
  for (int y = 0; y < 25; ++y) text += at_fifteen.RowText(y) + "\n";
  EXPECT_NE(text.find(std::string(25, '\xDB') + std::string(25, ' ')), std::string::npos) << text;
  EXPECT_EQ(deletes, 0);
}

TEST_F(ScreenSeam, TheWaitGivesUpAfterItsSeconds) {
  bool gone = false;
  int deletes = 0;
  const BusyWait wait = Wait(gone, deletes, false);
  // One second more than the 30 of the wait.
  terminal.Pause(31000);
  EXPECT_FALSE(ui.WaitForBusyFlag(wait));
}

TEST_F(ScreenSeam, TheDeleteButtonDeletesOrSaysWhyItCouldNotAndWaitsOn) {
  bool gone = false;
  int deletes = 0;
  const BusyWait refused = Wait(gone, deletes, false);
  std::string box;
  // Alt+D fails and brings up the error box, which is copied and closed with Enter. The wait is
  // then still running, and it takes Esc to end it with false.
  terminal.Key(tui::AltKey('d')).Then([&] { box = Rows(); }).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  EXPECT_FALSE(ui.WaitForBusyFlag(refused));
  EXPECT_EQ(deletes, 1);
  EXPECT_NE(box.find("Cannot delete the flag"), std::string::npos);

  const BusyWait allowed = Wait(gone, deletes, true);
  terminal.Key(tui::AltKey('d'));
  // The flag variable is still false here, so the true result comes from the successful deletion
  // alone.
  EXPECT_TRUE(ui.WaitForBusyFlag(allowed));
  EXPECT_EQ(deletes, 2);
}

TEST_F(ScreenSeam, TheLogWindowShowsTheKeptLinesFollowsTheLogAndResetsTheLevelWhenClosed) {
  // Both lines are logged before the window exists. The later checks expect the level 4 line first
  // and the level 1 detail nowhere.
  LogLine("a detail", 1);
  LogLine("a warning", 4);
  ui.ShowLogWindow();
  ui.ShowLogWindow();  // at most one
  LogWindow* window = nullptr;
  int windows = 0;
  for (const auto& view : app.GetDesktop()->Subviews())
    if (auto* w = dynamic_cast<LogWindow*>(view.get())) {
      window = w;
      ++windows;
    }
  ASSERT_EQ(windows, 1);
  EXPECT_EQ(window->Bounds(), tui::Rect(0, 13, 80, 23));
  EXPECT_EQ(window->Title(), GetText(900));
  for (int i = 0; i < 12; ++i) LogLine("line " + std::to_string(i), 2);
  const tui::TextScroller* lines = window->Lines();
  EXPECT_EQ(lines->Lines().front(), "? a warning");
  // The warning and the twelve new lines; the detail is not among them.
  EXPECT_EQ(lines->Lines().size(), 13u);
  // The window is 10 rows high and its frame takes two, leaving 8 for text. With 13 lines the view
  // must scroll down by 5 to show the last one.
  EXPECT_EQ(lines->Delta(), (tui::Point{0, 13 - 8}));
  EXPECT_EQ(terminal.Row(22).substr(1, 9), "> line 11");
  EXPECT_TRUE(log.log().HasWarnings());
  // Alt+F3 closes the window and Alt+X then ends Run, so both keys must be queued before it
  // starts.
  terminal.Key(tui::kKeyAlt | tui::kKeyF3).Key(tui::kKeyAlt | 'X');
  app.Run();
  EXPECT_FALSE(log.log().HasWarnings());
  for (const auto& view : app.GetDesktop()->Subviews()) EXPECT_FALSE(dynamic_cast<LogWindow*>(view.get()));
}

TEST_F(ScreenSeam, TheScriptProgressWindowShowsWhereTheScriptIsAndAsksBeforeStopping) {
  ScriptProgressWindow window(app);
  window.Open("/home/AllFiles.Scr");
  ScriptPosition at;
  at.AreaName = "ANIME";
  at.AreaNo = 2;
  at.AreaCount = 5;
  at.FileName = "FILE.ZIP";
  at.EntryNo = 7;
  at.EntryCount = 30;
  EXPECT_FALSE(window.Poll(at));
  EXPECT_EQ(window.AreaLine(), FormatText(1229, {"ANIME", 2, 5}));
  EXPECT_EQ(window.FileLine(), FormatText(1230, {"FILE.ZIP", 7, 30}));
  EXPECT_NE(Rows().find(GetText(952)), std::string::npos);
  // Esc asks; No goes on, Yes stops.
  terminal.Key(tui::kKeyEscape).Push(tui::Event::Message(tui::kEventCommand, tui::kCmNo));
  // Poll stops reading at Esc, so the queued command stays in the terminal and answers the
  // question box instead of reaching the window.
  EXPECT_FALSE(window.Poll(at));
  terminal.Key(tui::kKeyEscape).Push(tui::Event::Message(tui::kEventCommand, tui::kCmYes));
  EXPECT_TRUE(window.Poll(at));
  window.Close();
  EXPECT_EQ(Rows().find(GetText(952)), std::string::npos);
}

}  // namespace
}  // namespace arbolet::ui
