/*
 * Checks whole runs by what they leave on disk. A test stores numbered requests in the node's
 * netmail folder, runs the robot, and reads back the messages, the saved files or the log. New
 * messages take the numbers above the highest one there, so a request stored as 2 can have the
 * uplink's message as 3 and the reply as 4, and the tests find them by those numbers. The last two
 * tests call RunAfixMode for the process-wide base; the others hand a base over themselves.
 */
#include "robots/afix_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "config/area_base.h"
#include "ftn/message_attributes.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "robots/robots_test_support.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::Lines;

// The platform tag is part of the line, so the expected text follows the platform the tests are
// built for.
const std::string kTearLine = "--- Arbolet 2.20/" + std::string(platform::kPlatformTag);

// The links have set parts: 2:5020/2 sends the requests, 2:5020/3 offers FILES as an uplink, and
// 2:5020/4 has asked for notices. Their different flavours and passwords show whose settings a
// message was given.
class AfixModeTest : public testing_support::RobotNode {
 protected:
  AfixModeTest() {
    AddLink("2:5020/2", "secret", kCrash);
    AddLink("2:5020/3", "uppw", kHold);
    AddLink("2:5020/4", "four", kNormal, kNotify);
    AddAvail("2:5020/3", {"FILES"});
    config_path_ = home_.File("arbolet.Cfg");
  }
  // RunAfixMode leaves its area base loaded for the whole process; closed here, it cannot reach
  // the next test.
  ~AfixModeTest() override { CloseAreaBase(); }

  // A request stored under `number` in the netmail folder, as a tosser
  // leaves it; returns the file's path.
  std::string Store(int number, const std::string& from, const std::string& orig, const std::string& subject,
                    const Lines& body) {
    auto message = Request(from, orig, subject, body);
    const std::string path = config_.Netmail + "/" + std::to_string(number) + ".msg";
    auto stored = StoredMessage::New(path);
    stored->SetOrig(message->Orig());
    // Set after SetOrig, which gives the message a MSGID of its own; the first test needs a known
    // one to find in the reply.
    stored->SetMsgId(orig + " 0BADF00D");
    stored->SetDest(message->Dest());
    stored->SetFrom(message->From());
    stored->SetTo(message->To());
    stored->SetSubject(message->Subject());
    for (const std::string& line : body) stored->AddLine(line);
    stored->Save();
    return path;
  }

  // Hands over base_ as it is, without the load and the check for errors that RunAfixMode makes.
  void Run() {
    RunAreaManager(
        config_, [this]() -> AreaBase& { return base_; }, config_path_);
  }

  // Every stored message of the folder, by number; null for one that
  // cannot be read.
  std::map<int, std::unique_ptr<StoredMessage>> Folder() const {
    std::map<int, std::unique_ptr<StoredMessage>> messages;
    for (const auto& file : platform::ListDirectory(config_.Netmail, platform::Entries::kFilesOnly)) {
      // The entry is made before the load, so an unreadable file stays in the map as null and
      // still counts in its size. std::stoi stops at the dot: "2.msg" gives 2.
      std::unique_ptr<StoredMessage>& message = messages[std::stoi(file.Name)];
      try {
        message = StoredMessage::Load(config_.Netmail + "/" + file.Name);
      } catch (const Error&) {
      }
    }
    return messages;
  }

  static Lines Body(const StoredMessage& message) { return message.Lines(); }

  std::string config_path_;
};

