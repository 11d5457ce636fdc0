// The application on an in-memory terminal: its menu and status line, the
// command table, help and its guard, the About window.
#include "platform/environment.h"
#include "ui/manager_app.h"

#include <gtest/gtest.h>

#include "config/area_base.h"
#include "config/config.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "tui/canvas.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/help_file.h"
#include "tui/help_window.h"
#include "tui/layout_reader.h"
#include "tui/memory_terminal.h"
#include "tui/menu_bar.h"
#include "ui/about_window.h"
#include "ui/app_commands.h"
#include "ui/area_browser_dialog.h"
#include "ui/area_list_dialog.h"
#include "ui/echo_list_dialog.h"
#include "ui/screen_test_support.h"

namespace arbolet::ui {
namespace {

// The help file from the build's output directory; the tests read the real one rather than a
// sample.
const std::string kBuiltHelp = std::string(ARBOLET_BIN_DIR) + "/arbolet.hlp";


// Each test first queues its keys, mouse moves and callbacks on the terminal and then runs the
// loop, which plays them in order. A Then callback looks at the application at that point of the
// script. The terminal is declared before the application because the application is constructed
// on it and must be destroyed first.
class Application : public ::testing::Test {
 protected:
  // The catalogue has to be open before a fixture object exists, since constructing the
  // application already reads its menu and texts.
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }

  // Runs the event loop on the script, ended by Alt-X.
  void Run() {
    // Queued behind the test's own script, so the quit comes after everything else has been
    // played.
    terminal.Key(tui::kKeyAlt | 'X');
    EXPECT_EQ(app.Run(), tui::kCmQuit);
  }
  std::string Screen(int row) const { return terminal.Row(row); }
  // The rows of the screen, joined.
  std::string ScreenText() const { return testing_support::ScreenRows(terminal); }

