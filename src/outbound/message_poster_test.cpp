/*
 * Posts messages into a temporary inbound directory and loads the resulting packets back, so the
 * checks cover what reached the disk and not the poster's own state. The fixture fills one
 * configuration and request that the tests adjust, mainly by the area, and the number of files in
 * the directory tells whether a packet was saved.
 */
#include "outbound/message_poster.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "ftn/message_attributes.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

class MessagePosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    config_.PrimaryAddr = FtnAddress::Parse("2:5020/9999");
    config_.RobotAddr = FtnAddress::Parse("2:5020/9999.1");
    config_.Inbound = inbound_.Path();
    config_.PktPassword = "SECRET";
    request_.From = "Arbolet";
    request_.Orig = config_.RobotAddr;
    request_.To = "Vasya Pupkin";
    request_.Dest = FtnAddress::Parse("2:5020/77");
    request_.Subject = "New files";
    request_.Reply = "2:5020/77 12345678";
  }

  std::vector<std::string> Packets() {
    std::vector<std::string> names;
    for (const auto& file : platform::ListDirectory(inbound_.Path(), platform::Entries::kFilesOnly))
      names.push_back(file.Name);
    return names;
  }

  TempDir inbound_;
  Config config_;
  PostRequest request_;
};

TEST_F(MessagePosterTest, PostsOneMessageFromTheRobotToTheNodeAsANewPacket) {
  request_.Area = "netmail";
  {
    MessagePoster poster(request_, config_);
    poster.WriteLine("Новые файлы"_oem);  // "Н" and "р" are bytes some tossers take for controls
    poster.WriteLine("");
    poster.Post();
  }
  const auto names = Packets();
  // One packet although the poster was also destroyed: after Post the destructor saves nothing
  // more. The assertion also guards names[0] below.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].ends_with(".pkt")) << names[0];
  Packet packet;
  packet.Load(inbound_.File(names[0]));
  EXPECT_EQ(packet.Orig().ToText(), "2:5020/9999.1");
  // The packet is addressed to the node itself, while the message inside names the final
  // addressee, 2:5020/77.
  EXPECT_EQ(packet.Dest().ToText(), "2:5020/9999");
  EXPECT_EQ(packet.Password(), "SECRET");
  ASSERT_EQ(packet.Count(), 1u);
  const PacketMessage& message = packet.At(0);
  EXPECT_FALSE(message.IsEcho());
  EXPECT_EQ(message.From(), "Arbolet");
  EXPECT_EQ(message.To(), "Vasya Pupkin");
  EXPECT_EQ(message.Dest().ToText(), "2:5020/77");
  EXPECT_EQ(message.Subject(), "New files");
  EXPECT_EQ(message.Reply(), "2:5020/77 12345678");
  EXPECT_EQ(message.Attr(), kAttributeLocal);
  EXPECT_EQ(message.Pid(), "Arbolet 2.20/" + std::string(platform::kPlatformTag));
  // The blank after the address makes this match the whole robot address, not the start of a
  // longer one such as 2:5020/9999.12.
  EXPECT_NE(message.MsgId().find("2:5020/9999.1 "), std::string::npos) << message.MsgId();
  ASSERT_GE(message.Lines().size(), 1u);
  // Latin H for the capital, Latin p for the small "р".
  EXPECT_EQ(message.Lines()[0], "Hовые файлы"_oem);
}

TEST_F(MessagePosterTest, AnEchoAreaMakesAnEchomailMessage) {
  request_.Area = "R50.FILES";
  { MessagePoster(request_, config_).Post(); }
  Packet packet;
  packet.Load(inbound_.File(Packets().at(0)));
  EXPECT_TRUE(packet.At(0).IsEcho());
  EXPECT_EQ(packet.At(0).Area(), "R50.FILES");
}

TEST_F(MessagePosterTest, CancelWritesNothingAndTheDestructorPostsWhatWasNotPosted) {
  {
    MessagePoster poster(request_, config_);
    poster.WriteLine("a line");
    poster.Cancel();
    // A line after Cancel must be ignored without touching the message, which was freed with its
    // packet.
    poster.WriteLine("ignored");
  }
  EXPECT_TRUE(Packets().empty());
  { MessagePoster poster(request_, config_); }
  // The cancelled poster left no file, so this one packet comes from the destructor of the second,
  // which was neither posted nor cancelled.
  EXPECT_EQ(Packets().size(), 1u);
}

}  // namespace
}  // namespace arbolet
