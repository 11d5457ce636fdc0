/*
 * Tests opening, closing and moving of MappedFile on real files in a TestDirectory. The files are
 * written with WriteRaw, opened through the class and then judged by what View() and Size()
 * report. Both a failed Open() and a moved-from object must show an empty view.
 */
#include "platform/mapped_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/file_system.h"
#include "platform/test_directory.h"

namespace arbolet::platform {
namespace {

using testing::TestDirectory;
using testing::WriteRaw;

TEST(MappedFile, MapsTheWholeFileFoundInAnyCase) {
  TestDirectory dir;
  // The length is given because a plain C string would end at the NUL after 6 characters: 6 + 1 +
  // 4 + 1 + 5 = 17. The literal is split since the b of "bytes" would be read as another hex digit
  // of \xFF.
  const std::string contents("packet\0with\xFF" "bytes", 17);
  WriteRaw(dir / "00640014.pkt", contents);
  MappedFile file;
  ASSERT_EQ(file.Open(dir / "00640014.PKT"), MappedFile::Failure::kNone);
  EXPECT_EQ(file.View(), contents);
  EXPECT_EQ(file.Size(), contents.size());
  file.Close();
  EXPECT_EQ(file.Size(), 0u);
  EXPECT_TRUE(file.View().empty());
}

TEST(MappedFile, FailuresAreToldApart) {
  TestDirectory dir;
  WriteRaw(dir / "empty.msg", "");
  ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
  const struct {
    std::string Path;
    MappedFile::Failure Expected;
  } rows[] = {
      {dir / "missing.pkt", MappedFile::Failure::kOpen},
      {dir / "EMPTY.MSG", MappedFile::Failure::kMap},
      {dir / "folder", MappedFile::Failure::kMap},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Path);
    MappedFile file;
    EXPECT_EQ(file.Open(row.Path), row.Expected);
    // Each kind of failure must leave a system error behind for the caller's message.
    EXPECT_NE(LastErrorCode(), 0);
    EXPECT_TRUE(file.View().empty());
  }
}

TEST(MappedFile, OwnershipMovesWithTheObject) {
  TestDirectory dir;
  WriteRaw(dir / "a", "first");
  WriteRaw(dir / "b", "second");
  MappedFile a;
  ASSERT_EQ(a.Open(dir / "a"), MappedFile::Failure::kNone);
  MappedFile moved(std::move(a));
  EXPECT_EQ(moved.View(), "first");
  EXPECT_TRUE(a.View().empty());  // NOLINT(bugprone-use-after-move): a moved-from map is empty
  MappedFile b;
  ASSERT_EQ(b.Open(dir / "b"), MappedFile::Failure::kNone);
  moved = std::move(b);
  EXPECT_EQ(moved.View(), "second");
  // Opening again releases the old mapping first.
  ASSERT_EQ(moved.Open(dir / "a"), MappedFile::Failure::kNone);
  EXPECT_EQ(moved.View(), "first");
}

}  // namespace
}  // namespace arbolet::platform
