/*
 * Exercises queueing files for links and cleaning the passthrough directory, against real files in
 * a temporary directory. Queueing writes a file's path and its TIC into the link's flow file under
 * a busy flag; when the flag stays taken, the lines go to a holding file, and a later queueing
 * moves them on. Cleaning and UnqueuedPaths read the flow and holding files back to tell what is
 * still wanted. The fixture supplies the configuration, a log to compare with and a retry whose
 * pauses are merely counted.
 */
#include "outbound/outbound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "outbound/outbound_base.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The primary address is 9:100/1, with three links: node 20 on crash, its point 5 on hold and node
// 21 normal. Net 100 is 0x64, so their bases in out are 00640014, 00640014.pnt/00000005 and
// 00640015.
class OutboundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    fs::create_directories(root_.File("out"));
    fs::create_directories(root_.File("pass"));
    config_.Outbound = root_.File("out");
    config_.Passthrough = root_.File("pass");
    config_.PrimaryAddr = {9, 100, 1, 0};
    config_.AddLink({{9, 100, 20, 0}, 0, kCrash, ""});
    config_.AddLink({{9, 100, 20, 5}, 0, kHold, ""});
    config_.AddLink({{9, 100, 21, 0}, 0, kNormal, ""});
    // Counts the pauses instead of making them, so a test with a taken busy flag need not wait.
    retry_.Sleep = [this](std::chrono::milliseconds) { ++waits_; };
  }

  // Just builds a path, whereas Passing and Tic below also create the file before they return its
  // path.
  std::string Out(const std::string& name) const { return root_.File("out/" + name); }
  std::string Passing(const std::string& name) { return root_.Write("pass/" + name, name); }
  std::string Tic(const std::string& name) { return root_.Write("tic/" + name, "File " + name + "\r\n"); }

  void Queue(const std::string& file, const std::string& tic, FtnAddress address) {
    QueueFile(config_, file, tic, address, retry_);
  }

  // The names in a directory of the outbound, point directories included,
  // relative to it.
  Lines OutboundNames(const std::string& directory = "out") const {
    Lines names;
    // Throws when the directory does not exist, so a test that lists a zone directory also proves
    // that it was made.
    for (const auto& entry : fs::recursive_directory_iterator(root_.File(directory)))
      names.push_back(fs::relative(entry.path(), root_.File(directory)).generic_string());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    return names;
  }

  // A CP866 path in the system's character set, as other programs see it.
  static std::string System(std::string_view cp866) { return platform::ToSystemExact(cp866).value(); }

  TempDir root_;
  TestLog log_;
  Config config_;
  BusyFlagRetry retry_;
  int waits_ = 0;
};

TEST_F(OutboundTest, ANodeOfCrashFlavourGetsItsClo) {
  const std::string file = Passing("a.zip");
  const std::string tic = Tic("a.tic");
  Queue(file, tic, {9, 100, 20, 0});
  // The whole listing is compared, so a busy flag left behind would fail here too.
  EXPECT_EQ(OutboundNames(), Lines{"00640014.clo"});
  // The bare path is sent and kept; the ^ tells the mailer to delete the TIC once it is sent.
  EXPECT_EQ(root_.Read("out/00640014.clo"), file + "\r\n^" + tic + "\r\n");
  EXPECT_EQ(log_.Lines(), Lines{"  " + FormatText(1070, {"clo", "9:100/20"})});
}

TEST_F(OutboundTest, APointOfHoldFlavourGetsItsHloInTheNewPointDirectory) {
  Queue(Passing("a.zip"), Tic("a.tic"), {9, 100, 20, 5});
  EXPECT_EQ(OutboundNames(), (Lines{"00640014.pnt", "00640014.pnt/00000005.hlo"}));
}

TEST_F(OutboundTest, AnAddressThatIsNoLinkIsQueuedOnHold) {
  // Node 99 is 0x63 and has no link entry to take a flavour from.
  Queue(Passing("a.zip"), Tic("a.tic"), {9, 100, 99, 0});
  EXPECT_EQ(OutboundNames(), Lines{"00640063.hlo"});
  EXPECT_TRUE(log_.Has("  " + FormatText(1070, {"hlo", "9:100/99"})));
}

