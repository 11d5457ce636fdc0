/*
 * Runs the file-search robot end to end on a small node built for each test. Send writes requests
 * into a packet in the inbound directory, Run lets the finder answer them, and Posted loads the
 * packets found there afterwards. Send has to come first, and the path it returns goes to Posted,
 * which would otherwise count the request packet as an answer. The last two tests call FindFiles
 * directly and check the gathered result instead of a message.
 */
#include "robots/find_mode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/file_system.h"
#include "robots/finder_search.h"
#include "robots/robots_test_support.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::Lines;

// Names the requester, the subject and every file found with its size.
const char* const kAnswerScript =
    "'Hello, ' + FirstName + ' ' + LastName + '!'\n"
    "'You asked for: ' + Subj\n"
    "'From ' + OrigAddr + ': ' + IntToStr(TotalFiles) + ' files'\n"
    "//AreaLoop\n"
    "'Area ' + AreaName\n"
    "//FileLoop\n"
    "FileName + ' ' + IntToStr(FileSize)\n"
    "//EndFileLoop\n"
    "//EndAreaLoop\n";

// The defaults describe a request that the finder accepts, to a listed robot name in an area with
// a definition. A test changes just the fields that matter to it, so a refusal has one cause.
struct Search {
  std::string Area = "Netmail";
  std::string From = "Vasya Pupkin";
  std::string Orig = "2:5020/2";
  std::string To = "Finder";
  std::string Subject;
  std::string MsgId = "2:5020/2 12345678";
};

// The constructor leaves the node ready to answer: two definitions sharing one script, and two
// areas whose entries differ in how masks, phrases and the disk treat them. Tests may still change
// config_ or rewrite Answer.Scr before Run.
class FindModeTest : public testing_support::RobotNode {
 protected:
  FindModeTest() {
    // The second name is a mask, so mail to "FileFinder" is taken as well.
    config_.FinderRobots = {"Finder", "FileFind*"};
    AddDefinition("Netmail");
    AddDefinition("R50.FILES");
    home_.Write("Answer.Scr", kAnswerScript);
    FileArea& soft = AddArea("Soft");
    AddFile(soft, "DOOM.ZIP", "doom!", {"Doom shareware"});
    // Phrases are case-sensitive: "sound blaster" is found in this entry but not in README.TXT,
    // which spells it with capitals.
    AddFile(soft, "SB16.DRV", "driver", {"Driver for the", "Creative sound blaster 16"});
    AddFile(soft, "README.TXT", "read me", {"Sound Blaster? No."});
    // Its name matches *.ZIP, yet it has no file on disk, so no answer may list it.
    AddFile(soft, "GONE.ZIP", "", {"A file that was deleted"}, /*on_disk=*/false);
    FileArea& games = AddArea("Games");
    AddFile(games, "QUAKE.ZIP", "quake 1.06", {"Quake"});
  }

  // To, Dest and Subject stay unset here, because the answer takes them from the request.
  void AddDefinition(const std::string& area) {
    PostRequest definition;
    definition.Area = area;
    definition.From = "File Finder";
    definition.Orig = Address("2:5020/1.5");
    definition.Script = "Answer.Scr";
    config_.FinderAreas.push_back(definition);
  }

  void AddFile(FileArea& area, const std::string& name, const std::string& contents, Lines lines,
               bool on_disk = true) {
    auto entry = std::make_unique<FileEntry>();
    entry->FileName = name;
    entry->Lines = std::move(lines);
    entry->Size = 1;  // what the list said; the disk tells the truth
    area.Entries.Append(std::move(entry));
    if (on_disk) home_.Write("areas/" + area.Name + "/" + name, contents);
  }

  // A packet of the requests in the inbound, as a link's tosser sends it.
  std::string Send(const std::vector<Search>& requests, const std::string& name = "") {
    Packet packet;
    packet.Create(Address("2:5020/2"), config_.PrimaryAddr, config_.Inbound);
    if (!name.empty()) packet.SetFileName(config_.Inbound + "/" + name);
    for (const Search& request : requests) {
      auto message = std::make_unique<PacketMessage>();
      message->SetArea(request.Area);
      message->SetFrom(request.From);
      message->SetTo(request.To);
      message->SetOrig(Address(request.Orig));
      message->SetMsgId(request.MsgId);
      // An echo request carries a blank destination; netmail is addressed to the node itself.
      message->SetDest(request.Area == "Netmail" ? config_.PrimaryAddr : FtnAddress{});
      message->SetSubject(request.Subject);
      message->AddLine("Please.");
      packet.Add(std::move(message));
    }
    packet.Save();
    return packet.FileName();
  }

