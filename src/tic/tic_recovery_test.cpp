// A TIC run that was killed, as the next run finds it: the journal and the
// files as they were at the moment the run ended.
#include <gtest/gtest.h>

#include <filesystem>

#include "ftn/crc32.h"
#include "shell/catalogue.h"
#include "tic/tic_test_node.h"
#include "tic/toss_journal.h"

namespace arbolet {
namespace {

using tic_testing::TestNode;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

class TicRecoveryTest : public ::testing::Test {
 protected:
  // The journal an interrupted run left for the TIC `tic` (in the inbound).
  void Journal(const std::string& tic, const std::string& target, const std::string& final_path, bool done) {
    TossJournal journal(node_.Path("arbolet.Jnl"));
    journal.RecordPlacement({tic, Crc32(node_.Read("in/" + tic)), target, final_path});
    if (done) journal.RecordDone(tic, Crc32(node_.Read("in/" + tic)));
  }

  TestNode node_;
};

TEST_F(TicRecoveryTest, AFileMovedBeforeTheRunEndedIsDescribedAndForwardedAndItsTicGoes) {
  node_.TicFrom("a.tic", "FILES", "a.zip", Crc32("a"));
  node_.Write("files/area/a.zip", "a");
  Journal("a.tic", node_.Path("files/area/a.zip"), node_.Path("files/area/a.zip"), false);
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_FALSE(node_.Exists("bad/bad_tic.log"));
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "A.ZIP        Some file\r\n");
  EXPECT_EQ(node_.Names("out"), Names{"139c0003.clo"});
  EXPECT_TRUE(node_.Logged("* " + FormatText(1128, {node_.Path("in/a.zip"), node_.Path("files/area/a.zip")})));
  EXPECT_FALSE(node_.Exists("arbolet.Jnl"));
}

TEST_F(TicRecoveryTest, AFileForwardedBeforeTheRunEndedIsOnlyDescribed) {
  node_.TicFrom("a.tic", "FILES", "a.zip", 0);
  node_.Write("files/area/a.zip", "a");
  Journal("a.tic", node_.Path("files/area/a.zip"), node_.Path("files/area/a.zip"), true);
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "A.ZIP        Some file\r\n");
  EXPECT_EQ(node_.Names("out"), Names{});
  EXPECT_EQ(node_.Names("tic"), Names{});
}

TEST_F(TicRecoveryTest, AMoveThatHadBegunIsDoneAgainAndTheHalfCopyIsNoDuplicate) {
  // A copy across file systems was complete, the source not yet deleted.
  node_.TicFrom("a.tic", "FILES", "a.zip", node_.Arrive("a.zip", "a"));
  node_.Write("files/area/a.zip", "a");
  Journal("a.tic", node_.Path("files/area/a.zip"), node_.Path("files/area/a.zip"), false);
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Names("files/area"), (Names{"a.zip", "files.bbs"}));
  EXPECT_EQ(node_.Names("out"), Names{"139c0003.clo"});
}

TEST_F(TicRecoveryTest, AFileRenamedOrNotYetRenamedToItsFullNameIsFound) {
  node_.config.Formatting = 2;
  node_.TicFrom("a.tic", "FILES", "SHORT.ZIP", 0, "FullName Long name.zip\r\n");
  node_.TicFrom("b.tic", "FILES", "OTHER.ZIP", 0, "FullName Other long.zip\r\n");
  node_.Write("files/area/SHORT.ZIP", "a");       // moved, not renamed
  node_.Write("files/area/Other long.zip", "b");  // moved and renamed
  Journal("a.tic", node_.Path("files/area/SHORT.ZIP"), node_.Path("files/area/Long name.zip"), false);
  Journal("b.tic", node_.Path("files/area/OTHER.ZIP"), node_.Path("files/area/Other long.zip"), false);
  node_.Run();
  EXPECT_EQ(node_.Names("files/area"), (Names{"Long name.zip", "Other long.zip", "files.bbs"}));
  EXPECT_EQ(node_.Read("files/area/files.bbs"),
            "\"LONG NAME.ZIP\" Some file\r\n\"OTHER LONG.ZIP\" Some file\r\n");
  EXPECT_EQ(node_.Names("in"), Names{});
}

