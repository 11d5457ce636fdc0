/*
 * Exercises the description list through lookups, ordered insertion, removal and sorting, and then
 * the line cursor and derived values of a single entry. Small helpers build lists from words and
 * turn a list back into one string, so that an order check compares two short texts. The download
 * counter serves as a tag that tells entries with equal names apart. Several tests look a name up
 * both before and after a change, because the list keeps an index and merges insertions late, and
 * neither may show in the results.
 */
#include "config/description_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace arbolet {
namespace {

std::unique_ptr<FileEntry> Entry(const std::string& name, std::int32_t counter = 0) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = name;
  entry->DLC = counter;
  return entry;
}

// FileName stays empty, and that alone makes the entry a comment.
std::unique_ptr<FileEntry> Comment(const std::string& line) {
  auto entry = std::make_unique<FileEntry>();
  entry->Lines.push_back(line);
  return entry;
}

// The names in list order; a comment shows as "#".
std::string Names(const DescriptionList& list) {
  std::string names;
  for (const auto& entry : list.All()) {
    if (!names.empty()) names += ' ';
    names += entry->IsComment() ? "#" : entry->FileName;
  }
  return names;
}

// Entries are appended in the order given, so a test can start from an unsorted list. Their
// counters are all 0.
DescriptionList ListOf(const std::vector<std::string>& names) {
  DescriptionList list;
  for (const std::string& name : names) list.Append(name == "#" ? Comment("  c") : Entry(name));
  return list;
}

TEST(DescriptionList, FindFirstTakesTheFirstOfEqualNamesInAnyLetterCase) {
  DescriptionList list;
  list.Append(Entry("b.zip", 1));
  list.Append(Entry("A.ZIP", 2));
  list.Append(Entry("a.zip", 3));
  ASSERT_NE(list.FindFirst("A.zip"), nullptr);
  // Counter 2 belongs to "A.ZIP", which stands before "a.zip" in the list; the letter case of the
  // name asked for does not decide between them.
  EXPECT_EQ(list.FindFirst("A.zip")->DLC, 2);
  EXPECT_EQ(list.FindFirst("c.zip"), nullptr);
}

TEST(DescriptionList, FindFirstFollowsInsertionsRemovalsAndSorting) {
  DescriptionList list = ListOf({"X", "Y"});
  EXPECT_NE(list.FindFirst("x"), nullptr);  // the index is built here

  // The index already knows "Y" with counter 0 at this point; the entry put before it must win
  // from now on.
  list.Insert(0, Entry("y", 7));  // a new first "Y"
  EXPECT_EQ(list.FindFirst("Y")->DLC, 7);
  list.Append(Entry("Z", 8));
  EXPECT_EQ(list.FindFirst("z")->DLC, 8);

  list.Take(0);  // the first "Y" goes, the old one is first again
  EXPECT_EQ(list.FindFirst("y")->DLC, 0);
  // The predicate compares bytes, and the remaining entry is spelled "Y", so it goes and no entry
  // answers to "y" any more.
  list.RemoveIf([](const FileEntry& entry) { return entry.FileName == "Y"; });
  EXPECT_EQ(list.FindFirst("y"), nullptr);
  EXPECT_EQ(Names(list), "X Z");

  // Writing the field goes past the list, so NamesChanged has to follow before names are looked up
  // again.
  list.At(0).FileName = "W";
  list.NamesChanged();
  EXPECT_EQ(list.FindFirst("x"), nullptr);
  EXPECT_EQ(list.FindFirst("w"), &list.At(0));
}

TEST(DescriptionList, FindFirstNoticesAnEntryRenamedWithoutBeingTold) {
  DescriptionList list = ListOf({"A", "B"});
  ASSERT_NE(list.FindFirst("A"), nullptr);
  // NamesChanged is left out on purpose here: even then a lookup must not return an entry that no
  // longer has the name.
  list.At(0).FileName = "C";
  EXPECT_EQ(list.FindFirst("A"), nullptr);
}

