/*
 * Drives the tosser as a whole: a test puts files and TICs into the inbound of a test node, sets
 * up its echoes and links, calls Run, and compares the directories, lists, flow files and log
 * lines that result. What a run leaves on disk and in the configuration stays for the next Run of
 * the same test, which is how retries, waiting files and later versions are played through. Setup
 * must therefore come before the Run it is meant for. Expected log lines and reasons are built
 * from the same catalogue numbers the tosser uses, so rewording a text breaks no test.
 */
#include "tic/tic_tosser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "filebase/area_lists.h"
#include "ftn/crc32.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/environment.h"
#include "shell/catalogue.h"
#include "text/cp866_literal.h"
#include "text/error.h"
#include "tic/tic_test_node.h"

namespace arbolet {
namespace {

using tic_testing::kDownlink;
using tic_testing::kPaused;
using tic_testing::kUplink;
using tic_testing::TestNode;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Pads to eight upper-case digits, as the tosser writes a CRC: 0xAB gives "000000AB". The buffer
// holds those eight and the terminating zero.
std::string Hex8(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The subjects and bodies of the packets in a directory.
struct Notice {
  std::string Subject;
  FtnAddress Dest;
  std::vector<std::string> Lines;
};
// Copies the fields out because each Packet dies at the end of its turn of the loop. Files come in
// whatever order the directory yields them, so a caller that cares about order has to sort. A
// complaint while loading a packet fails the running test.
std::vector<Notice> Notices(const std::string& directory) {
  std::vector<Notice> notices;
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() != ".pkt") continue;
    Packet packet;
    packet.Load(entry.path().generic_string(), [](std::string_view text) { ADD_FAILURE() << text; });
    for (const auto& message : packet.Messages())
      notices.push_back({message->Subject(), message->Dest(), message->Lines()});
  }
  return notices;
}

class TicTosserTest : public ::testing::Test {
 protected:
  // The reason of the last line of bad_tic.log.
  std::string LastReason() const {
    const std::string log = node_.Read("bad/bad_tic.log");
    if (log.size() < 2) return {};
    // The search starts three bytes before the end so that it passes over the CRLF closing the
    // last line. In "A\r\nB\r\n", six bytes long, it starts at 3, finds the break at 1, and the
    // last line begins at 3. With one line in the log nothing is found and the line begins at 0.
    const std::size_t start = log.rfind("\r\n", log.size() - 3);
    const std::string line = log.substr(start == std::string::npos ? 0 : start + 2);
    // date, time, name, reason
    std::size_t at = 0;
    // Each turn steps just past the next blank, so after three the position is at the reason,
    // whose own blanks are kept. This relies on TIC names without blanks.
    for (int blanks = 0; blanks < 3; ++blanks) at = line.find(' ', at) + 1;
    // The 2 taken off is the CRLF at the end of the line.
    return line.substr(at, line.size() - at - 2);
  }

