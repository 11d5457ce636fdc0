/*
 * Runs ModuleName over one table of stored bytes and expected names, from the cuts at a NUL and at
 * 20 bytes to the cleaning of what is left.
 */
#include "melodex/module_name.h"

#include <gtest/gtest.h>

namespace arbolet::melodex {
namespace {

TEST(ModuleName, StopsAtNulAndTwentyBytesAndTrimsControlsAndBlanks) {
  struct Row {
    std::string stored;
    std::string name;
  };
  // Rows with NULs pass a length, since a plain literal would end at its first NUL. Inside a name
  // each control byte becomes one blank: CR and byte 1 after "Evil" give two.
  const Row rows[] = {
      {std::string("Space Debris\0junk\0\0\0", 20), "Space Debris"},
      {"  twenty bytes name!", "twenty bytes name!"},
      {"exactly twenty bytes", "exactly twenty bytes"},
      {"twenty-one bytes long", "twenty-one bytes lon"},
      {std::string("\x01\t tune \x1F\0 after", 17), "tune"},
      {std::string(20, '\0'), ""},
      {std::string("\0name", 5), ""},
      {"\xA8\xE0\xAE\xAD\xA8\xEF", "\xA8\xE0\xAE\xAD\xA8\xEF"},
      // Control bytes inside the name would reach files.bbs.
      {"Evil\r\x01PID: x\r\nY", "Evil  PID: x  Y"},
      {"\x1B[2Jclear\x1A\x7F"
       "end",
       "[2Jclear  end"},
      {"\r\n\x01\x1A\x1B", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(ModuleName(row.stored), row.name) << row.stored;
}

}  // namespace
}  // namespace arbolet::melodex