  tui::MemoryTerminal terminal{80, 25};
  ManagerApp app{terminal, kBuiltHelp};
};

TEST_F(Application, TheMenuBarAndTheStatusLineAreTheResourcesAndTheCatalogues) {
  tui::ScreenBuffer seen;
  // The screen is copied while the loop is running, as the user would see it.
  terminal.Then([&] { seen = app.Screen(); });
  Run();
  // The _oem literal holds one byte per character, so 48 is both the byte count and the column
  // where the last title ends.
  EXPECT_EQ(seen.RowText(0).substr(0, 48), "  Файл  Области  Настройка  Списки  Окно  Помощь"_oem);
  EXPECT_EQ(seen.RowText(24).substr(0, 34), " F1 Помощь  F10 Меню  Alt-X Выход "_oem);
  EXPECT_EQ(seen.At(1, 24).attribute, 0x74);
}

// The two lists open on the area base of the current configuration, which
// the first of them loads.
TEST_F(Application, TheMenuOpensTheListsOfAreasAndEchoesOnTheAreaBase) {
  testing_support::TempDir dir;
  Config config;
  const std::string one = dir.Path() + "/one/";
  dir.Write("one/files.bbs", "HELLO.TXT  Hello\r\n");
  // Two areas, the second also carrying a file echo: the area list must show two entries and the
  // echo list one.
  config.FileAreaCtl = dir.Write("FileArea.Ctl", "[FileArea]\r\nName 'One'\r\nDLPath " + one + "\r\nFileList " + one +
                                                     "files.bbs\r\n[FileArea]\r\nName 'Two'\r\n"
                                                     ";#[FileEcho]\r\n;#EchoTag 'ECHO'\r\n;#Area 'Two'\r\n");
  SetCurrentConfig(&config);
  // Declared after the configuration and the directory, so it is destroyed before them: the base
  // is closed and the global pointer cleared while both still exist, even if an assertion ends the
  // test early.
  struct Reset {
    ~Reset() {
      CloseAreaBase();
      SetCurrentConfig(nullptr);
    }
  } reset;
  // The value -1 cannot come from a list, so it shows that the expected dialog never came up.
  int areas = -1, echoes = -1;
  std::string browsed;
  // Right moves from the first menu to the second, and Enter runs its first item. The echo list
  // further down takes one more Down for the second item.
  terminal.Key(tui::kKeyF10).Key(tui::kKeyRight).Key(tui::kKeyEnter).Then([&] {
    if (auto* list = dynamic_cast<AreaListDialog*>(app.TopView())) areas = list->List()->Range();
  });
  // Files: the browser on the focused area.
  terminal.Push(tui::Event::Message(tui::kEventCommand, kCmBrowseArea)).Then([&] {
    if (auto* browser = dynamic_cast<AreaBrowserDialog*>(app.TopView())) browsed = browser->Title();
  });
  // The first Escape closes the browser, the second the area list beneath it.
  terminal.Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  terminal.Key(tui::kKeyF10).Key(tui::kKeyRight).Key(tui::kKeyDown).Key(tui::kKeyEnter).Then([&] {
    if (auto* list = dynamic_cast<EchoListDialog*>(app.TopView())) echoes = list->List()->Range();
  });
  terminal.Key(tui::kKeyEscape);
  Run();
  EXPECT_EQ(areas, 2);
  EXPECT_EQ(echoes, 1);
  EXPECT_EQ(browsed, "One");
  // Asserted rather than expected because the next line dereferences the base. Merely opening the
  // lists and browsing must not mark it as modified.
  ASSERT_TRUE(CurrentAreaBase());
  EXPECT_FALSE(CurrentAreaBase()->Modified);
}

TEST_F(Application, CommandsOutsideTheTableDoNothing) {
  for (tui::Command command : {312, 323}) {
    tui::ScreenBuffer before, after;
    // The commands are pushed directly as events, with a snapshot on either side. The pause puts a
    // step between the command and the second snapshot, so that an effect on the screen would show
    // up in the comparison.
    terminal.Then([&] { before = app.Screen(); })
        .Push(tui::Event::Message(tui::kEventCommand, command))
        .Pause(1)
        .Then([&] { after = app.Screen(); });
    Run();
    EXPECT_EQ(before, after) << command;
  }
}

TEST_F(Application, F1OpensHelpForTheFocusedViewAndASecondF1OpensNoSecondWindow) {
  int windows = 0, windows_after_second = 0;
  bool in_use = false;
  // Counts by type among the desktop's subviews, so views other than help windows do not matter.
  const auto count = [&] {
    int n = 0;
    for (const auto& view : app.GetDesktop()->Subviews())
      if (dynamic_cast<tui::HelpWindow*>(view.get())) ++n;
    return n;
  };
  // Starts at 1, not at the expected 0, so the check fails if no help window was found to read it
  // from.
  std::uint16_t context = 1;
  terminal.Key(tui::kKeyF1)
      .Then([&] {
        windows = count();
        in_use = app.HelpInUse();
        for (const auto& view : app.GetDesktop()->Subviews())
          if (auto* help = dynamic_cast<tui::HelpWindow*>(view.get())) context = help->Viewer()->Context();
      })
      .Key(tui::kKeyF1)
      .Then([&] { windows_after_second = count(); })
      .Key(tui::kKeyEscape);
  Run();
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(in_use);
  EXPECT_EQ(windows_after_second, 1);
  EXPECT_EQ(context, 0);
  EXPECT_FALSE(app.HelpInUse());
}

// F1 is pressed with the second menu open and its first item current. Of the two Escapes, one
// closes help and one leaves the menu, so that Alt-X reaches the main loop.
TEST_F(Application, HelpInTheMenuShowsTheContextOfTheCurrentItem) {
  std::uint16_t context = 0;
  terminal.Key(tui::kKeyF10).Key(tui::kKeyRight).Key(tui::kKeyF1).Then([&] {
    for (const auto& view : app.GetDesktop()->Subviews())
      if (auto* help = dynamic_cast<tui::HelpWindow*>(view.get())) context = help->Viewer()->Context();
  });
  terminal.Key(tui::kKeyEscape).Key(tui::kKeyEscape);
  Run();
  EXPECT_EQ(context, 1011);  // "Файловые области"
}

TEST_F(Application, AMissingHelpFileGivesTheErrorBoxAndTheApplicationGoesOn) {
  // A second application on the same terminal, differing only in its help path. The fixture's Run
  // drives the other one, so this test queues Alt-X and checks the result itself.
  ManagerApp other(terminal, "/nonexistent/arbolet.hlp");
  std::string box;
  terminal.Key(tui::kKeyF1).Then([&] {
    for (int y = 0; y < 25; ++y) box += terminal.Row(y);
  });
  // Enter dismisses the error box; the Alt-X after it quits only if the application is still
  // running normally.
  terminal.Key(tui::kKeyEnter).Key(tui::kKeyAlt | 'X');
  EXPECT_EQ(other.Run(), tui::kCmQuit);
  EXPECT_NE(box.find(GetText(507)), std::string::npos);
  EXPECT_NE(box.find(GetText(1201)), std::string::npos);  // the error kind
  EXPECT_FALSE(other.HelpInUse());
}

TEST_F(Application, TheAboutWindowStaysForFourMouseMovesAndCloses) {
  // Four moves keep it; the fifth closes it; the event loop then quits on
  // Alt-X.
  bool open_after_four = false;
  // The desktop holds one subview of its own even when no window is open, hence more than one.
  const auto about_open = [&] { return app.GetDesktop()->Subviews().size() > 1; };
  for (int i = 0; i < 4; ++i) terminal.MouseMove(10 + i, 10);
  // The move to column 20 is the fifth. Alt-X follows it directly: if the window were still open
  // it would swallow that key, and the loop would have nothing left to quit on.
  terminal.Then([&] { open_after_four = about_open(); }).MouseMove(20, 10).Key(tui::kKeyAlt | 'X');
  app.RunInteractive();
  EXPECT_TRUE(open_after_four);
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(Application, AKeyThatClosesTheAboutWindowHasNoFurtherEffect) {
  // The first Alt-X closes the window and is gone; the loop quits on the
  // second.
  terminal.Key(tui::kKeyAlt | 'X').Key(tui::kKeyAlt | 'X');
  app.RunInteractive();
  EXPECT_TRUE(terminal.ScriptDone());
  // F1 closes it too, and opens no help.
  bool help_seen = false;
  // The callback runs after F1 has been played, when an opened help window would still have its
  // guard set.
  terminal.Key(tui::kKeyF1).Then([&] { help_seen = app.HelpInUse(); }).Key(tui::kKeyAlt | 'X');
  app.RunInteractive();
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_FALSE(help_seen);
}

TEST_F(Application, TheAboutWindowNamesTheProgramAndTheSystem) {
  tui::ScreenBuffer seen;
  // The pause gives the About window time to be drawn before the snapshot; Escape then closes it
  // and Alt-X ends the loop.
  terminal.Pause(200).Then([&] { seen = app.Screen(); }).Key(tui::kKeyEscape).Key(tui::kKeyAlt | 'X');
  app.RunInteractive();
  std::string text;
  for (int y = 0; y < 25; ++y) text += seen.RowText(y) + "\n";
  EXPECT_NE(text.find("Arbolet 2.20/" + std::string(platform::kPlatformTag)), std::string::npos) << text;
  EXPECT_NE(text.find("Build #3, Compiled on 25-Feb-03 16:54:26"), std::string::npos);
  EXPECT_NE(text.find("Running under " + platform::OperatingSystem().Name + ", ver "), std::string::npos);
  // 55 by 12, centred on the desktop (rows 1 to 23).
  EXPECT_EQ(seen.Text(12, 6, 2), "\xC9\xCD");
  EXPECT_EQ(seen.At(66, 6).ch, '\xBB');
  EXPECT_EQ(seen.At(12, 17).ch, '\xC8');
}

// With a width of 5 the cycle has 10 steps. The top block passes columns 0 to 4, is hidden for one
// step, and returns from 4 to 1. The bottom block follows the same path five steps apart, so it
// starts hidden and reaches column 0 at step 5.
TEST(AboutMarquee, BlocksRunAlongTheTopAndBottomRowsAndHideAtTheRightEnd) {
  AboutMarquee marquee(tui::Rect(0, 0, 5, 3));
  std::vector<std::string> tops, bottoms;
  for (int step = 0; step < 10; ++step) {
    tui::ScreenBuffer buffer(5, 3);
    tui::Canvas canvas(buffer, {0, 0}, tui::Rect(0, 0, 5, 3));
    marquee.Draw(canvas);
    tops.push_back(buffer.RowText(0));
    bottoms.push_back(buffer.RowText(2));
    marquee.Step();
  }
  EXPECT_EQ(tops, (std::vector<std::string>{"\xFE    ", " \xFE   ", "  \xFE  ", "   \xFE ", "    \xFE", "     ",
                                            "    \xFE", "   \xFE ", "  \xFE  ", " \xFE   "}));
  EXPECT_EQ(bottoms, (std::vector<std::string>{"     ", "    \xFE", "   \xFE ", "  \xFE  ", " \xFE   ", "\xFE    ",
                                               " \xFE   ", "  \xFE  ", "   \xFE ", "    \xFE"}));
  // Ten steps make one whole cycle, so the counter is back at its start.
  EXPECT_EQ(marquee.Counter(), 0);
}

TEST(HelpContexts, TheHelpFileHasATopicForEveryContextTheProgramShows) {
  testing_support::OpenBuiltCatalogue();
  const tui::HelpFile file = tui::HelpFile::Read(platform::ReadWholeFile(kBuiltHelp));
  // A set, because menu items, dialogs and code may share a context, and each needs checking only
  // once.
  std::set<std::uint16_t> contexts(std::begin(kCodeHelpContexts), std::end(kCodeHelpContexts));
  const std::unique_ptr<tui::MenuBar> bar = tui::ReadMenuBarLayout(GetResource("MAIN_MENU"));
  for (const tui::MenuItem& title : bar->GetMenu())
    for (const tui::MenuItem& item : title.submenu) contexts.insert(item.help_context);
  for (const char* name : {"FILE_AREAS", "AREA_PANE", "SELECT_AREA", "SETUP_AREA", "FILE_ECHOES", "SELECT_ECHO",
                           "SETUP_FE", "SELECT_HOST", "SEL_LINKS", "SETUP_LINK", "SETUP_AVAIL", "IMP_AREA",
                           "IMP_ECHO", "IMP_LINKS", "SETUP_FTN", "SETUP_BBS", "SETUP_GFIL", "SETUP_SCAN",
                           "SETUP_POSTER", "SETUP_FINDER", "SETUP_DIZ", "SETUP_FAPI", "SETUP_EPROC", "DEL_FD",
                           "HATCH"})
    contexts.insert(tui::ReadDialogLayout(GetResource(name))->HelpContext());
  for (std::uint16_t context : contexts) EXPECT_TRUE(file.Find(context)) << context;
  // Guards against a collection that came out nearly empty, for which the loop above would pass
  // without proving much.
  EXPECT_GE(contexts.size(), 36u);
}

}  // namespace
}  // namespace arbolet::ui
