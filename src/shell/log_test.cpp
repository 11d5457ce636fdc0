/*
 * Compares whole log files byte for byte with expected texts. The LogTest fixture gives each test
 * a fresh directory, a message catalogue and a clock that stands still, so the opening block and
 * closing line can be computed beforehand. Most tests open a log, write, close it and read the
 * file back; others rename, remove or block the file between writes to show when it is reopened.
 * The last one covers the process-wide current log.
 */
#include "shell/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/environment.h"
#include "shell/test_catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

// 22 December 2026 is a Tuesday, which is 2 when Sunday is 0.
platform::LocalTime FixedTime() {
  platform::LocalTime time;
  time.Year = 2026;
  time.Month = 12;
  time.Day = 22;
  time.Hour = 3;
  time.Minute = 10;
  time.Second = 19;
  time.DayOfWeek = 2;
  return time;
}

// The date and time texts are the locale's; everything around them is fixed.
std::string DateLine() {
  std::string line = std::string(10, '\xB0') + " Date: " + platform::ShortDateText(FixedTime()) +
                     "; Time: " + platform::LongTimeText(FixedTime()) + " ";
  line.resize(70, '\xB0');
  return line;
}

// The version is spelled out here and in TheOpeningBlockInTheCLocale, so both must follow a change
// of kVersion.
std::string OpeningBlock() {
  return "\r\n" + DateLine() + "\r\n\r\n\x04 Arbolet 2.20 " + std::string(platform::kPlatformTag) + " started\r\n";
}

std::string ClosingLine() { return " Arbolet finished at " + platform::LongTimeText(FixedTime()) + "\r\n"; }

class LogTest : public ::testing::Test {
 protected:
  // Closing after each line is the default here, so most tests also exercise reopening the file
  // for every line.
  std::unique_ptr<Log> Open(bool close_each_line = true) {
    return std::make_unique<Log>(path_, close_each_line, FixedTime);
  }
  std::string Contents() const { return dir_.Read("arbolet.Log"); }

  // The texts of the log's own failures.
  TestCatalogue catalogue_{"513 = cannot open %s: %s\n514 = cannot write %s: %s\n"};
  TempDir dir_;
  // Must stay below dir_: members are initialised in the order of declaration, and this one calls
  // dir_.File.
  std::string path_ = dir_.File("arbolet.Log");
};

TEST_F(LogTest, ANewLogHoldsTheOpeningBlockAndTheClosingLine) {
  Open()->Close();
  EXPECT_EQ(Contents(), OpeningBlock() + ClosingLine());
}

// In the C locale, where the tests run, the block reads to the byte like this.
TEST_F(LogTest, TheOpeningBlockInTheCLocale) {
  // The literal below holds only for eight-character date and time texts: 10 blocks and 32
  // characters of text leave 28 blocks up to column 70.
  if (platform::ShortDateText(FixedTime()) != "12/22/26" || platform::LongTimeText(FixedTime()) != "03:10:19")
    GTEST_SKIP() << "not the C locale's date and time";
  Open()->Close();
  EXPECT_EQ(Contents(),
            "\r\n"
            "\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0\xB0 Date: 12/22/26; Time: 03:10:19 " +
                std::string(28, '\xB0') +
                "\r\n"
                "\r\n"
                "\x04 Arbolet 2.20 " + std::string(platform::kPlatformTag) + " started\r\n"
                " Arbolet finished at 03:10:19\r\n");
}

// The old text stays in front, and the new block follows with nothing but its own leading line end
// between them.
TEST_F(LogTest, AnExistingLogIsAppendedTo) {
  dir_.Write("arbolet.Log", "earlier run\r\n");
  Open()->Close();
  EXPECT_EQ(Contents(), "earlier run\r\n" + OpeningBlock() + ClosingLine());
}

