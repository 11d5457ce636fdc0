/*
 * Posts notices into the fixture's inbound and reads the packets back, to check who gets one, what
 * it says, and that a failed one does not hold up the rest.
 */
#include "robots/echo_notice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "robots/robots_test_support.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

class EchoNoticeTest : public testing_support::RobotNode {};

TEST_F(EchoNoticeTest, TheSysopAndEveryLinkThatAskedForNoticesAndIsNotPausedGetOne) {
  AddLink("2:5020/2", "a", kNormal, kNotify);
  AddLink("2:5020/3", "b", kNormal, kNotify | kPause);
  AddLink("2:5020/4", "c", kNormal, 0);
  AddLink("2:5020/5.1", "d", kCrash, kNotify | kAutoLink);
  PostEchoNotice(config_, {"Echo gone", "It is gone:", "FILES"});
  std::set<std::string> dests;
  for (const auto& file : platform::ListDirectory(config_.Inbound, platform::Entries::kFilesOnly)) {
    Packet packet;
    packet.Load(config_.Inbound + "/" + file.Name);
    // The packet itself goes from the robot's address to the node, whoever the message inside is
    // for; the recipient appears only in the message.
    EXPECT_EQ(packet.Orig(), config_.RobotAddr);
    EXPECT_EQ(packet.Dest(), config_.PrimaryAddr);
    ASSERT_EQ(packet.Count(), 1u);
    const PacketMessage& message = packet.At(0);
    dests.insert(message.Dest().ToText());
    EXPECT_FALSE(message.IsEcho());
    EXPECT_EQ(message.From(), "Arbolet");
    EXPECT_EQ(message.To(), "Sysop");
    EXPECT_EQ(message.Orig(), config_.PrimaryAddr);
    EXPECT_EQ(message.Subject(), "Echo gone");
    EXPECT_EQ(message.Lines(), testing_support::AsPosted({GetText(1058), "", "It is gone:", "FILES", "",
                                                          "--- Arbolet 2.20/" + std::string(platform::kPlatformTag)}));
  }
  // 2:5020/1 is the node's own address. The link with Pause and the one without Notify are absent,
  // while the point 2:5020/5.1 is served like any other link.
  EXPECT_EQ(dests, (std::set<std::string>{"2:5020/1", "2:5020/2", "2:5020/5.1"}));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(EchoNoticeTest, ANoticeThatCannotBeWrittenIsReportedAndTheOthersStillGo) {
  AddLink("2:5020/2", "a", kNormal, kNotify);
  config_.Inbound = home_.Path() + "/no/such/inbound";
  PostEchoNotice(config_, {"Echo gone", "It is gone:", "FILES"});
  // One error for the sysop's copy and one for the link's: the second attempt was made although
  // the first had failed.
  EXPECT_EQ(errors_.size(), 2u);
}

}  // namespace
}  // namespace arbolet