// +FILES changes the area base and %Pause the configuration, so one request causes both files to
// be written.
TEST_F(AfixModeTest, ARequestIsAnsweredOnceAndItsChangesAreOnDiskBeforeTheReply) {
  const std::string request = Store(2, "Ivan Petrov", "2:5020/2", "secret", {"+FILES", "%Pause"});
  const std::string before = home_.Read("netmail/2.msg");
  Run();

  auto folder = Folder();
  ASSERT_EQ(folder.size(), 3u);
  // The request keeps every byte but its RCV bit.
  std::string marked = before;
  // Byte 186 holds the RCV bit; comparing the whole file shows that SaveAttributes changes nothing
  // else.
  marked[186] = static_cast<char>(marked[186] | kAttributeReceived);
  EXPECT_EQ(home_.Read("netmail/2.msg"), marked);

  const StoredMessage& uplink = *folder.at(3);
  EXPECT_EQ(uplink.From(), "Arbolet");
  EXPECT_EQ(uplink.To(), "Allfix");
  EXPECT_EQ(uplink.Subject(), "uppw");
  EXPECT_EQ(uplink.Orig(), Address("2:5020/1"));
  EXPECT_EQ(uplink.Dest(), Address("2:5020/3"));
  EXPECT_EQ(uplink.Attr(), kAttributeLocal | kAttributeHold);
  EXPECT_EQ(Body(uplink), (Lines{"+FILES", kTearLine}));

  const StoredMessage& reply = *folder.at(4);
  EXPECT_EQ(reply.From(), "Arbolet");
  EXPECT_EQ(reply.To(), "Ivan Petrov");
  EXPECT_EQ(reply.Subject(), "Your AllFix request");
  EXPECT_EQ(reply.Orig(), Address("2:5020/1"));
  EXPECT_EQ(reply.Dest(), Address("2:5020/2"));
  EXPECT_EQ(reply.Attr(), kAttributeLocal | kAttributeCrash);
  EXPECT_EQ(reply.Reply(), "2:5020/2 0BADF00D");
  // A search from position 0 that finds position 0 is a test for the prefix; the rest of the id is
  // not known beforehand.
  EXPECT_EQ(reply.MsgId().rfind("2:5020/1 ", 0), 0u) << reply.MsgId();
  EXPECT_EQ(Body(reply).front(), "Hi, Ivan!");
  EXPECT_EQ(Body(reply).back(), kTearLine);

  // The files hold what the reply says.
  AreaBase saved;
  // Read from disk into new objects, since base_ and config_ would hold the changes even if
  // nothing had been saved.
  saved.Load(config_);
  const FileEcho* echo = saved.FindEcho("FILES");
  ASSERT_NE(echo, nullptr);
  EXPECT_EQ(echo->Downlinks.count(Address("2:5020/2")), 1u);
  EXPECT_EQ(echo->Uplinks.count(Address("2:5020/3")), 1u);
  EXPECT_EQ(echo->State, EchoState::kAwaiting);
  Config read;
  read.Load(config_path_);
  ASSERT_NE(read.FindLink(Address("2:5020/2")), nullptr);
  EXPECT_TRUE(read.FindLink(Address("2:5020/2"))->Has(kPause));
  EXPECT_FALSE(base_.Modified);
  EXPECT_FALSE(config_.Modified);
  EXPECT_TRUE(Logged(GetText(152), 3));
  EXPECT_TRUE(Logged(GetText(153), 3));

  // Nothing is answered twice: not the request, not the robot's messages.
  Run();
  // Messages 3 and 4 were above the first run's limit but are within this one's, so here they are
  // read and found to be no requests.
  EXPECT_EQ(Folder().size(), 3u);
}

// The area control file cannot be written: the request stays unanswered
// and unmarked, so no reply promises a subscription the file lacks. Only
// the uplink was asked, which the next run asks again.
TEST_F(AfixModeTest, AModelThatCannotBeSavedLeavesNoReplyAndTheRequestUnmarked) {
  Store(2, "Ivan Petrov", "2:5020/2", "secret", {"+FILES"});
  const std::string before = home_.Read("netmail/2.msg");
  // The directory does not exist, so saving the base fails after the uplink's message is written.
  config_.FileAreaCtl = home_.Path() + "/gone/FileArea.Ctl";
  EXPECT_THROW(Run(), IoError);
  auto folder = Folder();
  EXPECT_EQ(folder.size(), 2u);
  EXPECT_EQ(folder.at(3)->To(), "Allfix");
  EXPECT_EQ(home_.Read("netmail/2.msg"), before);
  EXPECT_FALSE(std::filesystem::exists(config_path_));

  // The next run, on the files as they are.
  config_.FileAreaCtl = home_.File("FileArea.Ctl");
  // base_ still holds the subscription that never reached the disk, and with it the robot would
  // find the change already made; a new base stands for the next process.
  AreaBase next;
  RunAreaManager(
      config_, [&]() -> AreaBase& { return next; }, config_path_);
  folder = Folder();
  ASSERT_EQ(folder.size(), 4u);
  EXPECT_EQ(Body(*folder.at(4)), (Lines{"+FILES", kTearLine}));
  EXPECT_EQ(folder.at(5)->Subject(), "Your AllFix request");
  EXPECT_NE(folder.at(2)->Attr() & kAttributeReceived, 0u);
}

