// Controls in a dialog: drawing, keys and their data records.
#include <gtest/gtest.h>

#include <cstring>

#include "tui/button.h"
#include "tui/canvas.h"
#include "tui/cluster.h"
#include "tui/commands.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/progress_bar.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "tui/tui_test_support.h"
#include "tui/window.h"

namespace arbolet::tui {
namespace {

using testing::ScreenText;
using testing::TestScreen;

// The buffer starts as 0xEE, so a byte that GetData leaves unwritten shows up in a comparison
// instead of passing for a zero.
std::vector<std::uint8_t> RecordOf(const View& view) {
  std::vector<std::uint8_t> record(view.DataSize(), 0xEE);
  view.GetData(record);
  return record;
}

// Traced: "a" replaces "old" and the line fills to "abcdefgh". Home and Delete leave "bcdefgh",
// End and Backspace leave "bcdefg", and Left puts the cursor before the "g", where "X" goes in.
TEST(InputLineEditing, TypingEditingAndTheLengthPrefixedRecord) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 6), "In");
  auto* line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 14, 3), 8));
  line->SetText("old");
  // The text is selected on entry, so typing replaces it; the ninth
  // character is refused.
  s.terminal.Type("abcdefghi").Key(kKeyHome).Key(kKeyDelete).Key(kKeyEnd).Key(kKeyBackspace).Key(kKeyLeft).Type("X");
  ScreenBuffer seen;
  // The screen is copied by a step of the script, because it has to be seen while the dialog is
  // still open; the Escape after it ends the dialog.
  s.terminal.Then([&] { seen = s.program.Screen(); }).Key(kKeyEscape);
  // The dialog is not moved in, so the test still owns it afterwards and the raw pointer to the
  // line stays valid for the checks.
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(line->Text(), "bcdefXg");
  EXPECT_EQ(ScreenText(seen, Rect(2, 2, 14, 3)), " bcdefXg    ");
  EXPECT_EQ(seen.At(3, 2).attribute, 0x1F);
  // The field starts at column 2 and keeps one blank before the text, so the text begins at 3; six
  // characters, "bcdefX", stand before the cursor, giving 9.
  EXPECT_EQ(seen.cursor, (Point{9, 2}));
  EXPECT_EQ(seen.cursor_shape, CursorShape::kUnderline);

  const std::vector<std::uint8_t> record = RecordOf(*line);
  // One length byte plus the maximum of 8 characters. The size does not depend on the text, so the
  // unused last byte must come back as zero.
  ASSERT_EQ(record.size(), 9u);
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 8), "bcdefXg");
  EXPECT_EQ(record[8], 0);

  // Setting data takes at most the maximum length, whatever the prefix says.
  std::vector<std::uint8_t> longer = {200, 'q', 'w', 'e', 'r', 't', 'y', 'u', 'i'};
  line->SetData(longer);
  EXPECT_EQ(line->Text(), "qwertyui");
}

// The line is 6 cells wide: an arrow or a blank at each end and four characters between them. With
// ten characters typed the view ends on "6789" with only the left arrow; after Home it shows
// "0123" with only the right one.
TEST(InputLineEditing, ScrollsSidewaysAndShowsArrows) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 6), "In");
  auto* line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 8, 3), 30));
  ScreenBuffer at_end, at_start;
  s.terminal.Type("0123456789")
      .Then([&] { at_end = s.program.Screen(); })
      .Key(kKeyHome)
      .Then([&] { at_start = s.program.Screen(); })
      .Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(line->FirstPosition(), 0);
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // the digits 6789 would become part of the \x11.
  EXPECT_EQ(ScreenText(at_end, Rect(2, 2, 8, 3)), "\x11""6789 ");
  EXPECT_EQ(ScreenText(at_start, Rect(2, 2, 8, 3)), " 0123\x10");
}