  // Built anew for every test, since gtest makes a fresh fixture object each time; within one test
  // it carries its state from Run to Run.
  TestNode node_;
};

TEST_F(TicTosserTest, AGoodTicPutsTheFileInTheAreaAndForwardsItToTheDownlinks) {
  const std::uint32_t crc = node_.Arrive("good.zip", "good bytes");
  node_.TicFrom("0002aaaa.tic", "FILES", "good.zip", crc, "LDesc  more\r\nLDesc\r\n");
  node_.Run();

  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Read("files/area/good.zip"), "good bytes");
  // The description starts in column 14: "GOOD.ZIP" and five blanks, or thirteen blanks on a
  // continuation line. The second, empty LDesc adds no line here, yet it is passed on in the
  // forwarded TIC.
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "GOOD.ZIP     Some file\r\n             more\r\n");
  // The uplink is in SeenBy, the paused link gets nothing: one receiver.
  EXPECT_EQ(node_.Names("tic"), Names{"00030001.tic"});
  const std::string forwarded = node_.Read("tic/00030001.tic");
  // Start and end are compared separately because the node's own Path line between them carries
  // the time of the run.
  EXPECT_TRUE(forwarded.starts_with("Area FILES\r\nFile good.zip\r\nCRC " + Hex8(crc) +
                                    "\r\nDesc Some file\r\nLDesc more\r\nLDesc \r\nOrigin 2:5020/2\r\n"
                                    "From 2:5020/1\r\nTo 2:5020/3\r\n"
                                    "Path 2:5020/2 1000000000 Sun Sep 09 03:46:40 2001 UTC+2\r\nPath 2:5020/1 "))
      << forwarded;
  EXPECT_TRUE(forwarded.ends_with(" UTC+2\r\nSeenBy 2:5020/2\r\nSeenBy 2:5020/3\r\nPw down\r\n")) << forwarded;
  // The flow file is named after the receiver's net and node in hex: 5020 is 139c and 3 is 0003.
  // The file's line has no prefix, so the mailer leaves the file in the area after sending; the
  // "^" before the TIC tells it to delete that one.
  EXPECT_EQ(node_.Read("out/139c0003.clo"),
            node_.Path("files/area/good.zip") + "\r\n^" + node_.Path("tic/00030001.tic") + "\r\n");
  EXPECT_EQ(node_.Names("out"), Names{"139c0003.clo"});
  // A run that completed all its work leaves no journal behind.
  EXPECT_FALSE(node_.Exists("arbolet.Jnl"));
  EXPECT_FALSE(node_.Exists("bad/bad_tic.log"));
  EXPECT_TRUE(node_.Logged("* " + FormatText(1087, {"0002aaaa.tic"})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1079, {"good.zip", "FILES"})));
  EXPECT_TRUE(node_.Logged("  " + GetText(1104)));
  EXPECT_TRUE(node_.Logged("* " + GetText(1109)));
}