TEST_F(AfixModeTest, LinesForOneUplinkGoInOneMessageAndDroppedEchoesAreNoticed) {
  AddEcho("PASS.ONE", {"2:5020/3"}, {"2:5020/2"});
  AddEcho("PASS.TWO", {"2:5020/3"}, {"2:5020/2"});
  FileArea& area = AddArea("Files");
  // For FED, 2:5020/2 is in the first list, where the other echoes have 2:5020/3, so its leaving
  // orphans the echo and the line goes to 2:5020/4.
  AddEcho("FED", {"2:5020/2"}, {"2:5020/4"}, &area);
  Store(2, "Ivan Petrov", "2:5020/2", "secret", {"-PASS.*", "-FED"});
  Run();
  auto folder = Folder();
  ASSERT_EQ(folder.size(), 4u);
  EXPECT_EQ(folder.at(3)->Dest(), Address("2:5020/3"));
  EXPECT_EQ(Body(*folder.at(3)), (Lines{"-PASS.ONE", "-PASS.TWO", kTearLine}));
  EXPECT_EQ(folder.at(4)->Dest(), Address("2:5020/4"));
  EXPECT_EQ(Body(*folder.at(4)), (Lines{"-FED", kTearLine}));
  EXPECT_EQ(folder.at(5)->Subject(), "Your AllFix request");

  // The notice of the orphaned echo: to the sysop and to the link that asked
  // for notices, as packets for the node's tosser.
  std::map<std::string, const PacketMessage*> notices;
  // Keeps the packets alive while `notices` points at messages inside them.
  std::vector<std::unique_ptr<Packet>> packets;
  for (const auto& file : platform::ListDirectory(config_.Inbound, platform::Entries::kFilesOnly)) {
    packets.push_back(std::make_unique<Packet>());
    packets.back()->Load(config_.Inbound + "/" + file.Name);
    for (const auto& message : packets.back()->Messages()) notices[message->Dest().ToText()] = message.get();
  }
  ASSERT_EQ(notices.size(), 2u);
  for (const char* dest : {"2:5020/1", "2:5020/4"}) {
    ASSERT_EQ(notices.count(dest), 1u) << dest;
    const PacketMessage& notice = *notices[dest];
    EXPECT_EQ(notice.Subject(), GetText(156));
    EXPECT_EQ(notice.To(), "Sysop");
    EXPECT_EQ(notice.Lines(),
              testing_support::AsPosted({GetText(1058), "", GetText(155), "FED", "", kTearLine}));
  }
  EXPECT_TRUE(Logged(GetText(1059), 3));
}

TEST_F(AfixModeTest, MessagesThatCannotBeReadArePassedOverWithAWarning) {
  // A date in another style, and messages of two megabytes: one for the
  // robot, one for a person.
  Store(2, "Ivan Petrov", "2:5020/2", "secret", {"%Pause"});
  std::string bad = home_.Read("netmail/2.msg");
  // Ten characters and ten zero bytes replace exactly 20 bytes, so the fields after the date stay
  // where they are.
  bad.replace(144, 20, std::string("05/02/2003") + std::string(10, '\0'));
  home_.Write("netmail/2.msg", bad);
  // 30000 lines of 70 characters make 2100000 bytes, well over the limit of 1048576.
  const std::string big = Store(3, "Ivan Petrov", "2:5020/2", "secret", Lines(30000, std::string(70, 'x')));
  auto personal = StoredMessage::New(config_.Netmail + "/4.msg");
  personal->SetDest(config_.PrimaryAddr);
  personal->SetTo("Sysop");
  for (int i = 0; i < 30000; ++i) personal->AddLine(std::string(70, 'y'));
  personal->Save();
  // A readable request after the other three shows that the run goes on past them; its reply, 6,
  // is the only new message.
  Store(5, "Ivan Petrov", "2:5020/2", "secret", {"%Resume"});
  Run();
  auto folder = Folder();
  ASSERT_EQ(folder.size(), 5u);
  EXPECT_EQ(folder.at(6)->Dest(), Address("2:5020/2"));
  EXPECT_EQ(folder.at(5)->Attr() & kAttributeReceived, kAttributeReceived);
  EXPECT_EQ(folder.at(3)->Attr() & kAttributeReceived, 0u);
  EXPECT_TRUE(Logged(FormatText(1303, {config_.Netmail + "/2.msg", "MsgAPI: bad date"}), 4));
  EXPECT_TRUE(Logged(FormatText(1304, {big, static_cast<std::int64_t>(kMaxRequestBytes)}), 4));
  const Lines log = LogLines();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("4.msg") != std::string::npos; }),
            0)
      << "a large message to a person is no warning";
}

TEST_F(AfixModeTest, TheModeRefusesAnAreaControlFileThatLoadsWithErrors) {
  const std::string control = ";\r\n[FileEcho]\r\nEchoTag 'FILES'\r\nState Sideways\r\n";
  home_.Write("FileArea.Ctl", control);
  Store(2, "Ivan Petrov", "2:5020/2", "secret", {"+FILES"});
  try {
    RunAfixMode(config_);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), GetText(1305));
  }
  // Closed before the comparison, so that a write made on closing would show too.
  CloseAreaBase();
  EXPECT_EQ(home_.Read("FileArea.Ctl"), control);
  EXPECT_EQ(Folder().size(), 1u);
}

TEST_F(AfixModeTest, TheModeAnswersOverTheProgramsAreaBase) {
  home_.Write("FileArea.Ctl", ";\r\n;#[FileEcho]\r\nEchoTag 'LINUX'\r\nUplink 2:5020/3\r\n");
  Store(2, "Ivan Petrov", "2:5020/2", "secret", {"+LINUX"});
  EXPECT_FALSE(RunAfixMode(config_));
  CloseAreaBase();
  AreaBase saved;
  saved.Load(config_);
  ASSERT_NE(saved.FindEcho("LINUX"), nullptr);
  EXPECT_EQ(saved.FindEcho("LINUX")->Downlinks.count(Address("2:5020/2")), 1u);
  // The request and the reply only: LINUX has its uplink already, so no uplink is asked for it.
  EXPECT_EQ(Folder().size(), 2u);
}

}  // namespace
}  // namespace arbolet