TEST(DescriptionList, InsertInOrderPlacesEntriesAndRefusesNamesAlreadyThere) {
  DescriptionList list = ListOf({"B", "D", "F"});
  // Seven names are offered to three entries. "c" meets the "C" inserted just before it and "d"
  // meets the "D" from the start, so five go in and the size is 8.
  for (const char* name : {"E", "A", "G", "C", "c", "d", "AA"}) list.InsertInOrder(Entry(name));
  EXPECT_EQ(list.Size(), 8u);  // "c" and "d" were refused
  EXPECT_EQ(Names(list), "A AA B C D E F G");
}

TEST(DescriptionList, InsertInOrderKeepsEntriesAndPointersAcrossMerges) {
  DescriptionList list = ListOf({"M"});
  // The returned pointers are compared after later insertions and after the merge, so an entry
  // must keep its address while its position changes.
  FileEntry* a = list.InsertInOrder(Entry("A", 1));
  FileEntry* z = list.InsertInOrder(Entry("Z", 2));
  EXPECT_EQ(list.InsertInOrder(Entry("a")), nullptr);
  EXPECT_EQ(list.FindFirst("a"), a);  // found before the merge
  EXPECT_EQ(list.FindExact("Z"), z);
  // "A" now stands before "M", which moves it from position 0 to 1.
  EXPECT_EQ(list.FindFirst("m"), &list.At(1));  // At merges
  EXPECT_EQ(&list.At(0), a);
  EXPECT_EQ(&list.At(2), z);
  EXPECT_EQ(list.IndexOf(*z), 2u);
}

// Sorting orders the runs between comments only; a new entry goes into the
// run that holds the last file, before a closing comment.
TEST(DescriptionList, InsertInOrderGoesIntoTheLastRunOfFiles) {
  // The last run with files is "B D". "A" must go to its front and not before "X", and "Z" to its
  // end but before the closing comment.
  DescriptionList list = ListOf({"#", "X", "Y", "#", "B", "D", "#"});
  for (const char* name : {"C", "A", "Z"}) EXPECT_NE(list.InsertInOrder(Entry(name)), nullptr);
  // The check for a name already there covers the whole list, not just the run that takes new
  // entries.
  EXPECT_EQ(list.InsertInOrder(Entry("x")), nullptr);  // listed in the first run
  EXPECT_NE(list.FindFirst("y"), nullptr);
  EXPECT_EQ(Names(list), "# X Y # A B C D Z #");

  // With no file in the list there is no run to join, so the entries form one after the comment.
  DescriptionList comments = ListOf({"#"});
  for (const char* name : {"B", "A"}) comments.InsertInOrder(Entry(name));
  EXPECT_EQ(Names(comments), "# A B");
  DescriptionList empty;
  for (const char* name : {"B", "A"}) empty.InsertInOrder(Entry(name));
  EXPECT_EQ(Names(empty), "A B");
}

TEST(DescriptionList, CaseTwinsAreInsertedWhenAllowedAndFoundByTheirExactNames) {
  DescriptionList list = ListOf({"A", "TOOL", "Z"});
  // Without the extra argument a name that differs only in case is refused.
  EXPECT_EQ(list.InsertInOrder(Entry("tool", 1)), nullptr);
  FileEntry* twin = list.InsertInOrder(Entry("tool", 2), DescriptionList::CaseTwins::kAllowed);
  ASSERT_NE(twin, nullptr);
  // Even with twins allowed, a name equal in every byte is refused.
  EXPECT_EQ(list.InsertInOrder(Entry("tool"), DescriptionList::CaseTwins::kAllowed), nullptr);
  EXPECT_EQ(list.FindExact("tool"), twin);  // before the merge
  EXPECT_EQ(list.FindExact("Tool"), nullptr);
  EXPECT_EQ(list.FindExact("TOOL"), &list.At(1));
  EXPECT_EQ(Names(list), "A TOOL tool Z");  // bytes order names equal but for case
  EXPECT_EQ(list.FindExact("tool"), twin);  // after it
  // "Tool" matches neither spelling exactly, so the first of the twins in list order is the
  // answer.
  EXPECT_EQ(list.FindFirst("Tool"), &list.At(1));
  list.Take(1);
  EXPECT_EQ(list.FindFirst("TOOL"), twin);
}

