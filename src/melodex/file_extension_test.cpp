/*
 * Checks the two steps that choose a describer: cutting the extension from a name, and looking
 * that extension up. The dot belongs to the extension in both.
 */
#include "melodex/file_extension.h"

#include <gtest/gtest.h>

#include "melodex/music_describer.h"

namespace arbolet::melodex {
namespace {

TEST(Extension, RunsFromTheLastDotUnlessASeparatorFollows) {
  struct Row {
    std::string_view name;
    std::string_view extension;
  };
  // A lone trailing dot yields ".", not "", while a separator behind the last dot means that the
  // dot belongs to a directory.
  const Row rows[] = {
      {"song.mp3", ".mp3"},
      {"a.b.MOD", ".MOD"},
      {".xm", ".xm"},
      {"song.", "."},
      {"song", ""},
      {"a.b\\c", ""},
      {"a.b/c", ""},
      {"c.d:song", ""},
      {"dir.d/song.mp3", ".mp3"},
      {"dir.d\\song", ""},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Extension(row.name), row.extension) << row.name;
}

TEST(DescriberFor, KnowsTheThreeFormatsInAnyCase) {
  EXPECT_EQ(DescriberFor(".mp3"), &DescribeMp3);
  EXPECT_EQ(DescriberFor(".Mp3"), &DescribeMp3);
  EXPECT_EQ(DescriberFor(".XM"), &DescribeXm);
  EXPECT_EQ(DescriberFor(".mod"), &DescribeMod);
  // The match is exact apart from case: a missing dot, a trailing blank or an extra letter finds
  // nothing.
  for (const std::string_view other : {"", ".", ".mp", ".mp3 ", ".mp2", ".xmm", "MOD"})
    EXPECT_EQ(DescriberFor(other), nullptr) << other;
}

}  // namespace
}  // namespace arbolet::melodex
