// Windows and dialogs on the desktop: the frame's look, close, zoom, move,
// numbers, next and previous.
#include "tui/window.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/tui_test_support.h"

namespace arbolet::tui {
namespace {

using testing::ScreenText;
using testing::TestScreen;

// The window is 20 by 5, below the minimum height of 6 in SizeLimits; it keeps that height because
// the constructor does not clamp. In the expected text, "\xCD""1" is split because a hex escape
// would otherwise take in the digit 1.
TEST(WindowFrame, ActiveWindowHasADoubleFrameTitleIconsAndShadow) {
  TestScreen s;
  s.AddBars();
  Desktop& desktop = *s.program.GetDesktop();
  desktop.Insert(std::make_unique<Window>(Rect(2, 1, 22, 6), "Log", 1));
  s.program.Render();
  // The desktop starts on row 1: the window's top row is screen row 2.
  EXPECT_EQ(ScreenText(s.program.Screen(), Rect(2, 2, 22, 7)),
            "\xC9\xCD[\xFE]\xCD\xCD Log \xCD""1\xCD[\x18]\xCD\xBB\n"
            "\xBA                  \xBA\n"
            "\xBA                  \xBA\n"
            "\xBA                  \xBA\n"
            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xC4\xD9");
  const ScreenBuffer& screen = s.program.Screen();
  EXPECT_EQ(screen.At(2, 2).attribute, 0x1F);   // active frame of a blue window
  // The icon is the fourth cell of the top row, so it is at column 2 + 3 = 5.
  EXPECT_EQ(screen.At(5, 2).attribute, 0x1A);   // the close icon
  EXPECT_EQ(screen.At(3, 3).attribute, 0x1F);   // the inside
  EXPECT_EQ(screen.At(22, 3).attribute, 0x08);  // shadow on the right, two columns
  EXPECT_EQ(screen.At(23, 3).attribute, 0x08);
  EXPECT_EQ(screen.At(24, 3).attribute, 0x71);
  EXPECT_EQ(screen.At(4, 7).attribute, 0x08);   // and below, from the third column
  EXPECT_EQ(screen.At(3, 7).attribute, 0x71);
  EXPECT_EQ(screen.At(22, 2).attribute, 0x71);  // the top right corner casts none
}

// B is inserted last and takes the selection, which leaves A passive. Without AddBars the desktop
// starts at screen row 0, so window and screen rows agree here.
TEST(WindowFrame, PassiveWindowHasASingleFrameWithoutIcons) {
  TestScreen s;
  Desktop& desktop = *s.program.GetDesktop();
  desktop.Insert(std::make_unique<Window>(Rect(0, 0, 12, 3), "A", Window::kNoNumber));
  desktop.Insert(std::make_unique<Window>(Rect(20, 0, 32, 3), "B", Window::kNoNumber));
  s.program.Render();
  EXPECT_EQ(ScreenText(s.program.Screen(), Rect(0, 0, 12, 3)),
            "\xDA\xC4\xC4\xC4 A \xC4\xC4\xC4\xC4\xBF\n"
            "\xB3          \xB3\n"
            "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
  EXPECT_EQ(s.program.Screen().At(0, 0).attribute, 0x17);
}

// The lambdas run between the scripted keys, so each one records the state left by the keys before
// it. C is current at first as the last one inserted, F6 leads to A and then B, Alt-2 finds B
// already current, and closing B makes A current.
TEST(WindowCommands, CloseIconAndAltF3CloseTheWindowAndF6CyclesWindows) {
  TestScreen s;
  s.AddBars();
  Desktop& desktop = *s.program.GetDesktop();
  Window* a = desktop.Insert(std::make_unique<Window>(Rect(0, 0, 20, 8), "A", 1));
  Window* b = desktop.Insert(std::make_unique<Window>(Rect(30, 0, 50, 8), "B", 2));
  Window* c = desktop.Insert(std::make_unique<Window>(Rect(50, 5, 70, 15), "C", 3));
  std::vector<View*> current;
  s.terminal.Then([&] { current.push_back(desktop.Current()); })
      .Key(kKeyF6)
      .Then([&] { current.push_back(desktop.Current()); })
      .Key(kKeyF6)
      .Then([&] { current.push_back(desktop.Current()); })
      .Key(kKeyAlt | '2')
      .Then([&] { current.push_back(desktop.Current()); })
      // Close B with Alt-F3, then C by a click on its close icon (screen
      // row 6 is its top row: the desktop starts on row 1).
      .Key(kKeyAlt | kKeyF3)
      .Then([&] { current.push_back(desktop.Current()); })
      // The first click only brings the passive window to the front.
      .Click(53, 6)
      .Click(53, 6)
      .Key(kKeyAlt | 'X');
  // Everything above is only queued; it is played back here, and the final Alt-X ends the loop.
  s.program.Run();
  EXPECT_EQ(current, (std::vector<View*>{c, a, b, b, a}));
  ASSERT_EQ(desktop.Subviews().size(), 2u);  // the background and A
  EXPECT_EQ(desktop.Current(), a);
}

// The bounds are captured inside the run, since the second F5 overwrites the zoomed ones. The
// return trip checks that Zoom saved the old rectangle before it changed the size.
TEST(WindowCommands, ZoomTakesTheWholeDesktopAndBack) {
  TestScreen s;
  s.AddBars();
  Desktop& desktop = *s.program.GetDesktop();
  Window* w = desktop.Insert(std::make_unique<Window>(Rect(5, 2, 30, 10), "Z", 1));
  Rect zoomed, back;
  s.terminal.Key(kKeyF5)
      .Then([&] { zoomed = w->Bounds(); })
      .Key(kKeyF5)
      .Then([&] { back = w->Bounds(); })
      .Key(kKeyAlt | 'X');
  s.program.Run();
  EXPECT_EQ(zoomed, desktop.Extent());
  EXPECT_EQ(back, Rect(5, 2, 30, 10));
}

// The press at (10, 2) is 5 columns right of the window's origin, and that distance is kept: the
// pointer at (15, 6) puts the origin at (10, 6), with the size still 25 by 8. The quit command is
// pushed directly because there is no status line here to turn Alt-X into one.
TEST(WindowCommands, DraggingTheTopLineMovesTheWindow) {
  TestScreen s;
  Desktop& desktop = *s.program.GetDesktop();
  Window* w = desktop.Insert(std::make_unique<Window>(Rect(5, 2, 30, 10), "Drag", 1));
  s.terminal.MouseDown(10, 2).MouseMove(15, 6, kButtonLeft).MouseUp(15, 6).Push(Event::Message(kEventCommand, kCmQuit));
  s.program.Run();
  EXPECT_EQ(w->Bounds(), Rect(10, 6, 35, 14));
}

// Right and Down move the window to (6, 3), then Shift-Right widens it from 25 to 26 columns, so
// the right edge ends at 32. Enter must come before Alt-X: the drag loop reads all keys itself and
// would ignore the Alt-X.
TEST(WindowCommands, KeyboardMoveAndResizeWithCtrlF5) {
  TestScreen s;
  s.AddBars();
  Desktop& desktop = *s.program.GetDesktop();
  Window* w = desktop.Insert(std::make_unique<Window>(Rect(5, 2, 30, 10), "Move", 1));
  s.terminal.Key(kKeyCtrl | kKeyF5)
      .Key(kKeyRight)
      .Key(kKeyDown)
      .Key(kKeyShift | kKeyRight)
      .Key(kKeyEnter)
      .Key(kKeyAlt | 'X');
  s.program.Run();
  EXPECT_EQ(w->Bounds(), Rect(6, 3, 32, 11));
}

// No event loop runs here. Inserting the window selects it, which enables the command through
// Window::SetState, and closing it must take the command away again. The pointer w should not be
// used after Close, which gives up the window.
TEST(WindowCommands, CloseIsDisabledWhenNoWindowIsSelected) {
  TestScreen s;
  s.AddBars();
  EXPECT_FALSE(s.program.Commands().Has(kCmClose));
  Window* w = s.program.GetDesktop()->Insert(std::make_unique<Window>(Rect(5, 2, 30, 10), "W", 1));
  EXPECT_TRUE(s.program.Commands().Has(kCmClose));
  w->Close();
  EXPECT_FALSE(s.program.Commands().Has(kCmClose));
}

// The screen is copied during the modal run, while the dialog is still showing. Esc then becomes a
// queued kCmCancel, which ends the run so that ExecuteDialog returns.
TEST(DialogLook, GreyDialogWithAButton) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 20, 6), "Dlg");
  ScreenBuffer seen;
  s.terminal.Then([&] { seen = s.program.Screen(); }).Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(ScreenText(seen, Rect(0, 0, 20, 2)),
            "\xC9\xCD[\xFE]\xCD\xCD Dlg \xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\n"
            "\xBA                  \xBA");
  EXPECT_EQ(seen.At(0, 0).attribute, 0x7F);
  EXPECT_EQ(seen.At(3, 0).attribute, 0x7A);
  EXPECT_EQ(seen.At(5, 1).attribute, 0x7F);
}

}  // namespace
}  // namespace arbolet::tui