  // The area base goes in as a callable, which lets another test pass one that throws.
  void Run() {
    RunFinder(config_, [this]() -> AreaBase& { return base_; });
  }

  // The messages of every packet in the inbound but `except`.
  std::vector<std::unique_ptr<Packet>> Posted(const std::vector<std::string>& except) {
    std::vector<std::unique_ptr<Packet>> posted;
    for (const auto& file : platform::ListDirectory(config_.Inbound, platform::Entries::kFilesOnly)) {
      const std::string path = config_.Inbound + "/" + file.Name;
      // Whole paths are compared, so `except` must hold them spelled as the inbound directory, a
      // slash and the file name.
      if (std::find(except.begin(), except.end(), path) != except.end()) continue;
      posted.push_back(std::make_unique<Packet>());
      posted.back()->Load(path);
    }
    return posted;
  }
};

TEST_F(FindModeTest, AnAnswerListsTheFilesOnDiskThatTheSubjectsTermsMatch) {
  Search request;
  // The mask takes DOOM.ZIP, GONE.ZIP and QUAKE.ZIP, the phrase takes SB16.DRV. GONE.ZIP then
  // drops out for want of a file, which leaves three files in two areas.
  request.Subject = "*.ZIP \"sound blaster\"";
  const std::string sent = Send({request});
  const std::string bytes = platform::ReadWholeFile(sent);
  Run();

  EXPECT_EQ(platform::ReadWholeFile(sent), bytes) << "the request's packet is never changed";
  const auto posted = Posted({sent});
  ASSERT_EQ(posted.size(), 1u);
  const Packet& packet = *posted[0];
  // The packet travels from the robot's address to the node's own, while the message inside goes
  // from the definition's address to the requester.
  EXPECT_EQ(packet.Orig(), config_.RobotAddr);
  EXPECT_EQ(packet.Dest(), config_.PrimaryAddr);
  EXPECT_EQ(packet.Password(), "PKTPW");
  ASSERT_EQ(packet.Count(), 1u);
  const PacketMessage& answer = packet.At(0);
  EXPECT_FALSE(answer.IsEcho());
  EXPECT_EQ(answer.From(), "File Finder");
  EXPECT_EQ(answer.To(), "Vasya Pupkin");
  EXPECT_EQ(answer.Orig(), Address("2:5020/1.5"));
  EXPECT_EQ(answer.Dest(), Address("2:5020/2"));
  EXPECT_EQ(answer.Subject(), request.Subject);
  EXPECT_EQ(answer.Reply(), request.MsgId);
  // rfind with position 0 is a prefix test: the address is fixed, the serial after it is not.
  EXPECT_EQ(answer.MsgId().rfind("2:5020/1.5 ", 0), 0u);
  // The sizes 5, 6 and 10 are the byte counts written to disk, not the 1 that each entry claims.
  EXPECT_EQ(answer.Lines(),
            (Lines{"Hello, Vasya Pupkin!", "You asked for: " + request.Subject, "From 2:5020/1.5: 3 files",
                   "Area Soft", "DOOM.ZIP 5", "SB16.DRV 6", "Area Games", "QUAKE.ZIP 10"}));
  EXPECT_TRUE(Logged(GetText(303), 3));
  EXPECT_TRUE(Logged(FormatText(300, {"Netmail"}), 1));
  EXPECT_TRUE(Logged("From: Vasya Pupkin, 2:5020/2", 2));
  EXPECT_TRUE(Logged("Subj: " + request.Subject, 2));
}

// One packet holds six requests and the only valid one comes last, so those passed over before it
// must not stop the run.
TEST_F(FindModeTest, OnlyRequestsToTheRobotInAnAreaOfADefinitionAreAnsweredAndOnlyWhenSomethingIsFound) {
  Search echo;
  // The definition spells this area in capitals: area names match without regard to case, and the
  // answer bears the definition's spelling.
  echo.Area = "r50.files";
  echo.To = "FileFinder";
  echo.Subject = "quake.zip";
  Search undefined = echo;
  undefined.Area = "R50.OTHER";
  Search person = echo;
  person.To = "Sysop";
  Search nothing;
  nothing.Subject = "*.RAR \"no such words\"";
  // This request has the name and address that the finder's own answers bear. Its "*" would match
  // every file, so only the sender can be the reason it gets no answer.
  Search own;
  own.From = "File Finder";
  own.Orig = "2:5020/1.5";
  own.To = "Finder";
  own.Subject = "*";
  Search empty;
  // Blanks alone give no terms, and without terms nothing matches.
  empty.Subject = "   ";
  const std::string sent = Send({undefined, person, nothing, own, empty, echo});
  Run();
  const auto posted = Posted({sent});
  ASSERT_EQ(posted.size(), 1u);
  const PacketMessage& answer = posted[0]->At(0);
  EXPECT_EQ(answer.Area(), "R50.FILES");
  EXPECT_EQ(answer.To(), "Vasya Pupkin");
  EXPECT_EQ(answer.Lines().back(), "QUAKE.ZIP 10");
}

