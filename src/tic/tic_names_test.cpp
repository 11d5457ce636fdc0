/*
 * Checks how TIC files are named and written, and which names are accepted for files, magic names
 * and directory tags. The fixture supplies a temporary directory, a log and a configuration with
 * one link. Random numbers come from a scripted source, so each new name can be predicted exactly.
 */
#include "tic/tic_names.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;
namespace fs = std::filesystem;

// Hands out the numbers given, then fails the test.
TicNameRandom Sequence(std::deque<std::uint16_t> numbers) {
  // The queue is shared, so copies of the returned callable continue from one common position
  // instead of each starting over.
  auto shared = std::make_shared<std::deque<std::uint16_t>>(std::move(numbers));
  return [shared]() -> std::uint16_t {
    if (shared->empty()) {
      ADD_FAILURE() << "more random numbers drawn than expected";
      // ADD_FAILURE does not end the test, so the caller still needs a number.
      return 0;
    }
    const std::uint16_t next = shared->front();
    shared->pop_front();
    return next;
  };
}

class TicNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    config_.PrimaryAddr = {9, 100, 20, 0};
    config_.AddLink({{9, 100, 30, 0}, 0, kCrash, "pw"});
  }

  TempDir dir_;
  TestLog log_;
  Config config_;
};

TEST_F(TicNamesTest, ANewNameIsTheNodeAndARandomNumberInLowerCaseHexadecimal) {
  // Node 20 is 0x0014, which with 0xA3F0 gives 0014a3f0.
  EXPECT_EQ(NewTicName(dir_.Path(), {9, 100, 20, 0}, Sequence({0xA3F0})), dir_.File("0014a3f0.tic"));
  // A number of 0 still fills four digits, and the point 7 leaves no trace in the name.
  EXPECT_EQ(NewTicName(dir_.Path(), {2, 5020, 0xBEEF, 7}, Sequence({0})), dir_.File("beef0000.tic"));
}

TEST_F(TicNamesTest, ATakenNameInAnyLetterCaseIsDrawnAgain) {
  dir_.Write("0014A3F0.TIC", "");
  dir_.Write("0014a3f1.tic", "");
  // 0xA3F0 meets a name that differs only in case and 0xA3F1 an exact match, so the third number
  // is the first free one.
  EXPECT_EQ(NewTicName(dir_.Path(), {9, 100, 20, 0}, Sequence({0xA3F0, 0xA3F1, 0x0002})),
            dir_.File("00140002.tic"));
}

TEST_F(TicNamesTest, ANewTicIsWrittenForItsReceiverAndLogged) {
  TicFile tic;
  tic.Area = "FILES";
  tic.File = "a.zip";
  // Node 30 is 0x001e and the number 7 becomes 0007.
  const std::string path =
      WriteNewTic(tic, config_, {9, 100, 30, 0}, dir_.Path(), Sequence({7}), platform::Durability::kSynced);
  EXPECT_EQ(path, dir_.File("001e0007.tic"));
  EXPECT_EQ(tic.FileName, path);
  EXPECT_EQ(dir_.Read("001e0007.tic"), TicText(tic, config_, {9, 100, 30, 0}));
  EXPECT_TRUE(log_.Has("  " + FormatText(406, {path})));
}

TEST_F(TicNamesTest, WritingIntoADirectoryThatIsNotThereRaises) {
  TicFile tic;
  // Only one number is supplied, so a second draw would fail the test too.
  EXPECT_THROW(WriteNewTic(tic, config_, {9, 100, 30, 0}, dir_.File("none"), Sequence({1}),
                           platform::Durability::kLater),
               IoError);
}

TEST_F(TicNamesTest, WriteReplacesTheFileItIsGiven) {
  TicFile tic;
  tic.Area = "X";
  const std::string path = dir_.Write("given.tic", "old");
  WriteTic(tic, config_, {9, 100, 30, 0}, path);
  EXPECT_EQ(dir_.Read("given.tic"), TicText(tic, config_, {9, 100, 30, 0}));
  EXPECT_EQ(tic.FileName, path);
}

TEST_F(TicNamesTest, OnlySafeNamesPass) {
  // The file check is the widest in this table: @NAME passes it and the tag check but not the
  // magic one. The row with a NUL gives its length, 3, because the string would otherwise end at
  // the NUL.
  const struct {
    std::string Name;
    bool File, Magic, Tag;
  } rows[] = {
      {"a.zip", true, true, true},
      {std::string("файл.zip"_oem), true, true, true},
      {"my file.zip", true, false, false},
      {"", false, false, false},
      {".", false, false, false},
      {"..", false, false, false},
      {"..x", true, true, false},
      {".hidden", true, true, false},
      {"-rf", false, false, false},
      {std::string("a\0b", 3), false, false, false},
      {"a\rb", false, false, false},
      {"a\x1b", false, false, false},
      {"a/b", false, false, false},
      {"a\\b", false, false, false},
      {"c:x", false, false, false},
      {"@NAME", true, false, true},
      {"A;B", true, false, false},
      {"it's", true, true, false},
      {"\"q\"", true, true, false},
  };
  // The trace names the row, and EXPECT lets the remaining rows run after a mismatch.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    EXPECT_EQ(IsSafeFileName(row.Name), row.File);
    EXPECT_EQ(IsSafeMagicName(row.Name), row.Magic);
    EXPECT_EQ(IsSafeDirectoryTag(row.Name), row.Tag);
  }
}

}  // namespace
}  // namespace arbolet