// Sends one TIC per row through a run of its own, so the last line of the log belongs to that row.
// All rows name the same arrived file or a faulty name, and a rejection that took the file away
// would spoil the rows after it.
TEST_F(TicTosserTest, EachFailedCheckRejectsTheTicWithItsReasonAndLeavesTheFile) {
  // Set for the row whose CRC 12345678 differs from that of the arrived bytes.
  node_.base.FindEcho("FILES")->Paranoia = kUseCRC;
  auto down = std::make_unique<FileEcho>("DOWNECHO");
  down->State = EchoState::kDown;
  // Makes the sender a rightful uplink, so that only the echo's state is left as the cause of the
  // refusal.
  down->Uplinks = {kUplink};
  node_.base.AddEcho(std::move(down));
  // Has an area but no uplinks, so a known link with the right password is still refused as a
  // sender.
  auto closed = std::make_unique<FileEcho>("CLOSED");
  closed->Area = &node_.Area();
  node_.base.AddEcho(std::move(closed));
  const std::uint32_t crc = node_.Arrive("f.zip", "data");
  const std::string std_lines = "File f.zip\r\nCRC " + Hex8(crc) + "\r\n";
  // The rows also show the order of the checks. "Pw UP" gets past the password check, which
  // therefore ignores case, and fails on the missing Area line instead. File and Replaces names
  // are cut to the part after the last slash or backslash before they are judged, so "dir/" and
  // "C:\" are reported as empty and "../.." as "..", while the echo name "../x" is reported whole.
  const struct {
    std::string Tic;
    std::string Reason;
  } rows[] = {
      {"Area FILES\r\n" + std_lines + "From 2:5020/2\r\nTo 2:5020/9\r\nPw up\r\n", GetText(1088)},
      {"Area FILES\r\n" + std_lines + "From 2:5020/77\r\nPw up\r\n", GetText(1091)},
      {"Area FILES\r\n" + std_lines + "From 2:5020/2\r\nPw wrong\r\n", GetText(1092)},
      {std_lines + "From 2:5020/2\r\nPw UP\r\n", GetText(1093)},
      {"Area DOWNECHO\r\n" + std_lines + "From 2:5020/2\r\nPw up\r\n", GetText(1110)},
      {"Area FILES\r\n" + std_lines + "From 2:5020/1\r\nPw up\r\n", GetText(1090)},
      {"Area NOSUCH\r\n" + std_lines + "From 2:5020/3\r\nPw down\r\n", FormatText(1094, {"NOSUCH"})},
      {"Area CLOSED\r\n" + std_lines + "From 2:5020/3\r\nPw down\r\n", FormatText(1097, {"2:5020/3", "CLOSED"})},
      {"Area FILES\r\nFrom 2:5020/2\r\nPw up\r\n", GetText(1098)},
      {"Area FILES\r\nFile f.zip\r\nCRC 12345678\r\nFrom 2:5020/2\r\nPw up\r\n", FormatText(1101, {Hex8(crc)})},
      {"Area FILES\r\nFile dir/\r\nFrom 2:5020/2\r\nPw up\r\n", FormatText(1120, {"File", ""})},
      {"Area FILES\r\nFile ../..\r\nFrom 2:5020/2\r\nPw up\r\n", FormatText(1120, {"File", ".."})},
      {"Area FILES\r\nFile -rf\r\nFrom 2:5020/2\r\nPw up\r\n", FormatText(1120, {"File", "-rf"})},
      {"Area FILES\r\nFile r1.TIC\r\nFrom 2:5020/2\r\nPw up\r\n", FormatText(1120, {"File", "r1.TIC"})},
      {"Area FILES\r\n" + std_lines + "FullName a\x01z\r\nFrom 2:5020/2\r\nPw up\r\n",
       FormatText(1120, {"FullName", "a\x01z"})},
      {"Area FILES\r\n" + std_lines + "Replaces C:\\\r\nFrom 2:5020/2\r\nPw up\r\n",
       FormatText(1120, {"Replaces", ""})},
      {"Area FILES\r\n" + std_lines + "Magic TWO WORDS\r\nFrom 2:5020/2\r\nPw up\r\n",
       FormatText(1120, {"Magic", "TWO WORDS"})},
      {"Area ../x\r\n" + std_lines + "From 2:5020/2\r\nPw up\r\n", FormatText(1121, {"../x"})},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Reason);
    // A new name per row, r1.tic, r2.tic and so on, so that finding it in bad/ proves this row's
    // TIC was moved there and not an earlier one.
    const std::string name = "r" + std::to_string(++n) + ".tic";
    node_.Write("in/" + name, row.Tic);
    node_.Run();
    EXPECT_EQ(LastReason(), row.Reason);
    EXPECT_TRUE(node_.Exists("bad/" + name));
    EXPECT_EQ(node_.Names("in"), Names{"f.zip"});
    EXPECT_TRUE(node_.Logged("? " + FormatText(1055, {name, row.Reason})));
  }
  // Across all rows nothing was placed, no area was created for the unknown echo, and nothing was
  // written for a link.
  EXPECT_EQ(node_.Names("files/area"), Names{});
  EXPECT_EQ(node_.Names("auto"), Names{});
  EXPECT_EQ(node_.Names("tic"), Names{});
  EXPECT_EQ(node_.Names("out"), Names{});
}

TEST_F(TicTosserTest, APassthroughEchoWithoutItsDirectoryIsRejectedToo) {
  node_.Arrive("p.zip", "p");
  node_.TicFrom("p.tic", "PASS", "p.zip", Crc32("p"));
  // Takes away the only place a file of the PASS echo could go, as such an echo has no area of its
  // own.
  node_.config.Passthrough.clear();
  node_.Run();
  EXPECT_EQ(LastReason(), GetText(1102));
  EXPECT_EQ(node_.Names("in"), Names{"p.zip"});
}

TEST_F(TicTosserTest, AnAwaitingEchoComesAliveAndADownEchoTakesTheNodesOwnFiles) {
  node_.Echo().State = EchoState::kAwaiting;
  node_.TicFrom("a.tic", "FILES", "a.zip", node_.Arrive("a.zip", "a"));
  node_.Run();
  EXPECT_EQ(node_.Echo().State, EchoState::kAlive);
  // The new state has to reach the control file as well, or it would be lost when the base is next
  // loaded.
  EXPECT_NE(node_.Read("FileArea.Ctl").find("State             Alive"), std::string::npos);

  node_.Echo().State = EchoState::kDown;
  node_.Arrive("own.zip", "own");
  // The node's own address as both sender and addressee, with the hatch password, marks a file the
  // node sends out itself; this is what opens an echo that is down.
  node_.Write("in/own.tic", "Area FILES\r\nFile own.zip\r\nFrom 2:5020/1\r\nTo 2:5020/1\r\nPw HATCH!\r\n");
  node_.Run();
  EXPECT_EQ(node_.Read("files/area/own.zip"), "own");
  EXPECT_TRUE(node_.Logged("  " + GetText(1089)));
  EXPECT_EQ(node_.Echo().State, EchoState::kDown);
  // Without a configured hatch password nothing passes as the node's own.
  node_.config.HatchPw.clear();
  node_.Arrive("own2.zip", "own2");
  // The empty Pw equals the cleared hatch password, so a plain comparison of the two would let
  // this TIC in as the node's own.
  node_.Write("in/own2.tic", "Area FILES\r\nFile own2.zip\r\nFrom 2:5020/1\r\nTo 2:5020/1\r\nPw\r\n");
  node_.Run();
  EXPECT_EQ(LastReason(), GetText(1090));
}