TEST_F(FindModeTest, APacketThatBreaksOffIsAnsweredUpToTheBreakAndAnEmptyOneIsPassedOver) {
  Search first;
  first.Subject = "DOOM.ZIP";
  Search second;
  second.Subject = "QUAKE.ZIP";
  const std::string sent = Send({first, second}, "aaaaaaaa.pkt");
  std::string bytes = platform::ReadWholeFile(sent);
  // The two bytes that open a packed message may also occur in the packet header, so the search
  // starts after the first message's text. The length is given because the second byte is a NUL,
  // which would end a plain literal.
  const std::size_t second_start = bytes.find(std::string("\x02\x00", 2), bytes.find("Please.") + 1);
  ASSERT_NE(second_start, std::string::npos);
  // Thirty bytes leave the second message cut off before its text, while the first stays whole.
  bytes.resize(second_start + 30);
  home_.Write("inbound/aaaaaaaa.pkt", bytes);
  // The upper-case extension counts too: this file is expected in the log as passed over, while
  // the one with a leading dot must not be mentioned at all.
  const std::string empty = home_.Write("inbound/bbbbbbbb.PKT", "");
  home_.Write("inbound/.hidden.pkt", "");
  Run();
  const auto posted = Posted({sent, empty, home_.File("inbound/.hidden.pkt")});
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]->At(0).Lines().back(), "DOOM.ZIP 5");
  bool broken = false, skipped = false;
  for (const std::string& line : LogLines()) {
    // The reason is left empty and only the start of the line compared, so the wording of the
    // error may vary.
    if (line.rfind("? " + FormatText(1307, {sent, ""}), 0) == 0) broken = true;
    if (line.rfind("? " + FormatText(1306, {empty, ""}), 0) == 0) skipped = true;
    EXPECT_EQ(line.find(".hidden"), std::string::npos) << line;
  }
  EXPECT_TRUE(broken);
  EXPECT_TRUE(skipped);
}

TEST_F(FindModeTest, AnAnswerTheScriptLeavesEmptyOrCancelsIsNotPosted) {
  Search request;
  request.Subject = "*";
  // The first script writes no line because its condition is false; the second writes one and then
  // cancels, which must discard it.
  for (const char* script : {"//If 1 = 2\n'never'\n//EndIf\n", "'Hello'\n//Cancel\n"}) {
    SCOPED_TRACE(script);
    home_.Write("Answer.Scr", script);
    const std::string sent = Send({request});
    Run();
    EXPECT_TRUE(Posted({sent}).empty());
    // The inbound is emptied so that the next script starts with its own request alone.
    for (const auto& file : platform::ListDirectory(config_.Inbound, platform::Entries::kFilesOnly))
      platform::DeleteFileForced(config_.Inbound + "/" + file.Name);
  }
}

TEST_F(FindModeTest, AnErrorOfTheSearchIsLoggedAndNothingIsAnswered) {
  Search request;
  request.Subject = "*";
  const std::string sent = Send({request});
  // The error must end up in the log and not leave RunFinder, or the test would fail on the
  // exception.
  RunFinder(config_, []() -> AreaBase& { throw Error("no base here"); });
  EXPECT_TRUE(Posted({sent}).empty());
  EXPECT_TRUE(Logged(FormatText(301, {"no base here"}), 4));
}

TEST_F(FindModeTest, WithoutADefinitionOrARobotNameNothingIsRead) {
  Search request;
  request.Subject = "*";
  const std::string sent = Send({request});
  // First the definitions stay and the robot names go, then the other way round, so each missing
  // half is shown to be enough. Text 303, which an answering run logs, must not appear in either
  // case.
  config_.FinderRobots.clear();
  Run();
  config_.FinderRobots = {"Finder"};
  config_.FinderAreas.clear();
  Run();
  EXPECT_TRUE(Posted({sent}).empty());
  EXPECT_FALSE(Logged(GetText(303), 3));
}