// Two Shift-Lefts select "ld" and Ctrl-Insert copies it. Home without Shift has to drop the
// selection as well as move, so that Shift-Insert adds "ld" at the front and replaces nothing.
TEST(InputLineEditing, ShiftSelectsAndTheClipboardCarriesText) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 6), "In");
  auto* line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 30));
  s.terminal.Type("hello world")
      .Key(kKeyShift | kKeyLeft)
      .Key(kKeyShift | kKeyLeft)
      .Key(kKeyCtrl | kKeyInsert)
      .Key(kKeyHome)
      .Key(kKeyShift | kKeyInsert)
      .Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(line->Text(), "ldhello world");
  EXPECT_EQ(s.program.Clipboard(), "ld");
}

TEST(ClusterRecords, CheckBoxesAreBitsAndRadioButtonsAnIndex) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 10), "Cl");
  auto* boxes = dialog->Insert(std::make_unique<CheckBoxes>(Rect(2, 2, 22, 5), std::vector<std::string>{"~A~lpha", "~B~eta", "~G~amma"}));
  auto* radios = dialog->Insert(std::make_unique<RadioButtons>(Rect(24, 2, 44, 5), std::vector<std::string>{"~O~ne", "~T~wo", "T~h~ree"}));
  // The dialog's record is its controls' records one after another in order of insertion, four
  // bytes each with the low byte first. 0x04 is bit 2, so Gamma starts checked; 0x02 is the index
  // of Three.
  const std::uint8_t initial[8] = {0x04, 0, 0, 0, 0x02, 0, 0, 0};
  ScreenBuffer seen;
  // Space toggles Alpha; Down, Space toggles Beta; Alt-G toggles Gamma off;
  // Tab to the radios, Down moves the choice.
  s.terminal.Key(' ', ' ')
      .Key(kKeyDown)
      .Key(' ', ' ')
      .Key(AltKey('g'))
      .Key(kKeyTab)
      .Key(kKeyDown)
      .Then([&] { seen = s.program.Screen(); })
      .Push(Event::Message(kEventCommand, kCmOk));
  std::uint8_t record[8];
  std::memcpy(record, initial, sizeof(record));
  // No button is needed to close the dialog, since the script pushes the kCmOk command itself. On
  // that result the controls' values are written back into the caller's bytes.
  EXPECT_EQ(s.program.ExecuteDialog(dialog, Record(record, 8)), kCmOk);
  // From 0x04, Alpha makes 0x05, Beta 0x07, and taking Gamma's bit away leaves 0x03.
  EXPECT_EQ(record[0], 0x03);
  EXPECT_EQ(record[4], 0x00);  // from Three (2) down wraps to One (0)
  EXPECT_EQ(boxes->Value(), 3u);
  EXPECT_EQ(radios->Value(), 0u);
  EXPECT_EQ(ScreenText(seen, Rect(2, 2, 22, 5)),
            " [X] Alpha          \n"
            " [X] Beta           \n"
            " [ ] Gamma          ");
  EXPECT_EQ(ScreenText(seen, Rect(24, 2, 44, 3)), " (\x07) One            ");
  EXPECT_EQ(seen.At(24, 2).attribute, 0x3F);   // current item of the focused cluster
  EXPECT_EQ(seen.At(29, 2).attribute, 0x3E);   // hot letter of... the current item is drawn selected
  EXPECT_EQ(seen.At(2, 4).attribute, 0x30);
  EXPECT_EQ(seen.At(7, 4).attribute, 0x3E);    // "G" of Gamma
}

// The cluster is two rows high, so "c" does not fit under "bb" and starts a second column. That
// column begins 8 cells after the first on both rows, with "a" padded to line up with "bb".
TEST(ClusterRecords, ItemsFillColumnsTopToBottom) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 50, 10), "Cl");
  dialog->Insert(std::make_unique<RadioButtons>(Rect(2, 2, 40, 4), std::vector<std::string>{"a", "bb", "c", "d"}));
  ScreenBuffer seen;
  s.terminal.Then([&] { seen = s.program.Screen(); }).Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(ScreenText(seen, Rect(2, 2, 22, 4)),
            " (\x07) a   ( ) c      \n"
            " ( ) bb  ( ) d      ");
}