TEST_F(TicTosserTest, AnUnknownEchoFromAnAutoCreateLinkGetsAnAreaAndNotices) {
  node_.TicFrom("n.tic", "NEWECHO", "n.zip", node_.Arrive("n.zip", "n"));
  node_.Run();
  const FileEcho* echo = node_.base.FindEcho("NEWECHO");
  ASSERT_TRUE(echo);
  ASSERT_TRUE(echo->Area);
  EXPECT_EQ(echo->Area->Name, "FileEcho: NEWECHO");
  EXPECT_EQ(echo->Area->Group, "FileEcho");
  EXPECT_EQ(echo->Uplinks, AddressSet{kUplink});
  EXPECT_EQ(node_.Read("auto/NEWECHO/n.zip"), "n");
  EXPECT_EQ(node_.Read("auto/NEWECHO/files.bbs"), "N.ZIP        Some file\r\n");
  EXPECT_TRUE(node_.Logged("  " + FormatText(1060, {"2:5020/2", "NEWECHO"})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1061, {"FileEcho: NEWECHO"})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1095, {"2:5020/2", "NEWECHO"})));
  // Two notices (new echo, new uplink), each to the sysop and the linked
  // uplink that asked for notices.
  std::vector<Notice> notices = Notices(node_.Path("in"));
  ASSERT_EQ(notices.size(), 4u);
  // Puts the packets into a fixed order: "New file echo" sorts before "New uplink", and within a
  // subject node 1, the sysop, before node 2, the uplink.
  std::sort(notices.begin(), notices.end(), [](const Notice& a, const Notice& b) {
    return std::tie(a.Subject, a.Dest.Node) < std::tie(b.Subject, b.Dest.Node);
  });
  EXPECT_EQ(notices[0].Subject, "New file echo");
  EXPECT_EQ(notices[0].Dest, tic_testing::kOurs);
  EXPECT_EQ(notices[1].Dest, kUplink);
  EXPECT_EQ(notices[2].Subject, "New uplink");
  // The poster writes CP866 "Н" and "р" as Latin letters.
  const auto latin = [](std::string text) {
    for (char& c : text) c = c == '\x8D' ? 'H' : c == '\xE0' ? 'p' : c;
    return text;
  };
  // The last line is built from the platform tag because it differs between the systems the tests
  // run on.
  const std::vector<std::string> body = {latin(GetText(1058)), "", latin(FormatText(1062, {"2:5020/2"})),
                                         "NEWECHO", "", "--- Arbolet 2.20/" + std::string(platform::kPlatformTag)};
  EXPECT_EQ(notices[0].Lines, body);
  // The control file was written as soon as the echo was made.
  EXPECT_NE(node_.Read("FileArea.Ctl").find("'FileEcho: NEWECHO'"), std::string::npos);
}

TEST_F(TicTosserTest, AnAutoCreateLinkWithoutAutoLinkCreatesTheEchoAndIsThenRejected) {
  // Leaves the link the right to create echoes but not to be linked to them. The echo and its
  // directory are made first, and the check of the sender then fails because the uplink set is
  // empty.
  node_.config.FindLink(kUplink)->Flags = kAutoCreate;
  node_.TicFrom("n.tic", "NEWECHO", "n.zip", node_.Arrive("n.zip", "n"));
  node_.Run();
  ASSERT_TRUE(node_.base.FindEcho("NEWECHO"));
  EXPECT_TRUE(node_.base.FindEcho("NEWECHO")->Uplinks.empty());
  EXPECT_EQ(LastReason(), FormatText(1097, {"2:5020/2", "NEWECHO"}));
  EXPECT_TRUE(fs::is_directory(node_.Path("auto/NEWECHO")));
  EXPECT_EQ(node_.Names("in").size(), 2u);  // the file and the notice's packet
}