TEST_F(FindModeTest, TheResultHoldsCopiesUnderAreasOfTheSameNamesAndDirectories) {
  AreaBase result;
  FindFiles(base_, FinderMatcher(ParseFinderSubject("*.ZIP")), result);
  ASSERT_EQ(result.Areas().size(), 2u);
  const FileArea& soft = *result.Areas()[0];
  EXPECT_EQ(soft.Name, "Soft");
  EXPECT_EQ(soft.DLPath, base_.Areas()[0]->DLPath);
  EXPECT_EQ(soft.Sorted, TriState::kYes);
  EXPECT_EQ(soft.AloneCmt, TriState::kNo);
  EXPECT_TRUE(soft.FileList.empty());
  ASSERT_EQ(soft.Entries.Size(), 1u);
  const FileEntry& doom = soft.Entries.At(0);
  EXPECT_EQ(doom.FileName, "DOOM.ZIP");
  EXPECT_EQ(doom.Size, 5u);
  EXPECT_NE(doom.Time, 0u);
  EXPECT_EQ(doom.Lines, Lines{"Doom shareware"});
  // The result holds copies, so writing the disk's size of 5 into one must leave the 1 in the
  // source.
  EXPECT_EQ(base_.Areas()[0]->Entries.At(0).Size, 1u) << "the node's entry stays as it was";
  EXPECT_EQ(result.Areas()[1]->Name, "Games");
}

// Many matches in an area are looked up in listings of its directories, a
// few by path: both find the same files. Files lie in the first directory,
// the second or both (the first wins), in other letters on disk, as a
// directory of the entry's name, or nowhere.
TEST_F(FindModeTest, ListingsAndLookupsByPathFindTheSameFiles) {
  FileArea& area = AddArea("Mixed");
  const std::string first = home_.Path() + "/mixed/a/", second = home_.Path() + "/mixed/b/";
  area.DLPath = {first, second};
  struct Row {
    std::string name;
    int where;  // 1 first, 2 second, 3 both, 4 other letters in the first, 5 a directory, 0 nowhere
  };
  std::vector<Row> rows;
  // With i % 6 the 24 rows hold four of each kind, so 16 of them have a file that can be found.
  for (int i = 0; i < 24; ++i) rows.push_back({"FILE" + std::to_string(10 + i) + ".ZIP", i % 6});
  std::map<std::string, std::uint64_t> expected;
  for (const Row& row : rows) {
    auto entry = std::make_unique<FileEntry>();
    entry->FileName = row.name;
    area.Entries.Append(std::move(entry));
    // The length tells the copies apart: a ten-letter name in both directories gives 13 bytes in
    // the first, against 30 in the second.
    const std::string bytes(row.name.size() + static_cast<std::size_t>(row.where), 'x');
    switch (row.where) {
      case 1: home_.Write("mixed/a/" + row.name, bytes); break;
      case 2: home_.Write("mixed/b/" + row.name, bytes); break;
      case 3:
        home_.Write("mixed/a/" + row.name, bytes);
        home_.Write("mixed/b/" + row.name, "longer in the second directory");
        break;
      case 4: {
        std::string lower = row.name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        home_.Write("mixed/a/" + lower, bytes);
        break;
      }
      // A directory is not a file to offer, so this row stays out of `expected`.
      case 5: platform::CreateDirectories(first + row.name); break;
      default: break;
    }
    if (row.where >= 1 && row.where <= 4) expected[row.name] = bytes.size();
  }
  const auto found = [&](const std::string& subject) {
    AreaBase result;
    FindFiles(base_, FinderMatcher(ParseFinderSubject(subject)), result);
    std::map<std::string, std::uint64_t> sizes;
    for (const auto& result_area : result.Areas())
      if (result_area->Name == "Mixed")
        for (const auto& entry : result_area->Entries.All()) sizes[entry->FileName] = entry->Size;
    return sizes;
  };
  // All 24 entries match, which is above the threshold of 16, so the directories are listed.
  EXPECT_EQ(found("FILE*"), expected);
  std::map<std::string, std::uint64_t> few;
  std::string subject;
  for (const Row& row : rows) {
    // The names have equal length, so text order is number order: FILE10.ZIP to FILE15.ZIP pass.
    // Six matches stay below the threshold and are looked up by path.
    if (row.name < "FILE16") {
      subject += row.name + " ";
      if (expected.count(row.name)) few[row.name] = expected[row.name];
    }
  }
  EXPECT_EQ(found(subject), few);
  // The six rows are one of each kind, and kinds 1 to 4 have a file.
  EXPECT_EQ(few.size(), 4u);
}

}  // namespace
}  // namespace arbolet