TEST(LabelLinks, HotLetterFocusesTheLinkAndTheLabelLightsUp) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "L");
  auto* first = dialog->Insert(std::make_unique<InputLine>(Rect(10, 2, 30, 3), 20));
  auto* second = dialog->Insert(std::make_unique<InputLine>(Rect(10, 4, 30, 5), 20));
  dialog->Insert(std::make_unique<Label>(Rect(1, 4, 9, 5), "~S~econd", second));
  ScreenBuffer seen;
  // Filled in by the script, as the focus has to be read while the dialog runs. Either input line
  // could supply the owner; both sit in the same dialog.
  View* focused = nullptr;
  s.terminal.Key(AltKey('s'))
      .Then([&] {
        seen = s.program.Screen();
        focused = first->Owner()->Current();
      })
      .Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(focused, second);
  EXPECT_EQ(seen.At(3, 4).attribute, 0x7F);  // "e": the lit label
  EXPECT_EQ(seen.At(2, 4).attribute, 0x7E);  // its hot letter
}

// The leading \x03 asks for centring and counts for its own line only: it is stripped from the
// text, and the line after the newline is not centred. At width 10 "the quick" takes 9 cells, so
// "brown" has to move down.
TEST(StaticTexts, WordsWrapAndCentredLinesCentre) {
  const std::vector<WrappedLine> lines = WrapText("\x03Title\nthe quick brown fox jumps", 10);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "Title");
  EXPECT_TRUE(lines[0].centred);
  EXPECT_EQ(lines[1].text, "the quick");
  EXPECT_FALSE(lines[1].centred);
  EXPECT_EQ(lines[2].text, "brown fox");
  EXPECT_EQ(lines[3].text, "jumps");
  // A word longer than the width is cut.
  const std::vector<WrappedLine> cut = WrapText("abcdefghijkl", 5);
  // Twelve letters at width 5 give pieces of 5, 5 and 2.
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0].text, "abcde");
  EXPECT_EQ(cut[2].text, "kl");
}

TEST(StaticTexts, ParamTextTakesItsParametersFromPointerSizedSlots) {
  ParamText text(Rect(0, 0, 30, 1), "File %s, %d bytes", 2);
  ASSERT_EQ(text.DataSize(), 2 * sizeof(std::uintptr_t));
  const std::string name = "FILE.ZIP";
  // A %s slot holds the address of a std::string, not of its characters, while a %d slot holds the
  // number itself. Passing a char pointer here would be read as the wrong type.
  std::uintptr_t slots[2] = {reinterpret_cast<std::uintptr_t>(&name), static_cast<std::uintptr_t>(1234)};
  text.SetData(ConstRecord(reinterpret_cast<const std::uint8_t*>(slots), sizeof(slots)));
  EXPECT_EQ(text.GetText(), "File FILE.ZIP, 1234 bytes");
  text.SetParams({std::string("A"), std::int64_t{5}});
  EXPECT_EQ(text.GetText(), "File A, 5 bytes");
  // A format that does not fit its parameters shows as it stands.
  text.SetParams({std::int64_t{5}});
  EXPECT_EQ(text.GetText(), "File %s, %d bytes");
}

// Thirty items in a list five rows high, tied to a scroll bar beside it. The dialog is built by
// its member initialiser, so it exists before the constructor body inserts into it.
struct ListFixture {
  TestScreen s;
  std::unique_ptr<Dialog> dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 12), "List");
  ScrollBar* bar;
  ListBox* list;
  std::vector<std::string> items;

  ListFixture() {
    for (int i = 0; i < 30; ++i) items.push_back("item " + std::to_string(i));
    bar = dialog->Insert(std::make_unique<ScrollBar>(Rect(22, 2, 23, 7)));
    // The bar is inserted first because the list takes a pointer to it.
    list = dialog->Insert(std::make_unique<ListBox>(Rect(2, 2, 22, 7), 1, bar));
    // The list refers to the caller's vector, so the items are a member and not a local of the
    // constructor.
    list->NewList(&items);
    // The keys in the scripts go to the focused view, so the list is made current before the
    // dialog runs.
    dialog->SetCurrent(list, SelectMode::kNormal);
  }
};

