/*
 * Runs ImportAreaTree on real directories in a temporary node and checks the three counts it
 * returns, the areas left in the base, the log lines and the text of the area control file. SetUp
 * builds a small tree, a test may add directories, links or areas to it, and then the import runs.
 * Counts of Added, Skipped and Refused are checked together with the base, so a directory that is
 * passed over must also leave no area behind. The tests that refuse names also render the control
 * file, which must not throw.
 */
#include "filebase/area_tree_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/area_control_file.h"
#include "filebase/import_test_support.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using import_testing::ImportNode;
namespace fs = std::filesystem;

// Below the root lie four directories: soft, soft\dos, soft\win and text. The expected counts in
// the tests start from these four, so a directory added here changes nearly all of them. The plain
// file readme.txt must not raise the count.
class AreaTreeImport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = node_.Directory("tree");
    for (const char* name : {"tree/soft/dos", "tree/soft/win", "tree/text"}) node_.Directory(name);
    node_.Write("tree/soft/readme.txt", "not a directory");
  }
  const FileArea* Area(const std::string& name) const { return node_.base.FindArea(name); }

  ImportNode node_;
  std::string root_;
};

TEST_F(AreaTreeImport, EveryDirectoryBelowTheRootBecomesAnAreaNamedByItsPath) {
  const ImportCounts counts = ImportAreaTree(node_.base, root_);
  EXPECT_EQ(counts.Added, 4);
  EXPECT_EQ(counts.Skipped, 0);
  EXPECT_EQ(counts.Refused, 0);
  std::vector<std::string> names;
  for (const auto& area : node_.base.Areas()) names.push_back(area->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"soft", "soft\\dos", "soft\\win", "text"}));
  const FileArea* dos = Area("soft\\dos");
  ASSERT_TRUE(dos);
  EXPECT_EQ(dos->DLPath, DirectorySet{root_ + "/soft/dos/"});
  EXPECT_EQ(dos->FileList, root_ + "/soft/dos/files.bbs");
  EXPECT_FALSE(dos->ListRead);  // a files.bbs already there is read, not overwritten
  EXPECT_TRUE(node_.base.Modified);
  EXPECT_TRUE(node_.Logged("* " + FormatText(1287, {4, 0, 0})));

  // What was added is what the area control file carries back.
  AreaBase back;
  // Reading into a fresh base shows that names and paths survive the round trip through the
  // control file text, not just that they sit in memory.
  ReadAreaControlFile(back, node_.ControlFileText(), "FileArea.Ctl");
  ASSERT_EQ(back.Areas().size(), 4u);
  EXPECT_EQ(back.Areas()[1]->Name, "soft\\dos");
  EXPECT_EQ(back.Areas()[1]->DLPath, dos->DLPath);
}

TEST_F(AreaTreeImport, ASecondImportAddsNothingAndSaysSoQuietly) {
  ImportAreaTree(node_.base, root_);
  const std::string first = node_.ControlFileText();
  // The first import set the flag, so it is cleared here; otherwise the check below could not tell
  // whether the second import touched the base.
  node_.base.Modified = false;
  // The trailing "/./" spells the same root differently, so the four directories must be
  // recognised even though the text of the root has changed.
  const ImportCounts again = ImportAreaTree(node_.base, root_ + "/./");
  EXPECT_EQ(again.Added, 0);
  EXPECT_EQ(again.Skipped, 4);
  EXPECT_EQ(again.Refused, 0);
  EXPECT_FALSE(node_.base.Modified);
  EXPECT_EQ(node_.ControlFileText(), first);
  EXPECT_TRUE(node_.Logged("  " + FormatText(453, {"soft\\dos", GetText(450)})));
}