TEST_F(OutboundTest, RelativePathsAreQueuedInFull) {
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the checks. The
  // mailer may run from another directory, which is why the flow file needs full paths.
  fs::current_path(root_.Path());
  Passing("a.zip");
  Tic("a.tic");
  Queue("pass/a.zip", "tic/a.tic", {9, 100, 21, 0});
  fs::current_path(before);
  EXPECT_EQ(root_.Read("out/00640015.flo"),
            root_.File("pass/a.zip") + "\r\n^" + root_.File("tic/a.tic") + "\r\n");
}

TEST_F(OutboundTest, FlowAndHoldingFilesOfOtherProgramsAreFoundInAnyLetterCase) {
  root_.Write("out/00640014.CLO", "/x\r\n");
  root_.Write("out/00640014.HHH", "/held\r\n");
  const std::string file = Passing("a.zip");
  const std::string tic = Tic("a.tic");
  Queue(file, tic, {9, 100, 20, 0});
  EXPECT_EQ(OutboundNames(), Lines{"00640014.CLO"});
  // The flow file's own lines come first, then the held ones, then the new pair, so older entries
  // stay ahead.
  EXPECT_EQ(root_.Read("out/00640014.CLO"), "/x\r\n/held\r\n" + file + "\r\n^" + tic + "\r\n");
}

TEST_F(OutboundTest, AFileQueuedTwiceIsSentOnceWithTheNewerTic) {
  const std::string file = Passing("a.zip");
  const std::string old_tic = Tic("1.tic");
  const std::string new_tic = Tic("2.tic");
  Queue(file, old_tic, {9, 100, 20, 0});
  Queue(Passing("b.zip"), Tic("3.tic"), {9, 100, 20, 0});
  // The first two calls leave a.zip with 1.tic, then b.zip with 3.tic. This one takes out the
  // a.zip pair and appends a.zip with 2.tic, so b.zip moves to the front.
  Queue(file, new_tic, {9, 100, 20, 0});
  EXPECT_EQ(root_.Read("out/00640014.clo"),
            root_.File("pass/b.zip") + "\r\n^" + root_.File("tic/3.tic") + "\r\n" + file + "\r\n^" + new_tic + "\r\n");
  // No flow line names the old TIC any more, so the mailer would not delete it; queueing has to.
  EXPECT_FALSE(fs::exists(old_tic));
  EXPECT_TRUE(fs::exists(new_tic));
  EXPECT_TRUE(log_.Has("  " + FormatText(1056, {file})));
  EXPECT_TRUE(log_.Has("  " + FormatText(1057, {"^" + old_tic})));
}

TEST_F(OutboundTest, WhileTheMailerHoldsTheFlagTheLinesWaitInTheHoldingFile) {
  const std::string flag = Out("00640014.bsy");
  root_.Write("out/00640014.bsy", "");
  const std::string a = Passing("a.zip");
  const std::string a_tic = Tic("a.tic");
  Queue(a, a_tic, {9, 100, 20, 0});
  // The default retry settings allow 49 pauses before queueing gives up on the flag and turns to
  // the holding file.
  EXPECT_EQ(waits_, 49);
  EXPECT_TRUE(log_.Has("? " + GetText(1064)));
  // The flag belongs to the mailer and must stay, and no flow file may appear beside it.
  EXPECT_EQ(OutboundNames(), (Lines{"00640014.bsy", "00640014.hhh"}));
  EXPECT_EQ(root_.Read("out/00640014.hhh"), a + "\r\n^" + a_tic + "\r\n");

  // The mailer is done: the next queueing moves the held lines first.
  fs::remove(flag);
  const std::string b = Passing("b.zip");
  const std::string b_tic = Tic("b.tic");
  Queue(b, b_tic, {9, 100, 20, 0});
  // The holding file is gone after the move, and so is the flag that this queueing took itself.
  EXPECT_EQ(OutboundNames(), Lines{"00640014.clo"});
  EXPECT_EQ(root_.Read("out/00640014.clo"), a + "\r\n^" + a_tic + "\r\n" + b + "\r\n^" + b_tic + "\r\n");
  EXPECT_TRUE(log_.Has("  " + FormatText(1071, {Out("00640014.hhh")})));
}

