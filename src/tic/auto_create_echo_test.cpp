/*
 * Runs AutoCreateEcho on a test node with real directories and an area base in memory. The tests
 * fill up names until one or none is left, or make the directory impossible to create, and then
 * look at the returned echo, the base and the disk.
 */
#include "tic/auto_create_echo.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/error.h"
#include "tic/tic_test_node.h"

namespace arbolet {
namespace {

using tic_testing::TestNode;
namespace fs = std::filesystem;

class AutoCreateEchoTest : public ::testing::Test {
 protected:
  const Link& Creator() { return *node_.config.FindLink(tic_testing::kUplink); }
  TestNode node_;
};

TEST_F(AutoCreateEchoTest, TakenAreaNamesAndDirectoriesGetTheNextTwoDigitNumber) {
  node_.base.AddArea(std::make_unique<FileArea>("FileEcho: TAG"));
  // Takes the numbers 00 to 98, which leaves 99 as the only free area name.
  for (int n = 0; n < 99; ++n) node_.base.AddArea(std::make_unique<FileArea>("FileEcho: TAG (" + TwoDigits(n) + ")"));
  fs::create_directories(node_.Path("auto/TAG"));
  // A plain file blocks the name as a directory does, and its lower case still counts as "TAG.00",
  // so the directory becomes "TAG.01". Area and directory numbers are searched separately and may
  // differ.
  node_.Write("auto/tag.00", "a file of that name");
  FileEcho& echo = AutoCreateEcho(node_.config, node_.base, "TAG", Creator());
  EXPECT_EQ(echo.EchoTag, "TAG");
  ASSERT_TRUE(echo.Area);
  EXPECT_EQ(echo.Area->Name, "FileEcho: TAG (99)");
  EXPECT_EQ(echo.Area->DLPath, DirectorySet{node_.Path("auto/TAG.01") + "/"});
  EXPECT_EQ(echo.Area->FileList, node_.Path("auto/TAG.01/files.bbs"));
  EXPECT_TRUE(fs::is_directory(node_.Path("auto/TAG.01")));
  EXPECT_EQ(echo.State, EchoState::kAwaiting);
  EXPECT_TRUE(node_.base.Modified);
  EXPECT_EQ(node_.base.FindEcho("tag"), &echo);
}

TEST_F(AutoCreateEchoTest, WithEveryNumberTakenCreationFailsAndChangesNothing) {
  node_.base.AddArea(std::make_unique<FileArea>("FileEcho: TAG"));
  // One more than in the test above: 00 to 99 are all taken.
  for (int n = 0; n < 100; ++n) node_.base.AddArea(std::make_unique<FileArea>("FileEcho: TAG (" + TwoDigits(n) + ")"));
  const std::size_t areas = node_.base.Areas().size();
  try {
    AutoCreateEcho(node_.config, node_.base, "TAG", Creator());
    ADD_FAILURE() << "created";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(1126, {"TAG"}));
  }
  EXPECT_EQ(node_.base.Areas().size(), areas);
  EXPECT_FALSE(node_.base.FindEcho("TAG"));
  // The directory name was free, yet none was made, because the area name is checked before the
  // disk is touched.
  EXPECT_TRUE(fs::is_empty(node_.Path("auto")));
}

TEST_F(AutoCreateEchoTest, ADirectoryThatCannotBeMadeIsReportedWithItsPath) {
  // The parent directory is missing too, and creation does not make up for it.
  node_.config.AutoCreate = node_.Path("auto/missing/deeper");
  try {
    AutoCreateEcho(node_.config, node_.base, "TAG", Creator());
    ADD_FAILURE() << "created";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(552, {node_.Path("auto/missing/deeper/TAG")}));
  }
  EXPECT_FALSE(node_.base.FindEcho("TAG"));
  node_.config.AutoCreate.clear();
  EXPECT_THROW(AutoCreateEcho(node_.config, node_.base, "TAG", Creator()), Error);
}

}  // namespace
}  // namespace arbolet