TEST_F(AreaTreeImport, ADirectoryThatAnAreaHoldsInAnotherSpellingIsSkipped) {
  // The link lies beside the tree, not in it, so the walk never meets it. Only the path stored in
  // area Mine goes through it, and text must still be recognised as already held, leaving three
  // directories to add.
  fs::create_directory_symlink(root_, node_.Path("alias"));
  auto mine = std::make_unique<FileArea>("Mine");
  mine->DLPath.insert(node_.Path("alias/text/"));  // the same place by another road
  node_.base.AddArea(std::move(mine));
  const ImportCounts counts = ImportAreaTree(node_.base, root_);
  EXPECT_EQ(counts.Added, 3);
  EXPECT_EQ(counts.Skipped, 1);
  EXPECT_FALSE(Area("text"));
  EXPECT_TRUE(node_.Logged("  " + FormatText(453, {"text", GetText(451)})));
}

TEST_F(AreaTreeImport, ASymbolicLinkIsNeitherAddedNorFollowedSoACycleEnds) {
  // This link leads back to the root and the next one up to soft. Following either would revisit
  // directories without end (soft/loop/soft/loop and so on). Each link counts as one skipped item,
  // hence 2.
  fs::create_directory_symlink(root_, node_.Path("tree/soft/loop"));
  fs::create_directory_symlink(node_.Path("tree/soft"), node_.Path("tree/text/up"));
  const ImportCounts counts = ImportAreaTree(node_.base, root_);
  EXPECT_EQ(counts.Added, 4);
  EXPECT_EQ(counts.Skipped, 2);
  EXPECT_EQ(node_.base.Areas().size(), 4u);
  EXPECT_FALSE(Area("soft\\loop"));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1288, {root_ + "/soft/loop"})));
}

TEST_F(AreaTreeImport, PathsTooLongToStoreAreRefusedWholeNeverCut) {
  // "tree/deep/<name>" whose "files.bbs" path is 256 characters: the
  // directory alone would fit, its list would not.
  const std::string deep = root_ + "/deep";
  // The room left for the name once the directory, a slash and "/files.bbs" are taken from 255.
  // With a root of 20 characters, deep has 25 and room is 255 - 26 - 10 = 219; the list path is
  // then 25 + 1 + 219 + 10 = 255. One more "x" makes it 256.
  const std::size_t room = 255 - (deep.size() + 1) - std::string("/files.bbs").size();
  const std::string longest = std::string(room, 'k');
  node_.Directory("tree/deep/" + longest);
  node_.Directory("tree/deep/" + longest + "x");
  node_.Directory("tree/deep/" + longest + "x/below");
  const ImportCounts counts = ImportAreaTree(node_.base, root_);
  EXPECT_EQ(counts.Added, 6);  // soft, soft\dos, soft\win, text, deep, deep\kkk...
  // The directory with the extra "x" and its child below, whose path is longer still.
  EXPECT_EQ(counts.Refused, 2);
  const FileArea* fits = Area("deep\\" + longest);
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->FileList.size(), 255u);
  EXPECT_FALSE(Area("deep\\" + longest + "x"));
  // The log cuts its lines to 255 characters: the reason is at the end.
  for (const std::string& name : std::vector<std::string>{"deep\\" + longest + "x", "deep\\" + longest + "x\\below"})
    EXPECT_TRUE(node_.Logged(("? " + FormatText(453, {name, GetText(515)})).substr(0, 255))) << name;
  EXPECT_NO_THROW(node_.ControlFileText());
}

TEST_F(AreaTreeImport, NamesTheAreaControlFileCannotCarryAreRefusedWithTheReason) {
  node_.Directory("tree/semi;colon");
  node_.Directory("tree/semi;colon/inner");
  node_.Directory("tree/v1..2");
  const ImportCounts counts = ImportAreaTree(node_.base, root_);
  EXPECT_EQ(counts.Added, 4);
  // The inner directory has a harmless name of its own, but its area name contains the parent's
  // semicolon, so it is refused too, for the same reason.
  EXPECT_EQ(counts.Refused, 3);
  EXPECT_TRUE(node_.Logged("? " + FormatText(453, {"semi;colon", GetText(1242)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(453, {"semi;colon\\inner", GetText(1242)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(453, {"v1..2", GetText(1283)})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(1287, {4, 0, 3})));
  EXPECT_NO_THROW(node_.ControlFileText());
}

}  // namespace
}  // namespace arbolet
