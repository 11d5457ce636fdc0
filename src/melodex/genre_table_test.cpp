/*
 * Spot-checks genre names by tag byte, including the table's first and last entries, then the
 * bytes behind it.
 */
#include "melodex/genre_table.h"

#include <gtest/gtest.h>

namespace arbolet::melodex {
namespace {

TEST(GenreName, NamesFollowTheTagIndex) {
  struct Row {
    unsigned char index;
    std::string_view name;
  };
  const Row rows[] = {{0, "Blues"},  {17, "Rock"},     {34, "Shit"},   {79, "Hard Rock"},
                      {80, "Folk"},  {126, "Goa"},     {131, "Indie"}, {133, "Negerpunk"},
                      {146, "JPop"}, {147, "Synthpop"}};
  // An empty optional never equals a name, so a missing entry fails here too.
  for (const Row& row : rows) EXPECT_EQ(GenreName(row.index), row.name) << int(row.index);
}

TEST(GenreName, BytesPastTheTableAreUnknown) {
  // 147 is the last index with a name, so 148 is the first without.
  EXPECT_FALSE(GenreName(148));
  EXPECT_FALSE(GenreName(255));
}

}  // namespace
}  // namespace arbolet::melodex