TEST(ListBoxes, KeysMoveTheFocusAndTheScrollBarFollows) {
  ListFixture f;
  std::vector<std::pair<int, int>> focus_and_top;
  const auto note = [&] { focus_and_top.emplace_back(f.list->Focused(), f.list->TopItem()); };
  f.s.terminal.Key(kKeyDown).Then(note).Key(kKeyPageDown).Then(note).Key(kKeyCtrl | kKeyPageDown).Then(note)
      .Key(kKeyUp).Then(note).Key(kKeyCtrl | kKeyPageUp).Then(note).Key(kKeyUp).Then(note).Key(kKeyEscape);
  f.s.program.ExecuteDialog(f.dialog);
  // Each pair is the focused item and the top one. Page Down moves by the five visible rows, 1 to
  // 6, and the top moves just far enough to show it, 6 - 4 = 2. Up from 29 to 28 leaves the top at
  // 25, as 28 is already in view, and Up at 0 stays there.
  EXPECT_EQ(focus_and_top, (std::vector<std::pair<int, int>>{{1, 0}, {6, 2}, {29, 25}, {28, 25}, {0, 0}, {0, 0}}));
  EXPECT_EQ(f.bar->Value(), 0);
  // The bar counts item indexes, so its maximum is 30 - 1.
  EXPECT_EQ(f.bar->Max(), 29);
}

TEST(ListBoxes, DrawsTheFocusedItemAndTheScrollBarIndicator) {
  ListFixture f;
  ScreenBuffer seen;
  f.s.terminal.Key(kKeyCtrl | kKeyPageDown).Then([&] { seen = f.s.program.Screen(); }).Key(kKeyEscape);
  f.s.program.ExecuteDialog(f.dialog);
  // The last column is the bar: an arrow at each end and three cells of track between. Item 29 is
  // the bar's maximum, which puts the indicator in the lowest track cell.
  EXPECT_EQ(ScreenText(seen, Rect(2, 2, 23, 7)),
            " item 25            \x1E\n"
            " item 26            \xB1\n"
            " item 27            \xB1\n"
            " item 28            \xFE\n"
            " item 29            \x1F");
  EXPECT_EQ(seen.At(2, 6).attribute, 0x2F);
  EXPECT_EQ(seen.At(2, 5).attribute, 0x30);
  EXPECT_EQ(seen.At(22, 2).attribute, 0x13);  // the bar's arrow
  EXPECT_EQ(seen.cursor_shape, CursorShape::kHidden);
}

TEST(ListBoxes, ClickingTheScrollBarMovesTheFocusAndWheelScrolls) {
  ListFixture f;
  // Starts at a value that is no index, so the check fails if the script step never runs.
  int after_click = -1;
  f.s.terminal.Click(22, 6).Then([&] { after_click = f.list->Focused(); }).Wheel(5, 3, 1).Key(kKeyEscape);
  f.s.program.ExecuteDialog(f.dialog);
  EXPECT_EQ(after_click, 1);
  // The click on the bottom arrow moves from 0 to 1, and one wheel step moves three items further.
  EXPECT_EQ(f.list->Focused(), 4);
}

TEST(ListBoxes, TheRecordIsAReferenceToTheListAndTheFocusedIndex) {
  ListFixture f;
  std::vector<std::string> other = {"x", "y", "z"};
  // The vector starts as zeros, so setting just the low byte of the four-byte index further down
  // gives exactly 2.
  std::vector<std::uint8_t> record(f.list->DataSize());
  ASSERT_EQ(record.size(), sizeof(void*) + 4);
  std::vector<std::string>* pointer = &other;
  // Copied as bytes, since the record is a byte buffer and not an object of pointer type.
  std::memcpy(record.data(), &pointer, sizeof(pointer));
  record[sizeof(void*)] = 2;
  f.list->SetData(record);
  EXPECT_EQ(f.list->List(), &other);
  EXPECT_EQ(f.list->Focused(), 2);
  EXPECT_EQ(f.list->Range(), 3);
  const std::vector<std::uint8_t> back = RecordOf(*f.list);
  // The list must write the same pointer and all four index bytes back for the two records to
  // match.
  EXPECT_EQ(back, record);
}