TEST_F(TicTosserTest, ADuplicateIsDroppedOrRejected) {
  // Written straight to disk, with no TIC and no list entry: a duplicate is recognised by the
  // bytes already in the area, not by a record of earlier imports.
  node_.Write("files/area/d.zip", "same");
  node_.TicFrom("d.tic", "FILES", "d.zip", node_.Arrive("d.zip", "same"));
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_TRUE(node_.Logged("  " + FormatText(1073, {node_.Path("in/d.zip")})));
  EXPECT_TRUE(node_.Logged("? " + GetText(1076)));
  EXPECT_EQ(node_.Names("tic"), Names{});

  // With this flag the same duplicate is rejected, and its file stays in the inbound instead of
  // being deleted.
  node_.Echo().Paranoia = kKeepDupes;
  node_.TicFrom("d.tic", "FILES", "d.zip", node_.Arrive("d.zip", "same"));
  node_.Run();
  EXPECT_EQ(LastReason(), FormatText(1078, {node_.Path("files/area/d.zip")}));
  EXPECT_EQ(node_.Names("in"), Names{"d.zip"});
  // Other bytes under the same name are a new version, no duplicate.
  node_.Echo().Paranoia = 0;
  node_.Arrive("d.zip", "newer");
  node_.TicFrom("d2.tic", "FILES", "d.zip", 0);
  node_.Run();
  EXPECT_EQ(node_.Read("files/area/d.zip"), "newer");
}

TEST_F(TicTosserTest, ReplacesDeletesTheOldFileOnlyOnceTheNewOneIsInPlaceAndNeverTheNewOne) {
  node_.Write("files/area/old.zip", "old");
  node_.Write("files/area/files.bbs", "OLD.ZIP      Old one\r\nKEEP.ZIP     Kept\r\n");
  node_.Write("files/area/keep.zip", "keep");
  // The TIC says OLD.ZIP while the disk has old.zip: the file is found regardless of case, and its
  // line leaves the list too. The log names it as the TIC spelled it.
  node_.TicFrom("r.tic", "FILES", "new.zip", node_.Arrive("new.zip", "new"), "Replaces OLD.ZIP\r\n");
  node_.Run();
  EXPECT_EQ(node_.Names("files/area"), (Names{"files.bbs", "keep.zip", "new.zip"}));
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "KEEP.ZIP     Kept\r\nNEW.ZIP      Some file\r\n");
  EXPECT_TRUE(node_.Logged("  " + FormatText(1081, {node_.Path("files/area/OLD.ZIP")})));

  // A Replaces that names the file itself, in other letters, keeps the new
  // file.
  node_.TicFrom("s.tic", "FILES", "new.zip", node_.Arrive("new.zip", "newer"), "Replaces NEW.ZIP\r\n");
  node_.Run();
  EXPECT_EQ(node_.Read("files/area/new.zip"), "newer");
  EXPECT_NE(node_.Read("files/area/files.bbs").find("NEW.ZIP"), std::string::npos);

  // Masks are refused; IgnoreReplaces leaves the old file alone.
  node_.TicFrom("t.tic", "FILES", "third.zip", node_.Arrive("third.zip", "3"), "Replaces *.zip\r\n");
  node_.Run();
  EXPECT_TRUE(node_.Logged("? " + FormatText(1083, {"*.zip"})));
  node_.Echo().Paranoia = kIgnoreReplaces;
  node_.TicFrom("u.tic", "FILES", "fourth.zip", node_.Arrive("fourth.zip", "4"), "Replaces keep.zip\r\n");
  node_.Run();
  EXPECT_EQ(node_.Names("files/area"), (Names{"files.bbs", "fourth.zip", "keep.zip", "new.zip", "third.zip"}));
}