TEST(DescriptionList, SortRunsSortsBetweenCommentsAndKeepsThem) {
  // Two comments side by side have an empty run between them, and both must survive.
  DescriptionList list = ListOf({"d", "B", "a", "#", "z", "Y", "#", "#", "c"});
  list.SortRuns();
  EXPECT_EQ(Names(list), "a B d # Y z # # c");
}

TEST(DescriptionList, SortRunsOrdersNamesEqualButForCaseByTheirBytes) {
  // Capitals come before small letters in ASCII, so "TOOL" precedes "Tool" at the second letter
  // and "tool" comes last at the first.
  DescriptionList list = ListOf({"tool", "b", "TOOL", "Tool", "a"});
  list.SortRuns();
  EXPECT_EQ(Names(list), "a b TOOL Tool tool");
}

TEST(DescriptionList, SortRunsHandlesManyEqualAndOrderedNames) {
  std::vector<std::string> names;
  // Every third name is "SAME"; the others fall from "998" to "500". All have three digits and the
  // only letters are capitals, so the plain byte comparison below agrees with the order of the
  // list.
  for (int i = 0; i < 500; ++i) names.push_back(i % 3 == 0 ? "SAME" : std::to_string(999 - i));
  DescriptionList list = ListOf(names);
  list.SortRuns();
  for (std::size_t i = 1; i < list.Size(); ++i)
    EXPECT_LE(list.At(i - 1).FileName, list.At(i).FileName) << i;
}

TEST(DescriptionList, FaultIsKeptForTheWriter) {
  DescriptionList list;
  EXPECT_FALSE(list.Fault());
  list.SetFault({3, "\"broken"});
  ASSERT_TRUE(list.Fault());
  EXPECT_EQ(list.Fault()->LineNumber, 3u);
}

TEST(FileEntry, CursorWalksTheLinesAndTellsTheEnd) {
  FileEntry entry;
  // The empty line in the middle gives the same result as a call past the end. Only AtEnd tells
  // them apart: false after two calls, true after three.
  entry.Lines = {"one", "", "three"};
  EXPECT_EQ(entry.NextLine(), "one");
  EXPECT_EQ(entry.NextLine(), "");
  EXPECT_FALSE(entry.AtEnd());
  EXPECT_EQ(entry.NextLine(), "three");
  EXPECT_TRUE(entry.AtEnd());
  EXPECT_EQ(entry.NextLine(), "");
  entry.ResetCursor();
  EXPECT_EQ(entry.NextLine(), "one");
}

TEST(FileEntry, DerivedProperties) {
  FileEntry entry;
  // A new entry has no name, so it is a comment, and a comment never counts as missing although
  // its Time is 0.
  EXPECT_TRUE(entry.IsComment());
  EXPECT_FALSE(entry.IsMissing());
  entry.FileName = "FILE.ZIP";
  EXPECT_TRUE(entry.IsMissing());
  entry.Time = 1;
  EXPECT_FALSE(entry.IsMissing());
  EXPECT_EQ(entry.DisplayName(), "FILE.ZIP");
  // A long name that is present but empty must not hide FileName.
  entry.LongName = "";
  EXPECT_EQ(entry.DisplayName(), "FILE.ZIP");
  entry.LongName = "File of mine.zip";
  EXPECT_EQ(entry.DisplayName(), "File of mine.zip");
  entry.Lines = {"A Tool for", "everything"};
  EXPECT_FALSE(entry.ContainsText("for ev"));  // lines are searched one by one
  EXPECT_TRUE(entry.ContainsText("Tool"));
  EXPECT_FALSE(entry.ContainsText("tool"));
}

}  // namespace
}  // namespace arbolet
