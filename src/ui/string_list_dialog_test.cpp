// The editor of a list of strings on the built "SETUP_DIZ" dialog.
#include "ui/string_list_dialog.h"

#include <gtest/gtest.h>

#include "shell/test_support.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/memory_terminal.h"
#include "ui/list_commands.h"
#include "ui/pick_list.h"

namespace arbolet::ui {
namespace {

// Each test queues its whole script first; EditStringList then runs the dialog through it, and the
// Escape at the end closes the dialog so that the call returns. Variables captured by the queued
// actions are therefore filled only during that call. `terminal` is declared before `program`,
// which is built on it.
class StringLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
  tui::MemoryTerminal terminal{80, 25};
  tui::Program program{terminal};

  void Command(tui::Command command) { terminal.Push(tui::Event::Message(tui::kEventCommand, command)); }
};

// The first action runs before any key, so it sees the string that Attach focused; the second sees
// the one reached with Down.
TEST_F(StringLists, FocusingAStringCopiesItIntoTheInputLine) {
  std::vector<std::string> strings = {"FILE_ID.DIZ", "DESC.SDI"};
  std::string shown_first, shown_second, title;
  terminal.Then([&] {
            auto* dialog = dynamic_cast<StringListDialog*>(program.TopView());
            shown_first = dialog->Input()->Text();
            title = dialog->Title();
          })
      .Key(tui::kKeyDown)
      .Then([&] { shown_second = dynamic_cast<StringListDialog*>(program.TopView())->Input()->Text(); })
      .Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "DIZ files");
  EXPECT_EQ(shown_first, "FILE_ID.DIZ");
  EXPECT_EQ(shown_second, "DESC.SDI");
  EXPECT_EQ(title, "DIZ files");
}

TEST_F(StringLists, AppendReplaceInsertAndDeleteEditTheListInPlace) {
  std::vector<std::string> strings = {"one", "two"};
  // Tab to the input line, type, Append; Replace the focused (new last)
  // string; Insert before it; Delete the empty one again.
  terminal.Key(tui::kKeyTab).Type("three");
  Command(kCmAppendItem);
  // Append focused the new string and so copied "three" back into the input line, which has to be
  // emptied before typing again.
  terminal.Key(tui::kKeyCtrl | 'Y').Type("THREE");
  Command(kCmReplaceItem);
  Command(kCmInsertItem);
  std::vector<std::string> after_insert;
  // The dialog edits `strings` itself, so the state between Insert and Delete can only be caught
  // by a copy taken during the run. At that point the empty string stands at index 2, before
  // "THREE".
  terminal.Then([&] { after_insert = strings; });
  Command(kCmDeleteItem);
  terminal.Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "T");
  EXPECT_EQ(after_insert, (std::vector<std::string>{"one", "two", "", "THREE"}));
  EXPECT_EQ(strings, (std::vector<std::string>{"one", "two", "THREE"}));
}

// On the empty list Replace adds the first empty string and Append the second.
TEST_F(StringLists, AppendWithAnEmptyInputAddsAnEmptyStringAndReplaceOnAnEmptyListAppends) {
  std::vector<std::string> empty;
  terminal.Key(tui::kKeyTab);
  Command(kCmReplaceItem);
  Command(kCmAppendItem);
  terminal.Key(tui::kKeyEscape);
  EditStringList(program, 1022, empty, "T");
  EXPECT_EQ(empty, (std::vector<std::string>{"", ""}));

  std::vector<std::string> strings = {"x"};
  // The input line starts out holding "x", copied from the focused string; without emptying it,
  // Append would add a second "x".
  terminal.Key(tui::kKeyTab).Key(tui::kKeyCtrl | 'Y');
  Command(kCmAppendItem);
  terminal.Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "T");
  EXPECT_EQ(strings, (std::vector<std::string>{"x", ""}));
}

// Down focuses "b", Delete leaves a, c with the focus on "c", and Insert puts the empty string
// before it. Escape then cancels the dialog, yet the list keeps both changes.
TEST_F(StringLists, InsAndDelInTheListWorkAndCancelKeepsTheChanges) {
  std::vector<std::string> strings = {"a", "b", "c"};
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDelete).Key(tui::kKeyInsert).Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "T");
  EXPECT_EQ(strings, (std::vector<std::string>{"a", "", "c"}));
}

// 255 is exactly the input line's limit. With a smaller one, focusing the string would cut it and
// Replace would store the cut text over the whole one.
TEST_F(StringLists, AStringOf255CharactersIsShownWholeAndReplacedWhole) {
  const std::string long_one(255, 'x');
  std::vector<std::string> strings = {"a", long_one};
  std::string shown;
  terminal.Key(tui::kKeyDown).Then(
      [&] { shown = dynamic_cast<StringListDialog*>(program.TopView())->Input()->Text(); });
  Command(kCmReplaceItem);
  terminal.Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "T");
  EXPECT_EQ(shown, long_one);
  EXPECT_EQ(strings, (std::vector<std::string>{"a", long_one}));
}

// Down and the first Delete take away "b" at index 1, and the focus must fall back to 0. The
// second Delete empties the list, and the third must leave the empty list as it is. Starting
// `focused` at -1 shows that the action really ran.
TEST_F(StringLists, DeletingTheLastStringKeepsTheFocusInsideTheList) {
  std::vector<std::string> strings = {"a", "b"};
  int focused = -1;
  terminal.Key(tui::kKeyDown).Key(tui::kKeyDelete)
      .Then([&] { focused = dynamic_cast<StringListDialog*>(program.TopView())->List()->Focused(); })
      .Key(tui::kKeyDelete)
      .Key(tui::kKeyDelete)
      .Key(tui::kKeyEscape);
  EditStringList(program, 1022, strings, "T");
  EXPECT_EQ(focused, 0);
  EXPECT_TRUE(strings.empty());
}

}  // namespace
}  // namespace arbolet::ui