TEST_F(TicTosserTest, AFullNameRenamesTheFileAndTheListAndTheForwardedTicNameIt) {
  node_.config.Formatting = 2;  // the layout that holds long names
  node_.TicFrom("f.tic", "FILES", "LONGNA~1.ZIP", node_.Arrive("LONGNA~1.ZIP", "long"),
                "FullName Long Name Of File.zip\r\n");
  node_.Run();
  EXPECT_EQ(node_.Names("files/area"), (Names{"Long Name Of File.zip", "files.bbs"}));
  // The quotes keep a name with blanks apart from the description that follows it.
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "\"LONG NAME OF FILE.ZIP\" Some file\r\n");
  EXPECT_TRUE(node_.Logged("  " + FormatText(1112, {"LONGNA~1.ZIP", "Long Name Of File.zip"})));
  const std::string forwarded = node_.Read("tic/00030001.tic");
  // The short name is gone from the forwarded TIC: File and FullName both carry the name the file
  // has on disk, which is also the one in the flow file.
  EXPECT_NE(forwarded.find("\r\nFile Long Name Of File.zip\r\nFullName Long Name Of File.zip\r\n"), std::string::npos)
      << forwarded;
  EXPECT_EQ(node_.Read("out/139c0003.clo").substr(0, node_.Path("files/area/Long Name Of File.zip").size()),
            node_.Path("files/area/Long Name Of File.zip"));
}

TEST_F(TicTosserTest, AMagicNameJoinsTheMagicListOrUpdatesARecordMarkedForIt) {
  node_.config.MagicFiles = node_.Path("freq.als");
  node_.TicFrom("m.tic", "FILES", "nodelist.z45", node_.Arrive("nodelist.z45", "nl"), "Magic nodelist\r\n");
  node_.Run();
  // The name is stored in upper case, and the "@" marks a record the tosser may update later.
  EXPECT_NE(node_.Read("freq.als").find("\r\n@NODELIST " + node_.Path("files/area/nodelist.z45") + "\r\n"),
            std::string::npos)
      << node_.Read("freq.als");
  // The false makes this a record without the mark, so "Magic FIXED" below must leave its path
  // alone, while the marked NODELIST moves on from z45 to z52.
  node_.base.Magic()->Put({"FIXED", "/somewhere/else", false});
  node_.TicFrom("n.tic", "FILES", "nodelist.z52", node_.Arrive("nodelist.z52", "nl2"), "Magic NODELIST\r\n");
  node_.TicFrom("o.tic", "FILES", "other.zip", node_.Arrive("other.zip", "o"), "Magic FIXED\r\n");
  node_.Run();
  const std::string list = node_.Read("freq.als");
  EXPECT_NE(list.find("@NODELIST " + node_.Path("files/area/nodelist.z52") + "\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nFIXED /somewhere/else\r\n"), std::string::npos) << list;
}

TEST_F(TicTosserTest, DownlinksInSeenByTheOriginUnknownAndPausedLinksGetNothing) {
  Link extra{{2, 5020, 5, 0}, 0, kHold, "five"};
  node_.config.AddLink(extra);
  Link sixth{{2, 5020, 6, 0}, 0, kNormal, "six"};
  node_.config.AddLink(sixth);
  // Each address but 2:5020/3 has its own reason to get nothing in the first run: 2 and 6 are in
  // SeenBy, 5 is the origin, 7 has no link in the configuration, and the remaining one is paused.
  node_.Echo().Downlinks = {kUplink, kDownlink, kPaused, {2, 5020, 5, 0}, {2, 5020, 6, 0}, {2, 5020, 7, 0}};
  node_.TicFrom("s.tic", "FILES", "s.zip", node_.Arrive("s.zip", "s"), "Seenby 2:5020/6\r\n");
  node_.Write("in/s.tic", node_.Read("in/s.tic") + "Origin 2:5020/5\r\n");
  node_.Run();
  EXPECT_EQ(node_.Names("out"), Names{"139c0003.clo"});
  // Even the uplink gets the file back when SeenBy does not hold it.
  node_.TicFrom("t.tic", "FILES", "t.zip", node_.Arrive("t.zip", "t"));
  // Overwrites the TIC with one that has no SeenBy lines and an origin outside the downlinks, so
  // links 2, 3, 5 and 6 all qualify now; the paused and the unknown one still do not.
  node_.Write("in/t.tic", "Area FILES\r\nFile t.zip\r\nOrigin 2:5020/9\r\nFrom 2:5020/2\r\nPw up\r\n");
  node_.Run();
  // The first letter of the extension follows the link's flavour: "h" for the link set to kHold,
  // "f" for the one set to kNormal.
  EXPECT_EQ(node_.Names("out"), (Names{"139c0002.clo", "139c0003.clo", "139c0005.hlo", "139c0006.flo"}));
  // Every TIC of the round lists all its receivers.
  for (const std::string& tic : node_.Names("tic")) {
    const std::string text = node_.Read("tic/" + tic);
    // The directory still holds the TIC of the first run, whose SeenBy is a different one.
    if (text.find("File t.zip") == std::string::npos) continue;
    // Every receiver sees the full list, not just itself, so that none of them sends the file on
    // to another.
    EXPECT_NE(text.find("SeenBy 2:5020/2\r\nSeenBy 2:5020/3\r\nSeenBy 2:5020/5\r\nSeenBy 2:5020/6\r\nPw "),
              std::string::npos)
        << text;
  }
}

