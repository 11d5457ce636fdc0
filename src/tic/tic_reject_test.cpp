/*
 * Exercises the rejection of a TIC against real files: the move, the numbering of equal names, the
 * log line and the failed move. A helper turns the expected exception into its text, so a test can
 * go on to look at the directories and the log afterwards.
 */
#include "tic/tic_reject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;
namespace fs = std::filesystem;

class TicRejectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    // Only this directory is made; the test of a failed move depends on "missing" not existing.
    fs::create_directories(dir_.File("bad"));
  }

  // The text of the exception Reject raises.
  std::string Reject(const std::string& tic, const std::string& bad, const std::string& reason) {
    try {
      RejectTic(tic, bad, reason);
    } catch (const Error& e) {
      return e.Text();
    }
    // Reached only when nothing was thrown; exceptions other than Error pass through and fail the
    // test themselves.
    ADD_FAILURE() << "Reject returned";
    return {};
  }

  TempDir dir_;
  TestLog log_;
};

TEST_F(TicRejectTest, TheTicGoesToTheBadDirectoryWithALineInItsLog) {
  const std::string tic = dir_.Write("in/ABC.TIC", "Area X\r\n");
  EXPECT_EQ(Reject(tic, dir_.File("bad"), "wrong password"), FormatText(1055, {"ABC.TIC", "wrong password"}));
  EXPECT_FALSE(fs::exists(tic));
  EXPECT_EQ(dir_.Read("bad/ABC.TIC"), "Area X\r\n");
  const std::string line = dir_.Read("bad/bad_tic.log");
  // regex_match must cover the whole text, so this also proves that the new log holds exactly one
  // line.
  EXPECT_TRUE(std::regex_match(line, std::regex("\\d\\d-[A-Z][a-z][a-z]-\\d\\d \\d\\d:\\d\\d:\\d\\d ABC\\.TIC "
                                                "wrong password\r\n")))
      << line;
}

TEST_F(TicRejectTest, ABadTicOfTheSameNameIsKeptAndTheNewOneNumbered) {
  dir_.Write("bad/a.tic", "first");
  dir_.Write("bad/a.1.tic", "second");
  // a.tic and a.1.tic are taken, so this one becomes a.2.tic, and the next finds that taken too
  // and becomes a.3.tic.
  Reject(dir_.Write("in/a.tic", "third"), dir_.File("bad"), "r1");
  Reject(dir_.Write("in/a.tic", "fourth"), dir_.File("bad"), "r2");
  EXPECT_EQ(dir_.Read("bad/a.tic"), "first");
  EXPECT_EQ(dir_.Read("bad/a.1.tic"), "second");
  EXPECT_EQ(dir_.Read("bad/a.2.tic"), "third");
  EXPECT_EQ(dir_.Read("bad/a.3.tic"), "fourth");
  const std::string log = dir_.Read("bad/bad_tic.log");
  // The leading space and the reason tie the whole new name to its own rejection; an entry for
  // plain a.tic would not match.
  EXPECT_NE(log.find(" a.2.tic r1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" a.3.tic r2\r\n"), std::string::npos) << log;
}

TEST_F(TicRejectTest, ATicThatCannotBeMovedIsReportedAndStaysWhereItIs) {
  const std::string tic = dir_.Write("in/a.tic", "x");
  EXPECT_EQ(Reject(tic, dir_.File("missing"), "why"), FormatText(1055, {"a.tic", "why"}));
  EXPECT_TRUE(fs::exists(tic));
  EXPECT_TRUE(log_.Has("! " + FormatText(1054, {dir_.File("missing/a.tic")})));
  EXPECT_FALSE(fs::exists(dir_.File("missing/bad_tic.log")));
  // Without a bad-TIC directory the TIC stays too, and nothing is written
  // anywhere else.
  EXPECT_EQ(Reject(tic, "", "why"), FormatText(1055, {"a.tic", "why"}));
  // The same TIC serves both halves of this test because neither rejection may move it.
  EXPECT_TRUE(fs::exists(tic));
  EXPECT_TRUE(log_.Has("! " + FormatText(1054, {"a.tic"})));
}

}  // namespace
}  // namespace arbolet