TEST(ListBoxes, AnEmptyListShowsTheEmptyText) {
  ListFixture f;
  // A null list is allowed and stands for no items, replacing the thirty from the fixture.
  f.list->NewList(nullptr);
  ScreenBuffer seen;
  f.s.terminal.Then([&] { seen = f.s.program.Screen(); }).Key(kKeyEscape);
  f.s.program.ExecuteDialog(f.dialog);
  EXPECT_EQ(ScreenText(seen, Rect(2, 2, 12, 3)), " <empty>  ");
}

// The history view writes to list 7, the number the test then asks the program for. Enter presses
// the default button, which ends the dialog with its text recorded. On the second run typing
// replaces "first", because the text is selected on entry.
TEST(HistoryLists, EntriesAreRecordedAndOfferedNewestFirst) {
  TestScreen s;
  auto dialog = std::make_unique<Dialog>(Rect(0, 0, 40, 8), "H");
  auto* line = dialog->Insert(std::make_unique<InputLine>(Rect(2, 2, 20, 3), 20));
  dialog->Insert(std::make_unique<HistoryView>(Rect(20, 2, 23, 3), line, 7));
  dialog->Insert(std::make_unique<Button>(Rect(2, 4, 12, 6), "O~K~", kCmOk, kButtonIsDefault));
  s.terminal.Type("first").Key(kKeyEnter);
  s.program.ExecuteDialog(dialog);
  s.terminal.Type("second").Key(kKeyEnter);
  s.program.ExecuteDialog(dialog);
  EXPECT_EQ(s.program.History().Entries(7), (std::deque<std::string>{"second", "first"}));
  // Down opens the list; Down, Enter takes the older entry.
  s.terminal.Key(kKeyDown).Key(kKeyDown).Key(kKeyEnter).Key(kKeyEscape);
  s.program.ExecuteDialog(dialog);
  // The list opens on "second", so one more Down reaches "first". Enter closes only the list;
  // Escape then ends the dialog, and the line keeps the chosen text.
  EXPECT_EQ(line->Text(), "first");
}

TEST(ProgressBars, FillInHalfCellsRoundedToTheNearest) {
  struct Row {
    std::int64_t total, position;
    int halves;
    const char* cells;
  };
  // Ten cells make 20 halves. 77 of 100 is 15.4, so 15: seven full cells and a half one. 1 of 3 is
  // 6.67, so 7. A position past the total stops at 20, and a total of zero draws an empty bar.
  const Row rows[] = {
      {0, 5, 0, "          "},
      {100, 0, 0, "          "},
      {100, 5, 1, "\xDD         "},
      {100, 50, 10, "\xDB\xDB\xDB\xDB\xDB     "},
      {100, 77, 15, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDD  "},
      {100, 100, 20, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB"},
      {100, 250, 20, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB"},
      {3, 1, 7, "\xDB\xDB\xDB\xDD      "},
  };
  for (const Row& row : rows) {
    // The rows share the same checks, so this names the failing one.
    SCOPED_TRACE(std::to_string(row.position) + "/" + std::to_string(row.total));
    ProgressBar bar(Rect(0, 0, 10, 1), row.total);
    bar.SetPosition(row.position);
    EXPECT_EQ(bar.FilledHalves(), row.halves);
    ScreenBuffer buffer(10, 1);
    // The canvas covers the whole buffer from its origin, so the bar can be drawn without a
    // program or a dialog.
    Canvas canvas(buffer, {0, 0}, Rect(0, 0, 10, 1));
    bar.Draw(canvas);
    EXPECT_EQ(buffer.RowText(0), row.cells);
  }
}

}  // namespace
}  // namespace arbolet::tui