TEST_F(OutboundTest, AHeldLineQueuedAgainIsNotSentTwice) {
  // Here the older entry for a.zip sits in the holding file, not in the flow file. The check for
  // duplicates must cover held lines as well, or a.zip would be listed with both TICs.
  root_.Write("out/00640014.hhh", root_.File("pass/a.zip") + "\r\n^" + root_.File("tic/1.tic") + "\r\n");
  root_.Write("out/00640014.clo", "/x\r\n");
  const std::string old_tic = Tic("1.tic");
  Queue(Passing("a.zip"), Tic("2.tic"), {9, 100, 20, 0});
  EXPECT_EQ(root_.Read("out/00640014.clo"),
            "/x\r\n" + root_.File("pass/a.zip") + "\r\n^" + root_.File("tic/2.tic") + "\r\n");
  EXPECT_FALSE(fs::exists(old_tic));
}

TEST_F(OutboundTest, AFailureIsReportedAndLeavesNoFlagBehind) {
  // A directory where the flow file belongs: neither the held lines nor the
  // new ones can go there.
  fs::create_directory(Out("00640014.clo"));
  root_.Write("out/00640014.hhh", "/held\r\n");
  Queue(Passing("a.zip"), Tic("a.tic"), {9, 100, 20, 0});
  // Moving the held lines fails with 1067 and the queueing itself with 1072, and both are logged.
  EXPECT_TRUE(log_.Has("? " + FormatText(1067, {Out("00640014.clo")})));
  bool reported = false;
  // The start of message 1072 and the path are compared; the rest of its text is not fixed here.
  for (const std::string& line : log_.Lines())
    reported |= line.rfind("! " + FormatText(1072, {""}), 0) == 0 && line.find(Out("00640014.clo")) != std::string::npos;
  EXPECT_TRUE(reported);
  // The holding file may go only after its lines have reached the flow file; otherwise this
  // failure would lose them.
  EXPECT_EQ(root_.Read("out/00640014.hhh"), "/held\r\n");
  // A flag left here would keep later queueings away from the link.
  EXPECT_FALSE(fs::exists(Out("00640014.bsy")));
}

TEST_F(OutboundTest, APointDirectoryThatCannotBeMadeIsReported) {
  root_.Write("out/00640014.pnt", "");
  Queue(Passing("a.zip"), Tic("a.tic"), {9, 100, 20, 5});
  // The text of error 552 becomes the argument of 1072, and no exception leaves the queueing.
  EXPECT_TRUE(log_.Has("! " + FormatText(1072, {FormatText(552, {Out("00640014.pnt")})})));
  EXPECT_EQ(OutboundNames(), Lines{"00640014.pnt"});
}

TEST_F(OutboundTest, ALinkInAnotherZoneIsQueuedInThatZonesDirectory) {
  // Zone 2 differs from the primary zone 9, so the link's files go to out.002 beside out; 5020/2
  // becomes 139c0002.
  config_.AddLink({{2, 5020, 2, 0}, 0, kNormal, ""});
  const std::string a = Passing("a.zip");
  const std::string a_tic = Tic("a.tic");
  Queue(a, a_tic, {2, 5020, 2, 0});
  EXPECT_EQ(OutboundNames(), Lines{});
  EXPECT_EQ(OutboundNames("out.002"), Lines{"139c0002.flo"});
  EXPECT_EQ(root_.Read("out.002/139c0002.flo"), a + "\r\n^" + a_tic + "\r\n");
  // The mailer's busy flag for the link is in the same directory.
  root_.Write("out.002/139c0002.bsy", "");
  const std::string b = Passing("b.zip");
  const std::string b_tic = Tic("b.tic");
  Queue(b, b_tic, {2, 5020, 2, 0});
  // The second pair waits in the .hhh next to the flag. Had the flag been looked for in out, the
  // pair would have gone into the .flo.
  EXPECT_EQ(OutboundNames("out.002"), (Lines{"139c0002.bsy", "139c0002.flo", "139c0002.hhh"}));
  EXPECT_EQ(root_.Read("out.002/139c0002.hhh"), b + "\r\n^" + b_tic + "\r\n");
}

