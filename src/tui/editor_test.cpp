// The multi-line editor: editing, CR LF lines, the capacity, selection and
// the clipboard, scrolling and the indicator.
#include "tui/editor.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/scroll_bar.h"
#include "tui/tui_test_support.h"
#include "tui/window.h"

namespace arbolet::tui {
namespace {

using testing::ScreenText;
using testing::TestScreen;

// A dialog with an editor of 30 columns by 5 rows, a vertical bar and an indicator. The raw
// pointers refer to views the dialog owns, and tests still read them after Run, as `dialog` lives
// as long as the fixture.
struct EditorFixture {
  TestScreen s;
  std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "Ed");
  ScrollBar* bar;
  Indicator* indicator;
  Editor* editor;

  explicit EditorFixture(std::size_t capacity = Editor::kBufferSize) {
    bar = dialog->Insert(std::make_unique<ScrollBar>(Rect(31, 1, 32, 6)));
    indicator = dialog->Insert(std::make_unique<Indicator>(Rect(1, 6, 17, 7)));
    editor = dialog->Insert(std::make_unique<Editor>(Rect(1, 1, 31, 6), nullptr, bar, indicator, capacity));
    dialog->SetCurrent(editor, SelectMode::kNormal);
  }
  // Escape is queued behind the keys the test has already scripted, so it closes the dialog last;
  // a test must script its input before calling this.
  void Run() {
    s.terminal.Key(kKeyEscape);
    s.program.ExecuteDialog(dialog);
  }
};

TEST(EditorEditing, EnterMakesCrLfLinesAndTheCursorMovesOverThemAsOne) {
  EditorFixture f;
  f.s.terminal.Type("first").Key(kKeyEnter).Type("second").Key(kKeyUp).Key(kKeyEnd).Key(kKeyRight).Type(">");
  f.Run();
  EXPECT_EQ(f.editor->Text(), "first\r\n>second");
  EXPECT_TRUE(f.editor->Modified());
  EXPECT_EQ(f.editor->LineCount(), 2);
  EXPECT_EQ(f.editor->CursorLocation(), (Point{1, 1}));
}

TEST(EditorEditing, BackspaceAndDeleteTakeALineBreakWhole) {
  EditorFixture f;
  f.editor->SetText("ab\r\ncd");
  EXPECT_FALSE(f.editor->Modified());
  f.s.terminal.Key(kKeyDown).Key(kKeyHome).Key(kKeyBackspace);
  f.Run();
  EXPECT_EQ(f.editor->Text(), "abcd");

  EditorFixture g;
  g.editor->SetText("ab\r\ncd");
  g.s.terminal.Key(kKeyEnd).Key(kKeyDelete);
  g.Run();
  EXPECT_EQ(g.editor->Text(), "abcd");
}

TEST(EditorEditing, UpAndDownKeepTheWantedColumnAcrossShortLines) {
  EditorFixture f;
  f.editor->SetText("long line\r\nab\r\nanother line");
  // End makes 9 the wanted column. "ab" holds the cursor at 2, but the next Down aims for 9 again,
  // behind "another l".
  f.s.terminal.Key(kKeyEnd).Key(kKeyDown).Key(kKeyDown).Type("|");
  f.Run();
  EXPECT_EQ(f.editor->Text(), "long line\r\nab\r\nanother l|ine");
}

TEST(EditorEditing, CtrlYDeletesTheLineAndInsTogglesOverwrite) {
  EditorFixture f;
  f.editor->SetText("one\r\ntwo\r\nthree");
  // Ctrl-Y leaves the cursor at the start of "three", where the two letters replace "th".
  f.s.terminal.Key(kKeyDown).Key(CtrlKey('Y')).Key(kKeyInsert).Type("TH");
  f.Run();
  EXPECT_EQ(f.editor->Text(), "one\r\nTHree");
}

TEST(EditorEditing, TextBeyondTheCapacityIsRefused) {
  EditorFixture f(5);
  // Each letter is an insertion of its own, so five fit and "f", "g" and the two-byte line break
  // are refused one by one; SetText cuts instead.
  f.s.terminal.Type("abcdefg").Key(kKeyEnter);
  f.Run();
  EXPECT_EQ(f.editor->Text(), "abcde");
  f.editor->SetText("0123456789");
  EXPECT_EQ(f.editor->Text(), "01234");
  EXPECT_EQ(Editor::kBufferSize, 65520u);
}

TEST(EditorEditing, ShiftSelectsAndTheClipboardCutsAndPastes) {
  EditorFixture f;
  f.editor->SetText("hello world");
  // X is typed at offset 0 after the cut, and the paste follows it.
  f.s.terminal.Key(kKeyShift | kKeyEnd).Key(kKeyShift | kKeyDelete).Type("X").Key(kKeyShift | kKeyInsert);
  f.Run();
  EXPECT_EQ(f.s.program.Clipboard(), "hello world");
  EXPECT_EQ(f.editor->Text(), "Xhello world");
}

TEST(EditorDrawing, ShowsTheTopLinesTheSelectionTheCursorAndTheIndicator) {
  EditorFixture f;
  std::string text;
  // Nine lines and the last make 10; with 5 rows the view ends at scroll position 10 - 5 = 5,
  // which is both the bar's value and its maximum.
  for (int i = 1; i <= 9; ++i) text += "line " + std::to_string(i) + "\r\n";
  f.editor->SetText(text + "tab\there");
  ScreenBuffer seen;
  // The screen is copied while the dialog still runs, before the Escape that Run adds.
  f.s.terminal.Key(kKeyCtrl | kKeyPageDown).Key(kKeyShift | kKeyHome).Then([&] { seen = f.s.program.Screen(); });
  f.Run();
  EXPECT_EQ(ScreenText(seen, Rect(1, 1, 31, 6)),
            "line 6                        \n"
            "line 7                        \n"
            "line 8                        \n"
            "line 9                        \n"
            "tab     here                  ");
  EXPECT_EQ(seen.At(1, 5).attribute, 0x2F);  // selected
  EXPECT_EQ(seen.At(1, 4).attribute, 0x1F);
  EXPECT_EQ(seen.cursor, (Point{1, 5}));
  EXPECT_EQ(f.bar->Value(), 5);
  EXPECT_EQ(f.bar->Max(), 5);
  EXPECT_EQ(ScreenText(seen, Rect(1, 6, 17, 7)), "\xCD\xCD\xCD\xCD\xCD 10:1 \xCD\xCD\xCD\xCD\xCD");
  EXPECT_EQ(f.indicator->Location(), (Point{1, 10}));
}

TEST(EditorDrawing, TheIndicatorMarksAChangedText) {
  EditorFixture f;
  ScreenBuffer seen;
  f.s.terminal.Type("x").Then([&] { seen = f.s.program.Screen(); });
  f.Run();
  EXPECT_EQ(seen.At(1, 6).ch, '\x0F');
  EXPECT_TRUE(f.indicator->Modified());
}

TEST(EditorDrawing, ScrollBarMovesTheView) {
  EditorFixture f;
  std::string text;
  // The final break adds an empty line, so 21 lines scroll from 0 to 16. Two clicks of one line
  // each make "row 3" the top line.
  for (int i = 1; i <= 20; ++i) text += "row " + std::to_string(i) + "\r\n";
  f.editor->SetText(text);
  ScreenBuffer seen;
  // The bar's down arrow on screen row 5.
  f.s.terminal.Click(31, 5).Click(31, 5).Then([&] { seen = f.s.program.Screen(); });
  f.Run();
  EXPECT_EQ(seen.Text(1, 1, 6), "row 3 ");
}

}  // namespace
}  // namespace arbolet::tui