TEST_F(TicTosserTest, AHookRunsWithThePlacedFileItsNameAndExtension) {
  // The script writes its arguments, each followed by "|", to a file beside itself. A path split
  // at the blank in "my file.zip" would show up as an extra bar. The exit code 3 is there to be
  // found in the log.
  const std::string script = node_.Write("hook.sh", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args\"\nexit 3\n");
  fs::permissions(script, fs::perms{0755});  // throws, failing the test, when refused
  // The first word of a hook is its list of masks, separated by semicolons; the rest is the
  // command. The *.txt hook must not fire for a zip.
  node_.Echo().Hooks = {"*.txt echo never", "*.zip;*.arj " + script + " --fixed"};
  node_.TicFrom("h.tic", "FILES", "my file.zip", node_.Arrive("my file.zip", "h"));
  node_.Run();
  EXPECT_EQ(node_.Read("args"), "--fixed|" + node_.Path("files/area/my file.zip") + "|my file.zip|.zip|");
  EXPECT_TRUE(node_.Logged("* " + FormatText(1084, {script + " --fixed"})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1086, {3})));
  node_.Echo().Hooks = {"* /no/such/program"};
  node_.TicFrom("i.tic", "FILES", "x", node_.Arrive("x", "x"));
  node_.Run();
  // The 2 is ENOENT: the program could not be started, which is logged with another text than a
  // program that ran and returned an error.
  EXPECT_TRUE(node_.Logged("? " + FormatText(1085, {2})));
}

TEST_F(TicTosserTest, AFileThatCannotBeMovedStaysWithItsTicForTheNextRun) {
  fs::create_directories(node_.Path("files/area/m.zip"));  // a directory where the file should go
  node_.TicFrom("m.tic", "FILES", "m.zip", node_.Arrive("m.zip", "m"));
  node_.Run();
  EXPECT_EQ(node_.Names("in"), (Names{"m.tic", "m.zip"}));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1080, {EISDIR, node_.Path("files/area/m.zip")})));
  EXPECT_EQ(node_.Names("tic"), Names{});
  EXPECT_EQ(node_.Names("out"), Names{});
  // The description may be written only once the file is in place, or the list would name a file
  // the area does not have.
  EXPECT_FALSE(node_.Exists("files/area/files.bbs"));
  fs::remove(node_.Path("files/area/m.zip"));
  node_.Run();
  EXPECT_EQ(node_.Read("files/area/m.zip"), "m");
  EXPECT_EQ(node_.Names("in"), Names{});
}