TEST_F(OutboundTest, PathsInFlowFilesAreInTheSystemsCharacterSet) {
  // The mailer opens the names as they stand in the file.
  const std::string directory("Транзит"_oem);
  const std::string name("Утилита.zip"_oem);
  // The configuration holds CP866 text, while the file itself is created under its converted name.
  config_.Passthrough = root_.File(directory);
  root_.Write(System(directory) + "/" + System(name), "data");
  const std::string file = config_.Passthrough + "/" + name;
  const std::string tic = Tic("a.tic");
  // If both spellings had the same bytes, the checks below could not tell whether a conversion
  // took place.
  ASSERT_NE(System(file), file);
  Queue(file, tic, {9, 100, 20, 0});
  EXPECT_EQ(root_.Read("out/00640014.clo"), System(file) + "\r\n^" + tic + "\r\n");
  // Read back through the same conversion: queued again, the file is not
  // listed twice (the name matched without regard to letter case) ...
  const std::string upper = config_.Passthrough + "/" + std::string("УТИЛИТА.ZIP"_oem);
  // This differs from the queued name in letter case alone, and the newer spelling replaces the
  // older one in the flow file.
  Queue(upper, Tic("b.tic"), {9, 100, 20, 0});
  EXPECT_EQ(root_.Read("out/00640014.clo"), System(upper) + "\r\n^" + root_.File("tic/b.tic") + "\r\n");
  EXPECT_FALSE(fs::exists(tic));
  EXPECT_TRUE(log_.Has("  " + FormatText(1056, {upper})));
  // ... and cleaning keeps the file while the flow file names it.
  CleanPassthrough(config_);
  // The flow file now has the name in capitals and the disk does not, so the match must ignore
  // case for Cyrillic letters as well.
  EXPECT_TRUE(fs::exists(System(file)));
  fs::remove(Out("00640014.clo"));
  CleanPassthrough(config_);
  EXPECT_FALSE(fs::exists(System(file)));
  EXPECT_TRUE(log_.Has("  " + FormatText(1105, {platform::FullPath(file)})));
}

TEST_F(OutboundTest, CleaningReadsTheFlowFilesOfEveryZone) {
  const std::string zone_two = Passing("zone2.zip");
  const std::string zone_point = Passing("point.zip");
  const std::string held = Passing("held.zip");
  const std::string elsewhere = Passing("elsewhere.zip");
  root_.Write("out.002/139c0002.flo", zone_two + "\r\n");
  // Zone 255 is 0ff. Point directories below a zone directory count too, and so does a path after
  // a ^.
  root_.Write("out.0ff/00010001.pnt/00000001.hlo", "^" + zone_point + "\r\n");
  // Directory and extension are in upper case here and must still be recognised.
  root_.Write("OUT.003/00010001.HHH", held + "\r\n");
  // Not a zone of this outbound: the mailer never reads it.
  root_.Write("out.old/00010001.flo", elsewhere + "\r\n");
  // The suffix old has letters that are not hexadecimal digits, so the flow file in out.old must
  // not protect elsewhere.zip.
  CleanPassthrough(config_);
  EXPECT_TRUE(fs::exists(zone_two));
  EXPECT_TRUE(fs::exists(zone_point));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_FALSE(fs::exists(elsewhere));
}

TEST_F(OutboundTest, CleaningKeepsQueuedPassthroughFilesAndDeletesTheRest) {
  const std::string queued = Passing("queued.zip");
  const std::string held = Passing("held.zip");
  const std::string pointed = Passing("POINTED.ZIP");
  const std::string sent = Passing("sent.zip");
  const std::string hidden = Passing(".hidden");
  // The three listings cover a path after ^, a bare one and one after #; the marker is not part of
  // the name.
  root_.Write("out/00640014.clo", "^" + queued + "\r\n");
  root_.Write("out/00640015.HHH", held + "\r\n");
  // The listed name is in lower case while the file is POINTED.ZIP, and the point directory ends
  // in .PNT.
  root_.Write("out/00640014.PNT/00000005.hlo", "#" + root_.File("pass/pointed.zip") + "\r\n");
  root_.Write("out/00640016.pkt", sent + "\r\n");  // no flow file
  CleanPassthrough(config_);
  EXPECT_TRUE(fs::exists(queued));
  EXPECT_TRUE(fs::exists(held));
  EXPECT_TRUE(fs::exists(pointed));
  // Named nowhere, yet kept: cleaning passes over this name, which begins with a dot.
  EXPECT_TRUE(fs::exists(hidden));
  EXPECT_FALSE(fs::exists(sent));
  // Message 1107 comes once, ahead of the line for the deleted file; files that stay are not
  // logged.
  EXPECT_EQ(log_.Lines(), (Lines{"  " + GetText(1107), "  " + FormatText(1105, {sent})}));
}