TEST_F(LogTest, DestroyingTheLogClosesIt) {
  // The temporary pointer dies at the end of this statement, so the destructor has written the
  // closing line before the file is read.
  Open()->Write("one", 3);
  EXPECT_EQ(Contents(), OpeningBlock() + "* one\r\n" + ClosingLine());
}

TEST_F(LogTest, EveryLevelWritesItsMark) {
  auto log = Open();
  for (int level = 0; level <= 7; ++level) log->Write("text", level);
  log->Close();
  EXPECT_EQ(Contents(), OpeningBlock() +
                            ".....text\r\n"
                            "  text\r\n"
                            "> text\r\n"
                            "* text\r\n"
                            "? text\r\n"
                            "! text\r\n"
                            "!!text\r\n"
                            "!@#$%text\r\n" +
                            ClosingLine());
}

// The two-character mark leaves room for 253 characters of text: 300 are cut to that, while
// exactly 253 pass whole.
TEST_F(LogTest, LinesAreCutTo255CharactersWithTheirMark) {
  auto log = Open();
  log->Write(std::string(300, 'x'), 4);
  log->Write(std::string(253, 'y'), 5);
  log->Close();
  EXPECT_EQ(Contents(), OpeningBlock() + "? " + std::string(253, 'x') + "\r\n! " + std::string(253, 'y') +
                            "\r\n" + ClosingLine());
}

