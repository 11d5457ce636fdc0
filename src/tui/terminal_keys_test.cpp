// What the ncursesw terminal turns into cells and keys, without a terminal:
// the glyphs of CP866 and the key sequences the terminal library leaves
// undecoded.
#include <gtest/gtest.h>

#include "text/cp866_literal.h"
#include "tui/escape_keys.h"
#include "tui/glyphs.h"

namespace arbolet::tui {
namespace {

// The rows sample places where a simple offset would fail: lowercase Cyrillic is split, with "п"
// at 0xAF and "р" at 0xE0, because box drawing lies between, and "ё" stands apart at 0xF1. Codes
// below 0x20 have pictures too, such as the arrowheads a scroll bar draws, while 0 shows as a
// blank.
TEST(Glyphs, Cp866CellsShowTheirUnicodeCharacters) {
  struct Row {
    unsigned char cp866;
    char32_t unicode;
  };
  const Row rows[] = {
      {'A', U'A'},       {0x80, U'А'},      {0xAF, U'п'},      {0xE0, U'р'},      {0xF1, U'ё'},
      {0xB0, U'░'},      {0xB3, U'│'},      {0xC9, U'╔'},      {0xCD, U'═'},      {0xDB, U'█'},
      {0xDD, U'▌'},      {0xFE, U'■'},      {0x10, U'►'},      {0x11, U'◄'},      {0x18, U'↑'},
      {0x1E, U'▲'},      {0x1F, U'▼'},      {0x07, U'•'},      {0x0F, U'☼'},      {0x00, U' '},
  };
  // The cast to int makes a failure print the code as a number, not as a raw character.
  for (const Row& row : rows) EXPECT_EQ(GlyphOf(row.cp866), row.unicode) << int(row.cp866);
}

TEST(Glyphs, EveryByteHasAnAsciiStandInAndTypedLettersComeBack) {
  // Counts in an int, since an unsigned char would wrap from 255 to 0 and the loop would not end.
  for (int c = 0; c < 256; ++c) {
    const char standin = AsciiStandIn(static_cast<unsigned char>(c));
    EXPECT_GE(static_cast<unsigned char>(standin), 32) << c;
    EXPECT_LT(static_cast<unsigned char>(standin), 127) << c;
  }
  EXPECT_EQ(AsciiStandIn(0xC9), '+');
  EXPECT_EQ(AsciiStandIn(0xCD), '-');
  EXPECT_EQ(AsciiStandIn(0xBA), '|');
  // Coming back to the same byte also proves that no two codes from 0x80 up share a glyph. Lower
  // codes are left out: 0 already looks like a space.
  for (int c = 0x80; c < 256; ++c)
    EXPECT_EQ(TypedCp866(GlyphOf(static_cast<unsigned char>(c))), static_cast<unsigned char>(c)) << c;
  EXPECT_EQ(TypedCp866(U'z'), 'z');
  EXPECT_FALSE(TypedCp866(U'€'));
  EXPECT_FALSE(TypedCp866(U'\x01'));
}

// The sequences are given without their leading escape character. In xterm's scheme the modifier
// number is 1 plus 1 for Shift, 2 for Alt and 4 for Ctrl, so "[1;5C" is Ctrl with Right. Some keys
// have two spellings, as Alt-F3 does here.
TEST(EscapeKeys, XtermSequencesWithModifiers) {
  struct Row {
    const char* sequence;
    KeyCode key;
  };
  const Row rows[] = {
      {"[A", kKeyUp},
      {"[1;2A", kKeyShift | kKeyUp},
      {"[1;2B", kKeyShift | kKeyDown},
      {"[1;5C", kKeyCtrl | kKeyRight},
      {"[1;3D", kKeyAlt | kKeyLeft},
      {"[3~", kKeyDelete},
      {"[2;2~", kKeyShift | kKeyInsert},
      {"[5;5~", kKeyCtrl | kKeyPageUp},
      {"[13;3~", kKeyAlt | kKeyF3},
      {"[1;3R", kKeyAlt | kKeyF3},
      {"[15;5~", kKeyCtrl | kKeyF5},
      {"[17;2~", kKeyShift | kKeyF6},
      {"[21~", kKeyF10},
      {"OP", kKeyF1},
      {"Om", kKeyGrayMinus},
      {"Ok", kKeyGrayPlus},
      {"OM", kKeyEnter},
      {"[Z", kKeyShift | kKeyTab},
      {"[H", kKeyHome},
      {"[4~", kKeyEnd},
  };
  for (const Row& row : rows) EXPECT_EQ(DecodeEscapeSequence(row.sequence), row.key) << row.sequence;
  EXPECT_FALSE(DecodeEscapeSequence("[99~"));
  EXPECT_FALSE(DecodeEscapeSequence("[1;5"));
  EXPECT_FALSE(DecodeEscapeSequence("x"));
  // "[1;5" is refused by the decoder above yet counts as incomplete, which lets a reader tell a
  // sequence still arriving from an unknown one.
  EXPECT_TRUE(EscapeSequenceIncomplete("[1;5"));
  EXPECT_TRUE(EscapeSequenceIncomplete("O"));
  EXPECT_FALSE(EscapeSequenceIncomplete("[1;5A"));
}

// The digit that ends a name is the same modifier number as in the sequences, so "kUP5" is
// Ctrl-Up; "kUP" without a digit gives no key.
TEST(EscapeKeys, ExtendedKeyNamesOfTheTerminalLibrary) {
  EXPECT_EQ(KeyFromExtendedName("kUP5"), kKeyCtrl | kKeyUp);
  EXPECT_EQ(KeyFromExtendedName("kDN2"), kKeyShift | kKeyDown);
  EXPECT_EQ(KeyFromExtendedName("kLFT3"), kKeyAlt | kKeyLeft);
  EXPECT_EQ(KeyFromExtendedName("kNXT5"), kKeyCtrl | kKeyPageDown);
  EXPECT_EQ(KeyFromExtendedName("kDC5"), kKeyCtrl | kKeyDelete);
  EXPECT_EQ(KeyFromExtendedName("kpSUB"), kKeyGrayMinus);
  EXPECT_EQ(KeyFromExtendedName("kpADD"), kKeyGrayPlus);
  EXPECT_FALSE(KeyFromExtendedName("kUP"));
  EXPECT_FALSE(KeyFromExtendedName("KEY_F(1)"));
}

}  // namespace
}  // namespace arbolet::tui