TEST_F(OutboundTest, APassthroughFileNoLongerNamedAnywhereIsDeleted) {
  const std::string file = Passing("a.zip");
  const std::string tic = Tic("a.tic");
  Queue(file, tic, {9, 100, 20, 0});
  CleanPassthrough(config_);
  EXPECT_TRUE(fs::exists(file));
  // The mailer has sent it and removed its flow file.
  fs::remove(Out("00640014.clo"));
  CleanPassthrough(config_);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(OutboundTest, CleaningDoesNothingWithoutPassthroughOrFiles) {
  // The directory exists but is empty; even message 1107 is left out then, as the check at the end
  // shows.
  CleanPassthrough(config_);
  config_.Passthrough.clear();
  CleanPassthrough(config_);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(OutboundTest, AnUnreadableOutboundDeletesNothing) {
  const std::string file = Passing("a.zip");
  config_.Outbound = root_.File("missing");
  // An outbound that cannot be listed must not pass for an empty one, since then nothing would be
  // named and a.zip would be deleted.
  EXPECT_THROW(CleanPassthrough(config_), IoError);
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(OutboundTest, ManyFilesForOneLinkAreQueuedInOneChangeOfItsFlowFile) {
  const std::string old = Passing("old.zip");
  const std::string old_tic = Tic("old.tic");
  Queue(old, old_tic, {9, 100, 20, 0});
  std::vector<QueuedFile> files;
  std::string expected;
  for (const std::string name : {"a", "b", "old"}) {
    files.push_back({root_.File("pass/" + name + ".zip"), Tic(name + "2.tic")});
    // old.zip is already there from the first queueing; it just gets a new TIC, old2.tic.
    if (name != "old") Passing(name + ".zip");
  }
  EXPECT_TRUE(QueueFiles(config_, files, {9, 100, 20, 0}, retry_));
  // The earlier old.zip entry loses its place at the front, so the result follows the order of
  // files: a, b, old.
  for (const QueuedFile& file : files) expected += file.FilePath + "\r\n^" + file.TicPath + "\r\n";
  // The file queued again is sent once, with its newest TIC.
  EXPECT_EQ(root_.Read("out/00640014.clo"), expected);
  EXPECT_FALSE(fs::exists(old_tic));
  int queueings = 0;
  for (const std::string& line : log_.Lines()) queueings += line == "  " + FormatText(1070, {"clo", "9:100/20"});
  // One line for the first queueing and one for the batch of three, rather than one a file.
  EXPECT_EQ(queueings, 2);
  // An empty list counts as success.
  EXPECT_TRUE(QueueFiles(config_, {}, {9, 100, 20, 0}, retry_));
}

TEST_F(OutboundTest, AFailedQueueingOfManyFilesAddsNoneOfThem) {
  fs::create_directory(Out("00640014.clo"));
  // A directory has taken the flow file's name, so the batch fails as a whole and the caller
  // learns it from the false result.
  EXPECT_FALSE(QueueFiles(config_, {{Passing("a.zip"), Tic("a.tic")}, {Passing("b.zip"), Tic("b.tic")}},
                          {9, 100, 20, 0}, retry_));
  EXPECT_TRUE(fs::is_directory(Out("00640014.clo")));
  // The flag is released after a failed batch too.
  EXPECT_FALSE(fs::exists(Out("00640014.bsy")));
}

TEST_F(OutboundTest, UnqueuedPathsAreThoseNoFlowOrHoldingFileNames) {
  const std::string queued = Tic("queued.tic");
  const std::string held = Tic("held.tic");
  const std::string pointed = Tic("pointed.tic");
  const std::string other_zone = Tic("zone.tic");
  const std::string orphan = Tic("orphan.tic");
  root_.Write("out/00640014.clo", "/x.zip\r\n^" + queued + "\r\n");
  root_.Write("out/00640015.hhh", "^" + held + "\r\n");
  root_.Write("out/00640014.pnt/00000005.hlo", "^" + pointed + "\r\n");
  root_.Write("out.002/139c0002.flo", "^" + other_zone + "\r\n");
  // The listed lines carry a ^ and the paths given do not, so the marker is dropped before
  // comparing. Four of the five are named somewhere, in a point directory and another zone as
  // well.
  EXPECT_EQ(UnqueuedPaths(config_, {queued, orphan, held, pointed, other_zone}), Lines{orphan});
  EXPECT_EQ(UnqueuedPaths(config_, {}), Lines{});
  config_.Outbound = root_.File("missing");
  // Returning the list instead would declare orphan unqueued although no flow file had been read.
  EXPECT_THROW(UnqueuedPaths(config_, {orphan}), IoError);
}

}  // namespace
}  // namespace arbolet