// Copies each line, so its record outlives the log's own kept lines.
class RecordingListener : public LogListener {
 public:
  void LineKept(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

TEST_F(LogTest, LinesFromLevelTwoOnAreKeptAndShownToTheListener) {
  auto log = Open();
  RecordingListener listener;
  log->SetListener(&listener);
  log->Write("detail", 1);
  log->Write("quoted", 2);
  log->Write("trace", 0);
  // The kept form is the cut one, the same as in the file, not the 300 characters passed in.
  log->Write(std::string(300, 'e'), 5);
  const std::vector<std::string> kept = {"> quoted", "! " + std::string(253, 'e')};
  EXPECT_EQ(log->KeptLines(), kept);
  EXPECT_EQ(listener.lines, kept);
  log->SetListener(nullptr);
  // Level 3 would be kept and announced, so the unchanged count of 2 proves that detaching works.
  log->Write("unheard", 3);
  EXPECT_EQ(listener.lines.size(), 2u);
  log->Close();
  EXPECT_TRUE(log->KeptLines().empty());
}

// Walks over both thresholds: level 3 is neither, 4 is a warning but not an error, and 5 is both.
TEST_F(LogTest, MaxLevelTellsWarningsAndErrorsUntilReset) {
  auto log = Open();
  EXPECT_EQ(log->MaxLevel(), 0);
  log->Write("step", 3);
  EXPECT_FALSE(log->HasWarnings());
  log->Write("warning", 4);
  EXPECT_TRUE(log->HasWarnings());
  EXPECT_FALSE(log->HasErrors());
  log->Write("error", 5);
  // A lower level after a higher one must not bring the maximum down.
  log->Write("detail", 1);
  EXPECT_EQ(log->MaxLevel(), 5);
  EXPECT_TRUE(log->HasErrors());
  log->ResetMaxLevel();  // the log window was closed
  EXPECT_FALSE(log->HasWarnings());
  EXPECT_FALSE(log->HasErrors());
}

// Only the message carries the level passed in; the quoted source line has the level 2 mark
// whatever that level is.
TEST_F(LogTest, WriteWithSourceNamesFileAndLineThenQuotesTheLine) {
  auto log = Open();
  log->WriteWithSource("Unknown keyword", "Inbund /var/fido/in", 12, "arbolet.Cfg", 5);
  log->Close();
  EXPECT_EQ(Contents(), OpeningBlock() + "! arbolet.Cfg (12) Unknown keyword\r\n> Inbund /var/fido/in\r\n" +
                            ClosingLine());
}

// No descriptor is held between lines, so the write after the rename creates the file anew under
// the old name. The new file has no opening block, since only the constructor writes one.
TEST_F(LogTest, WithCloseEachLineARotatedLogStartsAFreshFile) {
  auto log = Open(true);
  log->Write("before", 3);
  std::filesystem::rename(path_, dir_.File("arbolet.Log.1"));
  log->Write("after", 3);
  log->Close();
  EXPECT_EQ(dir_.Read("arbolet.Log.1"), OpeningBlock() + "* before\r\n");
  EXPECT_EQ(Contents(), "* after\r\n" + ClosingLine());
}

// The open descriptor follows the renamed file, so later lines and the closing line land there and
// nothing appears under the old name.
TEST_F(LogTest, WithoutCloseEachLineTheFileStaysOpen) {
  auto log = Open(false);
  log->Write("before", 3);
  std::filesystem::rename(path_, dir_.File("arbolet.Log.1"));
  log->Write("after", 3);
  log->Close();
  EXPECT_EQ(dir_.Read("arbolet.Log.1"), OpeningBlock() + "* before\r\n* after\r\n" + ClosingLine());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// The platform layer finds the existing file despite its letter case, so no second log is created
// beside it.
TEST_F(LogTest, AnExistingLogInOtherLetterCaseIsAppendedTo) {
  dir_.Write("ARBOLET.LOG", "old\r\n");
  Open()->Close();
  EXPECT_EQ(dir_.Read("ARBOLET.LOG"), "old\r\n" + OpeningBlock() + ClosingLine());
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// The second Close returns at once; otherwise the file would end with two closing lines.
TEST_F(LogTest, WritesAfterCloseGoNowhere) {
  auto log = Open();
  log->Close();
  log->Write("late", 5);
  log->Close();
  EXPECT_EQ(Contents(), OpeningBlock() + ClosingLine());
}

TEST_F(LogTest, ALogThatCannotBeCreatedIsAnIoError) {
  EXPECT_THROW(Log(dir_.File("missing/arbolet.Log"), true, FixedTime), IoError);
  // The check above proves that it throws; this repeats the attempt to look at the text. Only the
  // beginning is compared, because the reason after the colon comes from the system.
  try {
    Log(dir_.File("missing/arbolet.Log"), true, FixedTime);
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text().rfind("cannot open " + dir_.File("missing/arbolet.Log") + ": ", 0), 0u) << e.Text();
  }
}

TEST_F(LogTest, ALogThatCannotBeReopenedIsAnIoError) {
  auto log = Open(true);
  std::filesystem::remove(path_);
  std::filesystem::create_directory(path_);  // the name is now taken by a directory
  EXPECT_THROW(log->Write("line", 3), IoError);
  // Frees the name before the log is destroyed, so that its closing line can be written to a new
  // file.
  std::filesystem::remove(path_);
}

// The device /dev/full can be opened but refuses writes for lack of space, so this reaches the
// write failure and not the open failure. The opening block already triggers it, in both modes.
TEST_F(LogTest, AFullDiskIsAnIoError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_THROW(Log("/dev/full", true, FixedTime), IoError);
  EXPECT_THROW(Log("/dev/full", false, FixedTime), IoError);
}

TEST_F(LogTest, LogLineWritesToTheCurrentLogOnly) {
  LogLine("nowhere", 5);  // no current log: nothing happens
  {
    auto log = Open();
    SetCurrentLog(log.get());
    LogLine("here", 4);
    EXPECT_EQ(CurrentLog(), log.get());
  }
  // The log was destroyed at the end of the inner block; had it stayed current, the next LogLine
  // would use a dangling pointer.
  EXPECT_EQ(CurrentLog(), nullptr);  // the destroyed log is no longer current
  LogLine("nowhere", 5);
  EXPECT_EQ(Contents(), OpeningBlock() + "? here\r\n" + ClosingLine());
}

}  // namespace
}  // namespace arbolet
