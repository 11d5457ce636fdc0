#include "platform/new_file.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/test_directory.h"

namespace arbolet::platform {
namespace {

using testing::NamesRaw;
using testing::ReadRaw;
using testing::TestDirectory;
using testing::WriteRaw;

class NewFile : public ::testing::Test {
 protected:
  void SetUp() override { ForgetDirectoryCache(); }
  TestDirectory dir_;
};

TEST_F(NewFile, CreatesTheFileWholeAndLeavesNothingElse) {
  const std::string bytes(100000, 'm');
  EXPECT_EQ(CreateNewFile(dir_ / "2.msg", bytes), NewFileResult::kCreated);
  EXPECT_EQ(ReadRaw(dir_ / "2.msg"), bytes);
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"2.msg"}));
  // The listing of the run knows the new file.
  EXPECT_TRUE(FileExists(dir_ / "2.MSG"));
}

TEST_F(NewFile, NeverReplacesAFileOfTheSameNameInAnyLetterCase) {
  WriteRaw(dir_ / "3.msg", "theirs");
  WriteRaw(dir_ / "4.MSG", "theirs too");
  EXPECT_EQ(CreateNewFile(dir_ / "3.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(CreateNewFile(dir_ / "4.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "3.msg"), "theirs");
  EXPECT_EQ(ReadRaw(dir_ / "4.MSG"), "theirs too");
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"3.msg", "4.MSG"}));
}

TEST_F(NewFile, ANameTakenAfterTheListingWasReadIsStillTaken) {
  // The run's listing was read before the other program wrote its file.
  EXPECT_FALSE(FileExists(dir_ / "5.msg"));
  WriteRaw(dir_ / "5.msg", "theirs");
  EXPECT_EQ(CreateNewFile(dir_ / "5.msg", "ours"), NewFileResult::kNameTaken);
  EXPECT_EQ(ReadRaw(dir_ / "5.msg"), "theirs");
}

TEST_F(NewFile, ADirectoryThatIsMissingOrNoDirectoryFails) {
  EXPECT_EQ(CreateNewFile(dir_ / "missing/6.msg", "ours"), NewFileResult::kFailed);
  WriteRaw(dir_ / "file", "x");
  EXPECT_EQ(CreateNewFile(dir_ / "file/6.msg", "ours"), NewFileResult::kFailed);
  EXPECT_EQ(NamesRaw(dir_.Path()), (std::vector<std::string>{"file"}));
}

}  // namespace
}  // namespace arbolet::platform
