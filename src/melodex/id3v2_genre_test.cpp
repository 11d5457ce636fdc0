/*
 * Feeds Id3v2Genre each notation it knows, along with numbers at and past the table's end and
 * malformed parentheses.
 */
#include "melodex/id3v2_genre.h"

#include <gtest/gtest.h>

namespace arbolet::melodex {
namespace {

TEST(Id3v2Genre, NumbersNameTheTableAndTextNamesItself) {
  struct Row {
    std::string text;
    std::optional<std::string> genre;
  };
  // The twenty-digit rows would overflow if they were summed up. "( 17 )" is no number because of
  // its blanks, and with no text behind the parenthesis nothing is left to name.
  const Row rows[] = {
      {"(17)", "Rock"},
      {"17", "Rock"},
      {"(17)Rock", "Rock"},
      {"(0)", "Blues"},
      {"(147)", "Synthpop"},
      {"147", "Synthpop"},
      {"(148)", std::nullopt},
      {"148", std::nullopt},
      {"(255)", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"(99999999999999999999)", std::nullopt},
      {"(148)Chiptune", "Chiptune"},
      {"(RX)", "Remix"},
      {"(CR)", "Cover"},
      {"((Not) a number", "(Not) a number"},
      {"Trip-Hop", "Trip-Hop"},
      {"(Broken", "(Broken"},
      {"()", std::nullopt},
      {"(abc)", std::nullopt},
      {"( 17 )", std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(Id3v2Genre(row.text), row.genre) << row.text;
}

}  // namespace
}  // namespace arbolet::melodex
