/*
 * Checks Format, PlaceholderKinds and the _oem literal against exact results, and checks that a
 * format which does not fit its arguments raises FormatError.
 */
#include "text/format.h"

#include <gtest/gtest.h>

#include "text/cp866_literal.h"

namespace arbolet {
namespace {

TEST(Format, ReplacesPlaceholdersInOrder) {
  EXPECT_EQ(Format("%s (%d) %s", {"a.cfg", 12, "x"}), "a.cfg (12) x");
  EXPECT_EQ(Format("%4d|%-4d|%04d|%5s|%-3s|", {7, 7, -7, "ab", "c"}), "   7|7   |-007|   ab|c  |");
  EXPECT_EQ(Format("100%% done", {}), "100% done");
  // The lowest int64 is written as a subtraction because its digits without the sign do not fit a
  // signed 64-bit literal.
  EXPECT_EQ(Format("%d", {-9223372036854775807LL - 1}), "-9223372036854775808");
}

TEST(Format, MismatchedArgumentsAreAnErrorNotACrash) {
  EXPECT_THROW(Format("%s %s", {"one"}), FormatError);
  EXPECT_THROW(Format("%d", {"text"}), FormatError);
  EXPECT_THROW(Format("%s", {5}), FormatError);
  EXPECT_THROW(Format("none", {5}), FormatError);
  EXPECT_THROW(Format("%x", {5}), FormatError);
  EXPECT_THROW(Format("trailing %", {}), FormatError);
}

TEST(PlaceholderKinds, ListsKindsAndSkipsPerCent) {
  // The "%%" adds no letter, and the width in "%5d" leaves no trace in the kinds.
  EXPECT_EQ(PlaceholderKinds("%s: %d%% of %5d"), "sdd");
  EXPECT_EQ(PlaceholderKinds("plain"), "");
  EXPECT_THROW(PlaceholderKinds("%u"), FormatError);
}

TEST(Cp866Literal, TurnsUtf8IntoCp866Bytes) {
  // The two "p" of this text are Latin letters.
  EXPECT_EQ("Коpявый адpес"_oem, "\x8A\xAEp\xEF\xA2\xEB\xA9 \xA0\xA4p\xA5\xE1");
  EXPECT_EQ("ЁёЎў░█▌■№"_oem, "\xF0\xF1\xF6\xF7\xB0\xDB\xDD\xFE\xFC");
  EXPECT_EQ("plain"_oem, "plain");
  EXPECT_EQ(""_oem.size(), 0u);
}

}  // namespace
}  // namespace arbolet
