/*
 * Checks message boxes in two ways: by running them on scripted keys and comparing the returned
 * command and the painted cells, and by building one without running it to measure its size. The
 * keys are queued before the call, since MessageBox returns when the box has ended.
 */
#include "tui/message_box.h"

#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/tui_test_support.h"

namespace arbolet::tui {
namespace {

using testing::ScreenText;
using testing::TestScreen;

TEST(MessageBoxes, TheKindIsTheTitleAndTheFirstButtonIsTheDefault) {
  TestScreen s;
  ScreenBuffer seen;
  // The screen is copied while the box is still up, before Enter ends it.
  s.terminal.Then([&] { seen = s.program.Screen(); }).Key(kKeyEnter);
  EXPECT_EQ(MessageBox(s.program, "Save the changes?", MessageBoxKind::kConfirmation,
                       kMessageYes | kMessageNo | kMessageCancel),
            kCmYes);
  // 40 columns by 9 rows, centred on 80x25.
  EXPECT_EQ(ScreenText(seen, Rect(20, 8, 60, 9)),
            "\xC9\xCD[\xFE]" + std::string(10, '\xCD') + " Confirm " + std::string(15, '\xCD') + "\xBB");
  // The text starts 3 columns and 2 rows inside the box at (20, 8).
  EXPECT_EQ(seen.Text(23, 10, 17), "Save the changes?");
  // Three buttons take 34 of the 40 columns, so the first starts at 20 + 3 = 23, on row 8 + 6 =
  // 14.
  EXPECT_EQ(seen.Text(24, 14, 8), "  Yes   ");
  EXPECT_EQ(seen.At(26, 14).attribute, 0x2E);  // the hot letter
  EXPECT_EQ(seen.At(27, 14).attribute, 0x2F);  // focused default
}

TEST(MessageBoxes, EveryButtonEndsWithItsCommandAndEscCancels) {
  struct Row {
    unsigned buttons;
    KeyCode key;
    char ch;
    Command expected;
  };
  const Row rows[] = {
      {kMessageOk, kKeyEnter, 0, kCmOk},
      {kMessageYes | kMessageNo, 'n', 'n', kCmNo},
      {kMessageYes | kMessageNo, kKeyTab, 0, kCmNo},  // Tab, then Enter below
      {kMessageYes | kMessageNo | kMessageCancel, kKeyEscape, 0, kCmCancel},
      {kMessageOk, kKeyEscape, 0, kCmCancel},
  };
  for (const Row& row : rows) {
    // A new screen for each row keeps leftover events out of the next run.
    TestScreen s;
    s.terminal.Key(row.key, row.ch);
    if (row.key == kKeyTab) s.terminal.Key(kKeyEnter);
    EXPECT_EQ(MessageBox(s.program, "Text", MessageBoxKind::kWarning, row.buttons), row.expected);
  }
}

TEST(MessageBoxes, ALongTextMakesTheBoxWiderAndTaller) {
  TestScreen s(80, 25);
  const std::string text(300, 'w');
  // The 301 characters ask for 75 + 6 = 81 columns, which the 80-column screen cuts to 72.
  const auto dialog = MakeMessageBox(s.program.Texts(), std::string(150, 'a') + " " + std::string(150, 'b'),
                                     MessageBoxKind::kError, kMessageOk, {80, 25});
  EXPECT_GT(dialog->Size().x, 40);
  EXPECT_LE(dialog->Size().x, 76);
  EXPECT_GT(dialog->Size().y, 9);
  EXPECT_LE(dialog->Size().y, 23);
  EXPECT_EQ(dialog->Title(), "Error");
}

}  // namespace
}  // namespace arbolet::tui
