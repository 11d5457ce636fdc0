/*
 * Checks key names in both directions, the folding of letters to capitals, and the refusal of
 * names that match nothing.
 */
#include "tui/keys.h"

#include <gtest/gtest.h>

#include "text/cp866_literal.h"

namespace arbolet::tui {
namespace {

TEST(KeyNames, NamesAsMenusShowThemAndReadBack) {
  struct Row {
    KeyCode code;
    const char* name;
  };
  const Row rows[] = {
      {kKeyF10, "F10"},
      {kKeyAlt | 'X', "Alt-X"},
      {kKeyAlt | kKeyF3, "Alt-F3"},
      {kKeyShift | kKeyF6, "Shift-F6"},
      {kKeyCtrl | kKeyF5, "Ctrl-F5"},
      {kKeyInsert, "Ins"},
      {kKeyGrayMinus, "Gray-"},
      {kKeyShift | kKeyUp, "Shift-Up"},
      {kKeyEnter, "Enter"},
  };
  // Each row is checked both ways, so a table entry that reads back differently fails under its
  // own name.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KeyName(row.code), row.name);
    EXPECT_EQ(ParseKeyName(row.name), row.code);
  }
}

TEST(KeyNames, LettersWithAltOrCtrlAreTheirCapitalsAndCyrillicWorks) {
  EXPECT_EQ(ParseKeyName("alt-x"), kKeyAlt | 'X');
  EXPECT_EQ(AltKey('x'), AltKey('X'));
  // The letter's byte is above 0x7F, so this covers both the case table and the unsigned widening.
  EXPECT_EQ(AltKey("д"_oem[0]), kKeyAlt | static_cast<unsigned char>("Д"_oem[0]));
  EXPECT_EQ(CtrlKey('y'), kKeyCtrl | 'Y');
  EXPECT_EQ(ParseKeyName("q"), KeyCode{'q'});
}

TEST(KeyNames, UnknownNamesAreRefused) {
  // All four fail because what is left is neither a named key nor a single character.
  EXPECT_FALSE(ParseKeyName(""));
  EXPECT_FALSE(ParseKeyName("F13"));
  EXPECT_FALSE(ParseKeyName("Hyper-X"));
  EXPECT_FALSE(ParseKeyName("Alt-"));
}

}  // namespace
}  // namespace arbolet::tui
