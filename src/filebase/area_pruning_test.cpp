/*
 * Checks that pruning keeps the right areas in order and that the returned statistics are those
 * from before the removal. Each test builds a small base with the helpers, prunes it and compares
 * what is left.
 */
#include "filebase/area_pruning.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace arbolet {
namespace {

// The default time is not zero, so the entry counts as present; a time of 0 makes it missing.
std::unique_ptr<FileEntry> Entry(const std::string& name, std::uint64_t size, std::uint32_t time = 0x5A210000) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = name;
  entry->Size = size;
  entry->Time = time;
  return entry;
}

// Leaving FileName empty is what makes the entry a comment.
std::unique_ptr<FileEntry> Comment() {
  auto entry = std::make_unique<FileEntry>();
  entry->Lines = {" a comment"};
  return entry;
}

FileArea& AddArea(AreaBase& base, const std::string& name, const std::string& group, bool is_virtual = false) {
  auto area = std::make_unique<FileArea>(name);
  area->Group = group;
  area->Virtual = is_virtual;
  // The base owns the area. The reference is good only until pruning removes that area.
  return base.AddArea(std::move(area));
}

std::vector<std::string> AreaNames(const AreaBase& base) {
  std::vector<std::string> names;
  for (const auto& area : base.Areas()) names.push_back(area->Name);
  return names;
}

TEST(RemoveVirtualAndEmptyAreas, KeepsTheAreasWithFilesInTheirOrder) {
  AreaBase base;
  AddArea(base, "Empty", "SOFT");
  FileArea& games = AddArea(base, "Games", "GAMES");
  games.Entries.Append(Entry("DOOM.ZIP", 100));
  games.Entries.Append(Entry("GONE.ZIP", 999, 0));  // missing: counts, adds no bytes
  FileArea& comments = AddArea(base, "Comments only", "SOFT");
  comments.Entries.Append(Comment());
  FileArea& best = AddArea(base, "The Best Files", "SOFT", true);
  best.Entries.Append(Entry("DOOM.ZIP", 100));
  FileArea& soft = AddArea(base, "Soft", "SOFT");
  soft.Entries.Append(Comment());
  soft.Entries.Append(Entry("ARJ.EXE", 50));

  const BaseStatistics statistics = RemoveVirtualAndEmptyAreas(base);

  EXPECT_EQ(AreaNames(base), (std::vector<std::string>{"Games", "Soft"}));
  // Only games and soft may still be used here, since the areas behind comments and best have been
  // destroyed.
  EXPECT_EQ(games.FileCount, 2u);
  EXPECT_EQ(games.ByteTotal, 100u);
  EXPECT_EQ(soft.FileCount, 1u);
  EXPECT_EQ(soft.ByteTotal, 50u);
  // Games gives 2 files and Soft 1; the virtual area is left out.
  EXPECT_EQ(statistics.Files, 3u);
  EXPECT_EQ(statistics.Bytes, 150u);
  ASSERT_EQ(statistics.Groups.size(), 2u);
  EXPECT_EQ(statistics.Groups[1].Group, "SOFT");
  EXPECT_EQ(statistics.Groups[1].Files, 2u);  // the virtual area's copy counted
}

TEST(RemoveVirtualAndEmptyAreas, BaseWithNothingNewIsLeftEmpty) {
  AreaBase base;
  AddArea(base, "Soft", "SOFT");
  // This area has a file and goes because it is virtual, while Soft goes because it is empty.
  AddArea(base, "Best", "VIRTUAL", true).Entries.Append(Entry("A.ZIP", 1));
  RemoveVirtualAndEmptyAreas(base);
  EXPECT_TRUE(base.Areas().empty());
}

}  // namespace
}  // namespace arbolet