TEST_F(TicRecoveryTest, WithoutItsRecordAMovedFileIsKnownByItsCrcOnlyAfterAnInterruptedRun) {
  node_.TicFrom("a.tic", "FILES", "a.zip", Crc32("a"));
  node_.Write("files/area/a.zip", "a");
  // No journal: the TIC came before its file, and an old copy lies in the area.
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{"a.tic"});
  EXPECT_TRUE(node_.Logged("? " + FormatText(1124, {node_.Path("in/a.zip")})));
  // A journal whose record of this TIC was lost: the file is taken as moved.
  node_.Write("in/other.tic", "x");
  Journal("other.tic", "/nowhere", "/nowhere", false);
  fs::remove(node_.Path("in/other.tic"));
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "A.ZIP        Some file\r\n");
  // ...but not on a wrong CRC.
  node_.TicFrom("b.tic", "FILES", "b.zip", 12345);
  node_.Write("files/area/b.zip", "b");
  node_.Write("in/other.tic", "x");
  Journal("other.tic", "/nowhere", "/nowhere", false);
  fs::remove(node_.Path("in/other.tic"));
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{"b.tic"});
}

TEST_F(TicRecoveryTest, TicsForLinksThatWereNeverQueuedAreDeletedAndQueuedOnesKept) {
  node_.TicFrom("a.tic", "FILES", "a.zip", 0);
  node_.Write("files/area/a.zip", "a");
  node_.Write("tic/orphan.tic", "never queued");
  node_.Write("tic/queued.tic", "queued");
  node_.Write("out/139c0009.flo", "/some/file\r\n^" + node_.Path("tic/queued.tic") + "\r\n");
  Journal("a.tic", node_.Path("files/area/a.zip"), node_.Path("files/area/a.zip"), false);
  {
    TossJournal journal(node_.Path("arbolet.Jnl"));
    journal.RecordForwardedTic(node_.Path("tic/orphan.tic"));
    journal.RecordForwardedTic(node_.Path("tic/queued.tic"));
  }
  node_.Run();
  EXPECT_EQ(node_.Names("tic"), (Names{"00030001.tic", "queued.tic"}));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1129, {node_.Path("tic/orphan.tic")})));
}

TEST_F(TicRecoveryTest, APassthroughFileNotYetQueuedOutlivesTheCleaning) {
  node_.TicFrom("p.tic", "PASS", "p.zip", 0);
  node_.Write("pass/p.zip", "p");
  node_.Write("pass/sent.zip", "s");  // queued before and sent since
  Journal("p.tic", node_.Path("pass/p.zip"), node_.Path("pass/p.zip"), false);
  node_.Run();
  EXPECT_EQ(node_.Names("pass"), Names{"p.zip"});
  EXPECT_EQ(node_.Read("out/139c0003.clo").substr(0, node_.Path("pass/p.zip").size()), node_.Path("pass/p.zip"));
  EXPECT_EQ(node_.Names("in"), Names{});
}

TEST_F(TicRecoveryTest, ANewTicUnderAnOldNameIsNotTakenForTheOldOne) {
  node_.Write("in/a.tic", "old bytes");
  Journal("a.tic", node_.Path("files/area/a.zip"), node_.Path("files/area/a.zip"), true);
  node_.Write("files/area/a.zip", "an old file");
  node_.TicFrom("a.tic", "FILES", "a.zip", 0);  // new bytes, its file still to come
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{"a.tic"});
  EXPECT_FALSE(node_.Exists("files/area/files.bbs"));
  // The journal keeps the record while a TIC of that name waits.
  EXPECT_TRUE(node_.Exists("arbolet.Jnl"));
}

}  // namespace
}  // namespace arbolet
