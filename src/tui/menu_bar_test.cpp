// The menu bar: F10 opens the first title dropped, arrows move, Enter runs,
// Esc closes, hot letters, item keys, disabled items, the mouse.
#include "tui/menu_bar.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/tui_test_support.h"

namespace arbolet::tui {
namespace {

using testing::ScreenText;

// Records the commands that reach the desktop's level.
struct MenuScreen {
  MemoryTerminal terminal{80, 25};
  struct Recorder : Program {
    using Program::Program;
    std::vector<Command> seen;
    void HandleEvent(Event& event) override {
      if (event.what == kEventCommand && event.message.command >= 100) {
        seen.push_back(event.message.command);
        ClearEvent(event);
        return;
      }
      Program::HandleEvent(event);
    }
  } program{terminal};

  MenuScreen() {
    Menu menu = {
        MakeSubmenu("~F~ile", {MakeItem("~O~pen", 101, kKeyF3), MakeItem("~S~ave", 102, kKeyF2), MakeSeparator(),
                               MakeItem("E~x~it", kCmQuit, kKeyAlt | 'X')}),
        MakeSubmenu("~E~dit", {MakeItem("~C~ut", 201), MakeItem("C~o~py", 202),
                               MakeSubmenu("~M~ore", {MakeItem("~D~eep", 203)})}),
        MakeSubmenu("~H~elp", {MakeItem("~A~bout", 301)}),
    };
    program.SetMenuBar(std::make_unique<MenuBar>(Rect(0, 0, 80, 1), std::move(menu)));
  }
  // Runs the program on the script, ended by a quit.
  void Run() {
    terminal.Push(Event::Message(kEventCommand, kCmQuit));
    program.Run();
  }
};

TEST(MenuBar, F10DropsTheFirstMenuWithItsFirstItemCurrent) {
  MenuScreen s;
  ScreenBuffer seen;
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Then([&] { seen = s.program.Screen(); }).Key(kKeyEscape);
  s.Run();
  EXPECT_EQ(ScreenText(seen, Rect(0, 0, 20, 7)),
            "  File  Edit  Help  \n"
            " \xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF \xB0\xB0\xB0\n"
            " \xB3 Open     F3 \xB3 \xB0\xB0\xB0\n"
            " \xB3 Save     F2 \xB3 \xB0\xB0\xB0\n"
            " \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4 \xB0\xB0\xB0\n"
            " \xB3 Exit  Alt-X \xB3 \xB0\xB0\xB0\n"
            " \xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9 \xB0\xB0\xB0");
  EXPECT_EQ(seen.At(1, 0).attribute, 0x20);  // the open title
  EXPECT_EQ(seen.At(2, 0).attribute, 0x24);  // its hot letter
  EXPECT_EQ(seen.At(2, 2).attribute, 0x20);  // the current item
  EXPECT_EQ(seen.At(3, 2).attribute, 0x24);  // "O" of Open, current
  EXPECT_EQ(seen.At(3, 3).attribute, 0x74);  // "S" of Save
  EXPECT_EQ(seen.At(17, 3).attribute, 0x08);  // the box's shadow
  EXPECT_TRUE(s.program.seen.empty());
}

TEST(MenuBar, EveryCommandIsReachedByRightsDownsAndEnter) {
  struct Case {
    int rights;
    int downs;
    Command command;
  };
  // Downs skip the separator; Right wraps around the titles.
  const Case cases[] = {{0, 0, 101}, {0, 1, 102}, {1, 1, 202}, {2, 0, 301}, {3, 1, 102}, {1, 3, 201}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rights) + " rights, " + std::to_string(c.downs) + " downs");
    MenuScreen s;
    s.terminal.Push(Event::Message(kEventCommand, kCmMenu));
    for (int i = 0; i < c.rights; ++i) s.terminal.Key(kKeyRight);
    for (int i = 0; i < c.downs; ++i) s.terminal.Key(kKeyDown);
    s.terminal.Key(kKeyEnter);
    s.Run();
    EXPECT_EQ(s.program.seen, std::vector<Command>{c.command});
  }
}

TEST(MenuBar, ExitIsReachedAcrossTheSeparator) {
  MenuScreen s;
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter);
  s.program.Run();  // Exit quits
  EXPECT_TRUE(s.terminal.ScriptDone());
}

TEST(MenuBar, EscClosesWithoutACommandAndUpWrapsToTheLastItem) {
  MenuScreen s;
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Key(kKeyEscape);
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Key(kKeyRight).Key(kKeyUp).Key(kKeyEnter);
  s.Run();
  // Up from Cut wraps to More, whose Enter opens the submenu; Deep is not
  // chosen yet, so nothing ran... until Enter on it:
  EXPECT_TRUE(s.program.seen.empty());
}

TEST(MenuBar, SubmenusOpenWithEnterAndRunTheirItems) {
  MenuScreen s;
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Key(kKeyRight).Key(kKeyUp).Key(kKeyEnter).Key(kKeyEnter);
  s.Run();
  EXPECT_EQ(s.program.seen, std::vector<Command>{203});
}

TEST(MenuBar, HotLettersOpenTitlesAndRunItems) {
  MenuScreen s;
  s.terminal.Key(AltKey('e')).Key('o', 'o');
  // In an open box a plain letter picks an item; Alt with a letter a title.
  s.terminal.Push(Event::Message(kEventCommand, kCmMenu)).Key('h', 'h').Key(AltKey('h')).Key('a', 'a');
  s.Run();
  EXPECT_EQ(s.program.seen, (std::vector<Command>{202, 301}));
}

TEST(MenuBar, ItemKeysWorkWithTheMenuClosed) {
  MenuScreen s;
  s.terminal.Key(kKeyF2).Key(kKeyF3);
  s.Run();
  EXPECT_EQ(s.program.seen, (std::vector<Command>{102, 101}));
}

TEST(MenuBar, DisabledItemsAreGreyedAndDoNothing) {
  MenuScreen s;
  s.program.DisableCommand(102);
  ScreenBuffer seen;
  s.terminal.Key(kKeyF2)
      .Push(Event::Message(kEventCommand, kCmMenu))
      .Key(kKeyDown)
      .Then([&] { seen = s.program.Screen(); })
      .Key(kKeyEnter)
      .Key(kKeyEscape);
  s.Run();
  EXPECT_TRUE(s.program.seen.empty());
  EXPECT_EQ(seen.At(3, 3).attribute, 0x28);  // current but disabled
}

TEST(MenuBar, TheMouseOpensATitleAndRunsTheItemReleasedOn) {
  MenuScreen s;
  // "Edit" starts at column 7; its box lists Cut on screen row 2.
  s.terminal.MouseDown(8, 0).MouseUp(8, 0).MouseDown(10, 3).MouseUp(10, 3);
  s.Run();
  EXPECT_EQ(s.program.seen, std::vector<Command>{202});
}

TEST(MenuBar, AClickOutsideClosesTheMenu) {
  MenuScreen s;
  s.terminal.MouseDown(2, 0).MouseUp(2, 0).MouseDown(60, 20).MouseUp(60, 20).Key(kKeyF3);
  s.Run();
  EXPECT_EQ(s.program.seen, std::vector<Command>{101});
}

}  // namespace
}  // namespace arbolet::tui