TEST_F(TicTosserTest, ATicBeforeItsFileWaitsAWeekAndIsRejectedThen) {
  // The CRC is 0 as there are no bytes to compute it from yet; the file is accepted with it when
  // it arrives.
  const std::string tic = node_.TicFrom("w.tic", "FILES", "w.zip", 0);
  node_.Run();
  EXPECT_TRUE(node_.Logged("? " + FormatText(1124, {node_.Path("in/w.zip")})));
  EXPECT_EQ(node_.Names("in"), Names{"w.tic"});
  node_.Arrive("w.zip", "late");
  node_.Run();
  EXPECT_EQ(node_.Read("files/area/w.zip"), "late");

  const std::string old = node_.TicFrom("o.tic", "FILES", "o.zip", 0);
  // The age is taken from the time stamp of the TIC file, so the test sets it back by 169 hours,
  // one more than a week.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(24 * 7 + 1));
  node_.Run();
  EXPECT_EQ(LastReason(), FormatText(1099, {node_.Path("in/o.zip")}));
}

TEST_F(TicTosserTest, APassthroughFileWaitsInItsDirectoryUntilNoFlowFileNamesIt) {
  node_.TicFrom("p.tic", "PASS", "p.zip", node_.Arrive("p.zip", "pass"));
  node_.Run();
  EXPECT_EQ(node_.Read("pass/p.zip"), "pass");
  EXPECT_EQ(node_.Read("out/139c0003.clo"),
            node_.Path("pass/p.zip") + "\r\n^" + node_.Path("tic/00030001.tic") + "\r\n");
  EXPECT_FALSE(node_.Exists("files/area/files.bbs"));
  // A run with no TICs at all still looks through the passthrough directory; it keeps the file
  // because the flow file names it.
  node_.Run();
  EXPECT_TRUE(node_.Exists("pass/p.zip"));
  fs::remove(node_.Path("out/139c0003.clo"));  // the mailer sent it
  node_.Run();
  EXPECT_FALSE(node_.Exists("pass/p.zip"));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1105, {node_.Path("pass/p.zip")})));
}

TEST_F(TicTosserTest, AFlowFileThatCannotBeWrittenKeepsTheTicAndItsForwardedTicGoes) {
  // A plain file stands where the outbound directory should be, so no flow file can be created
  // below it.
  node_.config.Outbound = node_.Write("not-a-directory", "");
  node_.TicFrom("q.tic", "FILES", "q.zip", node_.Arrive("q.zip", "q"));
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{"q.tic"});
  EXPECT_EQ(node_.Read("files/area/q.zip"), "q");
  // The TIC for the link was written before queueing failed. As no flow file names it, it is
  // deleted again, and the next run writes a new one.
  EXPECT_EQ(node_.Names("tic"), Names{});
  EXPECT_TRUE(node_.Exists("arbolet.Jnl"));
  // The next run, with the outbound back, finishes the work.
  node_.config.Outbound = node_.Path("out");
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Names("out"), Names{"139c0003.clo"});
  EXPECT_FALSE(node_.Exists("arbolet.Jnl"));
  // One line, although two runs dealt with the file.
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "Q.ZIP        Some file\r\n");
}

TEST_F(TicTosserTest, ManyTicsIntoOneAreaWriteItsListOnceAndEachLinksFlowFileOnce) {
  node_.Write("files/area/files.bbs", "ZZZ.ZIP      Last\r\n");
  for (int i = 0; i < 30; ++i) {
    // Starting at 100 keeps every number at three digits, so sorting by name gives the numeric
    // order the list is checked for, whatever order the TICs are taken in.
    const std::string name = "f" + std::to_string(100 + i) + ".zip";
    node_.TicFrom("t" + std::to_string(i) + ".tic", "FILES", name, node_.Arrive(name, name));
  }
  node_.Run();
  int flow_writes = 0;
  for (const std::string& line : node_.LogLines()) {
    // Counts the log line for a changed flow file of this link; queueing file by file would give
    // 30 of them.
    if (line.find(FormatText(1070, {"clo", "2:5020/3"})) != std::string::npos) ++flow_writes;
  }
  EXPECT_EQ(flow_writes, 1);
  const std::string list = node_.Read("files/area/files.bbs");
  EXPECT_TRUE(list.starts_with("F100.ZIP     Some file\r\nF101.ZIP")) << list;
  EXPECT_TRUE(list.ends_with("F129.ZIP     Some file\r\nZZZ.ZIP      Last\r\n")) << list;
  EXPECT_EQ(node_.Names("tic").size(), 30u);
  EXPECT_EQ(node_.Names("in"), Names{});
}

}  // namespace
}  // namespace arbolet
