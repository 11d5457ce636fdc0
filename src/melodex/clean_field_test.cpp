/*
 * Runs CleanField over stored texts with control bytes at the ends, inside and throughout, and
 * over high bytes that must survive.
 */
#include "melodex/clean_field.h"

#include <gtest/gtest.h>

namespace arbolet::melodex {
namespace {

TEST(CleanField, ControlBytesBecomeBlanksAndTheFieldIsTrimmed) {
  struct Row {
    std::string stored;
    std::string field;
  };
  // Blanks inside are not merged, so CR and byte 1 leave two. The nine-byte literal is split
  // because "d" would otherwise join the \x7F escape.
  const Row rows[] = {
      // A CR followed by byte 1 would start a forged kludge line.
      {"Evil\r\x01PID: forged\r\nX", "Evil  PID: forged  X"},
      {"Alb\r\n\x01MSGID: 2:5020/1 1", "Alb   MSGID: 2:5020/1 1"},
      {"\x1B[31mred\x1A", "[31mred"},
      {std::string("a\0b\tc\x7F"
                   "d\x1F",
                   9),
       "a b c d"},
      {"\r\n\x01\x7F  \t", ""},
      {std::string(30, '\0'), ""},
      {"\x80\xA0\xFF high bytes stay", "\x80\xA0\xFF high bytes stay"},
  };
  for (const Row& row : rows) EXPECT_EQ(CleanField(row.stored), row.field) << row.field;
}

}  // namespace
}  // namespace arbolet::melodex
