/*
 * Runs the journal against real files in a temporary directory, where opening a second journal on
 * the same path plays the part of the next run. A scope that ends without Close acts as a killed
 * run, since the destructor closes the descriptor and writes nothing. Where the record format
 * itself matters, the tests write or read the raw bytes, so a change of format has to be made here
 * too.
 */
#include "tic/toss_journal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
namespace fs = std::filesystem;

class TossJournalTest : public ::testing::Test {
 protected:
  std::string Path() const { return dir_.File("arbolet.Jnl"); }
  TempDir dir_;
};

TEST_F(TossJournalTest, ANewJournalInheritsNothingAndMakesNoFileUntilItRecords) {
  TossJournal journal(Path());
  EXPECT_FALSE(journal.Inherited());
  EXPECT_EQ(journal.Find("a.tic", 1), nullptr);
  // With no placements the callback is not called, and Close finds no file to delete.
  journal.Close([](const TossJournal::Placement&) { return true; });
  EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(TossJournalTest, WhatOneRunRecordsTheNextFinds) {
  // Spaces and CP866 letters must survive, as tabs and line ends alone separate the fields.
  const std::string target = dir_.File("area/" + std::string("Файл с пробелом.zip"_oem));
  {
    TossJournal journal(Path());
    journal.RecordPlacement({"A.TIC", 0xDEADBEEF, target, target + ".long"});
    journal.RecordPlacement({"b.tic", 7, "/x/b.zip", "/x/b.zip"});
    journal.RecordDone("b.tic", 7);
    journal.RecordForwardedTic("/tic/00030001.tic");
    // The run is killed: no Close.
  }
  TossJournal journal(Path());
  EXPECT_TRUE(journal.Inherited());
  const TossJournal::Placement* a = journal.Find("a.tic", 0xDEADBEEF);  // names in any letter case
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Target, target);
  EXPECT_EQ(a->Final, target + ".long");
  EXPECT_FALSE(a->Done);
  EXPECT_EQ(journal.Find("a.tic", 0xDEADBEEE), nullptr);  // another TIC of that name
  ASSERT_NE(journal.Find("b.tic", 7), nullptr);
  EXPECT_TRUE(journal.Find("b.tic", 7)->Done);
  EXPECT_EQ(journal.ForwardedTics(), std::vector<std::string>{"/tic/00030001.tic"});
}

TEST_F(TossJournalTest, ARecordCutShortByAKilledRunIsSkipped) {
  // The last line lacks its CR LF, so reading stops there before its fields are looked at.
  dir_.Write("arbolet.Jnl",
             "PLACE\ta.tic\t00000001\t/t\t/t\r\nDONE\ta.tic\t00000001\r\nPLACE\tb.tic\t0000000");
  TossJournal journal(Path());
  ASSERT_NE(journal.Find("a.tic", 1), nullptr);
  EXPECT_TRUE(journal.Find("a.tic", 1)->Done);
  EXPECT_EQ(journal.Find("b.tic", 0), nullptr);
  // Lines of no known form are no records either.
  dir_.Write("arbolet.Jnl", "PLACE\tc.tic\txyz\t/t\t/t\r\nWHAT\r\nDONE\tc.tic\r\n");
  // The CRC "xyz" is not eight hex digits, WHAT is an unknown word and this DONE has two fields
  // instead of three, so nothing is stored.
  TossJournal other(Path());
  EXPECT_FALSE(other.Inherited());
}

TEST_F(TossJournalTest, ClosingKeepsOnlyWhatIsToBeKeptOnceAndDeletesAnEmptyJournal) {
  {
    TossJournal journal(Path());
    journal.RecordPlacement({"a.tic", 1, "/old", "/old"});
    journal.RecordPlacement({"b.tic", 2, "/b", "/b"});
    journal.RecordPlacement({"a.tic", 1, "/new", "/new"});
    journal.RecordDone("a.tic", 1);
    journal.RecordForwardedTic("/tic/x.tic");
    // Find returns the later a.tic record, so the /old one is dropped without asking the callback.
    // The OUT record goes too, as Close writes placements alone.
    journal.Close([](const TossJournal::Placement& p) { return p.TicName == "a.tic"; });
  }
  EXPECT_EQ(dir_.Read("arbolet.Jnl"), "PLACE\ta.tic\t00000001\t/new\t/new\r\nDONE\ta.tic\t00000001\r\n");
  TossJournal journal(Path());
  journal.Close([](const TossJournal::Placement&) { return false; });
  EXPECT_FALSE(fs::exists(Path()));
}

}  // namespace
}  // namespace arbolet
