/*
 * Checks packets byte for byte against hand-built images, then through round trips, damaged input
 * and real files. GoldenHeader and PackedHeader spell out the layout with literal sizes instead of
 * the format constants, so that a wrong constant shows up as a difference. Reports collects what
 * Read passes to its reporter, which tells a complete read from a broken one. Tests that touch
 * program-wide state, the base address and the current log, reset it before they end, and file
 * tests work in a ScratchDirectory.
 */
#include "ftn/packet.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ftn/byte_cursor.h"
#include "ftn/ftn_test_bytes.h"
#include "ftn/message_attributes.h"
#include "platform/clock.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {
namespace {

using test::Word;
using test::Z;
using test::Zeros;

const std::int64_t kDate = test::Stamp(2001, 7, 4, 9, 5, 0);
const char* const kDateText = "04 Jul 01  09:05:00";

// The 58-byte header of a packet from 2:5020/1.4 to 3:5030/7.9 dated kDate.
std::string GoldenHeader(std::string_view password) {
  std::string h;
  h += Word(1) + Word(7);                           // 0 orig node, 2 dest node
  h += Word(2001) + Word(6) + Word(4);              // 4 year, 6 month 0..11, 8 day
  h += Word(9) + Word(5) + Word(0);                 // 10 hour, 12 minute, 14 second
  h += Word(0) + Word(2);                           // 16 baud, 18 type
  h += Word(5020) + Word(5030);                     // 20 orig net, 22 dest net
  h += Zeros(2);                                    // 24 product, 25 revision
  h += test::Field(password, 8);                    // 26 password
  h += Word(2) + Word(3);                           // 34 orig zone, 36 dest zone
  h += Zeros(8);                                    // 38 aux net, 40 cw copy, 42, 43, 44 cw
  h += Word(2) + Word(3);                           // 46, 48 zones again
  h += Word(4) + Word(9);                           // 50 orig point, 52 dest point
  h += Zeros(4);                                    // 54 product data
  return h;
}

// To comes before From, as in the file. The zone and point of both addresses are ignored, since
// the packed header has room for node and net only.
std::string PackedHeader(FtnAddress orig, FtnAddress dest, std::uint16_t attr, std::string_view date,
                         std::string_view to, std::string_view from, std::string_view subject) {
  return Word(2) + Word(orig.Node) + Word(dest.Node) + Word(orig.Net) + Word(dest.Net) + Word(attr) +
         Word(0) + Z(date) + Z(to) + Z(from) + Z(subject);
}

// Its reporter holds a pointer to this object, so a Reports has to outlive the Read it is given
// to.
class Reports {
 public:
  ReadErrorReporter Reporter() {
    return [this](std::string_view text) { texts.emplace_back(text); };
  }
  std::vector<std::string> texts;
};

// Netmail and echomail share one packet here because they are written differently: the first
// carries its addresses in INTL and FMPT lines, the second starts with an AREA line and has
// neither.
TEST(PacketWrite, GoldenPacketOfNetmailAndEchomail) {
  Packet packet;
  packet.SetOrig({2, 5020, 1, 4});
  packet.SetDest({3, 5030, 7, 9});
  packet.SetDate(kDate);
  packet.SetPassword("SECRET");

  auto netmail = std::make_unique<PacketMessage>();
  netmail->SetFrom("Robot");
  netmail->SetTo("Sysop");
  netmail->SetOrig({9, 100, 20, 3});
  netmail->SetMsgId("9:100/20.3 1A2B3C4D");
  netmail->SetDest({9, 101, 7, 0});
  netmail->SetSubject("Subj");
  netmail->SetDate(kDate);
  // Private and local make up the expected word 0x0101; direct has no place in that word and
  // travels as the FLAGS DIR line.
  netmail->SetAttr(kAttributePrivate | kAttributeLocal | kAttributeDirect);
  netmail->AddLine("Line one");
  packet.Add(std::move(netmail));

  auto echo = std::make_unique<PacketMessage>();
  echo->SetArea("R50.SYSOP");
  echo->SetFrom("Robot");
  echo->SetTo("All");
  echo->SetOrig({9, 100, 20, 0});
  echo->SetMsgId("9:100/20 00000001");
  echo->SetSubject("News");
  echo->SetDate(kDate);
  // In echomail only local survives from these four, leaving 0x0100.
  echo->SetAttr(kAttributePrivate | kAttributeCrash | kAttributeLocal | kAttributeKillSent);
  echo->AddLine("Echo body");
  packet.Add(std::move(echo));

  // The literals are split before FMPT and FLAGS because F is a hexadecimal digit and would
  // otherwise be taken into the \x01 escape. There is no TOPT line, as the destination point is 0.
  // The last three zero bytes are the echo's own terminator and the two that end the packet.
  const std::string expected =
      GoldenHeader("SECRET") +
      PackedHeader({9, 100, 20, 3}, {9, 101, 7, 0}, 0x0101, kDateText, "Sysop", "Robot", "Subj") +
      "\x01MSGID: 9:100/20.3 1A2B3C4D\r\x01INTL 9:101/7 9:100/20\r\x01" "FMPT 3\r\x01" "FLAGS DIR \r"
      "Line one\r" + Zeros(1) +
      PackedHeader({9, 100, 20, 0}, {0, 0, 0, 0}, 0x0100, kDateText, "All", "Robot", "News") +
      "AREA:R50.SYSOP\r\x01MSGID: 9:100/20 00000001\rEcho body\r" + Zeros(1) + Zeros(2);
  EXPECT_EQ(packet.Serialize(), expected);
}

// A netmail from 2:5020/1 to 2:5020/2 whose header texts and added lines
// hold the byte: inside a text, and at the start of lines that would forge
// kludges or end the message.
void FillWithControlByte(Message& m, char byte) {
  m.SetFrom(std::string("Bo") + byte + "ss");
  m.SetTo(std::string(1, byte) + "Sysop");
  m.SetSubject(std::string("Sub") + byte + "ject");
  m.SetOrig({2, 5020, 1, 0});
  m.SetDest({2, 5020, 2, 0});
  m.SetDate(kDate);
  m.AddLine(std::string("before") + byte + "after");
  m.AddLine(std::string(1, byte) + "INTL 2:5020/2 1:1/1");
  m.AddLine(std::string(1, byte) + "FMPT 66");
  // The explicit length keeps the zero after the x; built from the literal alone, the string would
  // stop there.
  m.AddLine(std::string("x\0", 2) + byte + "MSGID: 1:1/1 00000000");
  m.AddLine("last");
}

// Each value from 0 to 31 is tried, in the header texts and in lines. The lines read back are
// compared with what the message held after AddLine, not with the raw input, so a replacement made
// on the way in is accepted as long as the written form agrees with it.
TEST(PacketWrite, ControlBytesInTextsNeverMakeAnotherMessageOrKludge) {
  for (int value = 0; value < 32; ++value) {
    const char byte = static_cast<char>(value);
    Packet packet;
    packet.SetOrig({2, 5020, 1, 0});
    packet.SetDest({2, 5020, 2, 0});
    PacketMessage* written = packet.Add(std::make_unique<PacketMessage>());
    FillWithControlByte(*written, byte);
    Reports reports;
    Packet read;
    read.Read(packet.Serialize(), reports.Reporter());
    EXPECT_TRUE(reports.texts.empty()) << "byte " << value;
    ASSERT_EQ(read.Count(), 1u) << "byte " << value;
    const PacketMessage& m = read.At(0);
    EXPECT_EQ(m.Orig(), (FtnAddress{2, 5020, 1, 0})) << "byte " << value;
    EXPECT_EQ(m.Dest(), (FtnAddress{2, 5020, 2, 0})) << "byte " << value;
    EXPECT_EQ(m.MsgId(), written->MsgId()) << "byte " << value;
    EXPECT_EQ(m.Lines(), written->Lines()) << "byte " << value;
    // Five lines went in, so five must come out: a carriage return surviving in the first would
    // make two of it, and a forged INTL, FMPT or MSGID line read as a kludge would be missing.
    ASSERT_EQ(m.Lines().size(), 5u) << "byte " << value;
    for (const std::string& line : m.Lines()) EXPECT_NE(line.front(), '\x01') << "byte " << value;
    EXPECT_EQ(m.Lines().back(), "last") << "byte " << value;
    // A zero byte in a header text would shift the texts after it.
    EXPECT_EQ(m.From(), value == 0 ? "Boss" : written->From()) << "byte " << value;
    EXPECT_EQ(m.Subject(), value == 0 ? "Subject" : written->Subject()) << "byte " << value;
  }
}

TEST(PacketWrite, HeaderNamesAreCutTo35BytesAndSubjectsTo71) {
  Packet packet;
  PacketMessage* m = packet.Add(std::make_unique<PacketMessage>());
  m->SetFrom(std::string(40, 'f'));
  m->SetTo(std::string(36, 't'));
  m->SetSubject(std::string(80, 's'));
  m->SetDate(kDate);
  const std::string bytes = packet.Serialize();
  // Skips the 58-byte packet header and takes the 14 bytes of fixed words plus the texts with
  // their zeros: date 20, To 36, From 36, Subject 72.
  EXPECT_EQ(bytes.substr(58, 14 + 20 + 36 + 36 + 72),
            PackedHeader({}, {}, 0, kDateText, std::string(35, 't'), std::string(35, 'f'), std::string(71, 's')));
  // In memory the texts stay whole; only what is written is cut.
  EXPECT_EQ(m->From().size(), 40u);
  Packet read;
  read.Read(bytes, {});
  ASSERT_EQ(read.Count(), 1u);
  EXPECT_EQ(read.At(0).From(), std::string(35, 'f'));
  EXPECT_EQ(read.At(0).Subject(), std::string(71, 's'));
}

TEST(PacketWrite, PasswordOfEightBytesHasNoTerminatorAndLongerIsCut) {
  Packet packet;
  packet.SetPassword("ABCDEFGHIJ");
  EXPECT_TRUE(packet.Modified());
  const std::string bytes = packet.Serialize();
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(bytes.substr(26, 10), std::string("ABCDEFGH") + Word(0));
}

// The two messages hold forms that the writer does not produce: CR LF line ends, an AREA word in
// small letters, and a last line without its CR.
TEST(PacketRead, HeaderFieldsAndMessages) {
  const std::string bytes =
      GoldenHeader("PASS") +
      PackedHeader({0, 100, 20, 0}, {0, 101, 7, 0}, 0x0181, kDateText, "Sysop", "Robot", "Subj") +
      "\x01INTL 9:101/7 8:100/20\r\x01" "FMPT 3\r\x01" "FLAGS DIR npd\r\x01PID: Tool\rLine one\r\nLine two" +
      Zeros(1) +
      PackedHeader({0, 100, 20, 0}, {0, 0, 0, 0}, 0x0100, kDateText, "All", "Robot", "News") +
      "area:R50.SYSOP\r\n\x01MSGID: 7:1/2 abcd\rBody\r\x01PATH: 100/20\r" + Zeros(1) + Zeros(2);
  Packet packet;
  Reports reports;
  packet.Read(bytes, reports.Reporter());
  EXPECT_TRUE(reports.texts.empty()) << reports.texts[0];
  EXPECT_FALSE(packet.Modified());
  EXPECT_EQ(packet.Orig(), (FtnAddress{2, 5020, 1, 4}));
  EXPECT_EQ(packet.Dest(), (FtnAddress{3, 5030, 7, 9}));
  EXPECT_EQ(packet.Date(), kDate);
  EXPECT_EQ(packet.Password(), "PASS");
  ASSERT_EQ(packet.Count(), 2u);

  const PacketMessage& n = packet.At(0);
  EXPECT_EQ(n.Owner(), &packet);
  EXPECT_EQ(n.To(), "Sysop");
  EXPECT_EQ(n.From(), "Robot");
  EXPECT_EQ(n.Subject(), "Subj");
  EXPECT_EQ(n.Date(), kDate);
  EXPECT_EQ(n.Area(), "");
  // The zones 8 and 9 come from INTL and the point 3 from FMPT; the packed header holds neither.
  EXPECT_EQ(n.Orig(), (FtnAddress{8, 100, 20, 3}));
  EXPECT_EQ(n.Dest(), (FtnAddress{9, 101, 7, 0}));
  // DIR turns into the direct attribute and leaves the flags text, where only the word npd
  // remains.
  EXPECT_EQ(n.Attr(), 0x0181u | kAttributeDirect);
  EXPECT_EQ(n.FlagsText(), "npd");
  EXPECT_EQ(n.Pid(), "Tool");
  EXPECT_EQ(n.Lines(), (std::vector<std::string>{"Line one", "Line two"}));

  const PacketMessage& e = packet.At(1);
  EXPECT_EQ(e.Area(), "R50.SYSOP");
  EXPECT_EQ(e.MsgId(), "7:1/2 abcd");
  // Zones come from the MSGID; the destination takes the origin's.
  EXPECT_EQ(e.Orig(), (FtnAddress{7, 100, 20, 0}));
  EXPECT_EQ(e.Dest(), (FtnAddress{7, 0, 0, 0}));
  EXPECT_EQ(e.Lines(), (std::vector<std::string>{"Body", "\x01PATH: 100/20"}));
}

TEST(PacketRead, ZoneFromOriginLineThenBaseAddress) {
  const std::string with_origin =
      GoldenHeader("") + PackedHeader({0, 1, 2, 0}, {0, 0, 0, 0}, 0, kDateText, "All", "X", "S") +
      "AREA:ECHO\rText\r * Origin: Home (4:44/55.6)\r" + Zeros(3);
  Packet packet;
  packet.Read(with_origin, {});
  ASSERT_EQ(packet.Count(), 1u);
  // The origin line replaces net 1 and node 2 of the header as well, and adds the point 6.
  EXPECT_EQ(packet.At(0).Orig(), (FtnAddress{4, 44, 55, 6}));
  EXPECT_EQ(packet.At(0).Dest(), (FtnAddress{4, 0, 0, 0}));
  EXPECT_EQ(packet.At(0).Lines().back(), " * Origin: Home (4:44/55.6)");

  const FtnAddress saved = BaseAddress();
  // The base address is program-wide and is used during Read, so it is set just before and
  // restored right after, ahead of any assertion that could leave the test.
  SetBaseAddress({5, 1, 1, 0});
  const std::string bare = GoldenHeader("") +
                           PackedHeader({0, 1, 2, 0}, {0, 3, 4, 0}, 0, kDateText, "A", "B", "C") + "x" + Zeros(3);
  packet.Read(bare, {});
  SetBaseAddress(saved);
  ASSERT_EQ(packet.Count(), 1u);
  EXPECT_EQ(packet.At(0).Orig(), (FtnAddress{5, 1, 2, 0}));
  EXPECT_EQ(packet.At(0).Dest(), (FtnAddress{5, 3, 4, 0}));
}

TEST(PacketRead, LinesLongerThan255KeepTheirStart) {
  const std::string line(300, 'a');
  const std::string bytes = GoldenHeader("") +
                            PackedHeader({}, {}, 0, kDateText, std::string(280, 't'), "f", "s") + line +
                            "\rnext" + Zeros(3);
  Packet packet;
  packet.Read(bytes, {});
  ASSERT_EQ(packet.Count(), 1u);
  EXPECT_EQ(packet.At(0).To(), std::string(255, 't'));
  EXPECT_EQ(packet.At(0).Lines(), (std::vector<std::string>{std::string(255, 'a'), "next"}));
}

TEST(PacketRead, SoftLineFeedsGoAfterEveryCrAndAfterTheHeader) {
  // However many line feeds stand before a kludge, it is read as one the
  // first time, so a message read, saved and read again means the same.
  const std::string bytes =
      GoldenHeader("") + PackedHeader({0, 1, 2, 0}, {0, 3, 4, 0}, 0, kDateText, "T", "F", "S") +
      "\n\nAREA:ECHO\r\n\n\n\x01MSGID: 7:1/2 ab\r\nText\nmore\r\n\n" + Zeros(3);
  Packet packet;
  packet.Read(bytes, {});
  ASSERT_EQ(packet.Count(), 1u);
  EXPECT_EQ(packet.At(0).Area(), "ECHO");
  EXPECT_EQ(packet.At(0).MsgId(), "7:1/2 ab");
  // Only the line feed inside the text survives, because no CR stands before it.
  EXPECT_EQ(packet.At(0).Lines(), (std::vector<std::string>{"Text\nmore"}));
  Packet again;
  again.Read(packet.Serialize(), {});
  // The first save differs from the input, having lost the line feeds, so the second save is
  // compared with the first.
  EXPECT_EQ(again.Serialize(), packet.Serialize());
}

TEST(PacketRead, UnknownKludgesComeBackAfterTheKnownOnes) {
  const std::string bytes =
      GoldenHeader("") + PackedHeader({0, 100, 20, 0}, {0, 101, 7, 0}, 0, kDateText, "T", "F", "S") +
      "\x01" "CHRS: CP866 2\r\x01MSGID: 9:100/20 12345678\r\x01TZUTC: 0300\rBody\r" + Zeros(3);
  Packet packet;
  packet.Read(bytes, {});
  const std::string saved = packet.Serialize();
  // MSGID moves to the front and an INTL line appears that the input lacked, both its zones being
  // the 9 of the MSGID; CHRS and TZUTC keep their order behind them.
  const std::string expected =
      GoldenHeader("") + PackedHeader({0, 100, 20, 0}, {0, 101, 7, 0}, 0, kDateText, "T", "F", "S") +
      "\x01MSGID: 9:100/20 12345678\r\x01INTL 9:101/7 9:100/20\r\x01" "CHRS: CP866 2\r\x01TZUTC: 0300\rBody\r" +
      Zeros(3);
  // The packet header is rewritten from what was read: the same bytes here.
  EXPECT_EQ(saved, expected);
}

TEST(PacketRead, SaveOfALoadedPacketGivesTheSameBytes) {
  Packet original;
  original.SetOrig({2, 5020, 1, 4});
  original.SetDest({3, 5030, 7, 9});
  original.SetDate(kDate);
  // The remainders of i mix the cases: every third message is echomail, odd ones have an origin
  // point, destination points run from 0 to 3 and every fifth message has a reply.
  for (int i = 0; i < 45; ++i) {
    auto m = std::make_unique<PacketMessage>();
    if (i % 3 == 0) m->SetArea("ECHO" + std::to_string(i));
    m->SetOrig({2, 5020, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i % 2)});
    m->SetDest({2, 5030, 7, static_cast<std::uint16_t>(i % 4)});
    m->SetFrom("From " + std::to_string(i));
    m->SetTo("To");
    m->SetSubject("Subject " + std::to_string(i));
    m->SetDate(kDate + i);
    m->SetReply(i % 5 == 0 ? "2:5030/7 00000005" : "");
    m->SetPid("P");
    m->SetFlagsText(i % 2 ? "NPD" : "");
    m->SetAttr(i % 2 ? kAttributeDirect | kAttributeLocal : kAttributeLocal | kAttributeLocked);
    m->AddLine("\x01Via 2:5020/1 " + std::to_string(i));
    m->AddLine("");
    m->AddLine("Text " + std::to_string(i));
    if (i % 3 == 0) m->AddLine(" * Origin: Test (2:5020/" + std::to_string(i) + ")");
    original.Add(std::move(m));
  }
  const std::string bytes = original.Serialize();
  Packet loaded;
  Reports reports;
  loaded.Read(bytes, reports.Reporter());
  EXPECT_TRUE(reports.texts.empty());
  ASSERT_EQ(loaded.Count(), 45u);
  EXPECT_EQ(loaded.Serialize(), bytes);
}

// Each case puts a faulty message between two good ones. The first stays, and the third is not
// reached although it is intact, since the first exception ends the loop in Read.
TEST(PacketRead, ErrorInAMessageEndsReadingAndIsReported) {
  const std::string good = PackedHeader({0, 1, 2, 0}, {}, 0, kDateText, "A", "B", "C") + "ok" + Zeros(1);
  const struct {
    std::string second;
    const char* report;
  } cases[] = {
      {PackedHeader({}, {}, 0, "04 Jul 01 09:05:00", "A", "B", "C") + Zeros(1),
       "MsgAPI: error reading PKT: MsgAPI: bad date"},
      {PackedHeader({}, {}, 0, "04 Jux 01  09:05:00", "A", "B", "C") + Zeros(1),
       "MsgAPI: error reading PKT: MsgAPI: invalid month"},
      {PackedHeader({}, {}, 0, kDateText, "A", "B", "C") + "\x01" "FMPT x\r" + Zeros(1),
       "MsgAPI: error reading PKT: 'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    Packet packet;
    Reports reports;
    packet.Read(GoldenHeader("") + good + c.second + good + Zeros(2), reports.Reporter());
    EXPECT_EQ(packet.Count(), 1u) << c.report;
    ASSERT_EQ(reports.texts.size(), 1u) << c.report;
    EXPECT_EQ(reports.texts[0], c.report);
    EXPECT_FALSE(packet.Modified());
  }
}

TEST(PacketRead, CutFilesNeverReadPastTheEnd) {
  Packet original;
  original.SetDate(kDate);
  for (int i = 0; i < 3; ++i) {
    auto m = std::make_unique<PacketMessage>();
    m->SetDate(kDate);
    m->SetFrom("F");
    m->AddLine("Line " + std::to_string(i));
    original.Add(std::move(m));
  }
  const std::string bytes = original.Serialize();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    // A copy of exactly the cut length, so the sanitizer sees any overread.
    const std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    Packet packet;
    Reports reports;
    packet.Read(std::string_view(cut.data(), cut.size()), reports.Reporter());
    EXPECT_LE(packet.Count(), 3u);
    // Below 58 bytes the header check fails and names the length as the offset. From 58 on an
    // error is not certain: a cut right after a message, or after the header alone, is read as a
    // complete packet.
    if (size < 58) {
      ASSERT_EQ(reports.texts.size(), 1u) << size;
      EXPECT_EQ(reports.texts[0], "MsgAPI: error reading PKT: unexpected end of data at offset " +
                                      std::to_string(size));
      EXPECT_EQ(packet.Count(), 0u);
    }
    for (const std::string& text : reports.texts)
      EXPECT_EQ(text.rfind("MsgAPI: error reading PKT: unexpected end of data at offset ", 0), 0u) << text;
  }
}

TEST(PacketRead, MessageCutInsideItsTextIsDroppedAndReported) {
  const std::string bytes = GoldenHeader("") +
                            PackedHeader({}, {}, 0, kDateText, "A", "B", "C") + "first" + Zeros(1) +
                            PackedHeader({}, {}, 0, kDateText, "A", "B", "C") + "second, no end";
  Packet packet;
  Reports reports;
  packet.Read(bytes, reports.Reporter());
  EXPECT_EQ(packet.Count(), 1u);
  ASSERT_EQ(reports.texts.size(), 1u);
  EXPECT_EQ(reports.texts[0],
            "MsgAPI: error reading PKT: unexpected end of data at offset " + std::to_string(bytes.size()));
}

// Each byte in turn is overwritten with each value. Zero ends strings and messages, 0x01 opens
// kludges, CR ends lines, LF is skipped after CR, and the brackets and colon shape the address in
// an origin line. The contents read may differ from the original; only the bound on the count is
// checked, while a sanitizer can watch the reads.
TEST(PacketRead, FlippedBytesNeverReadPastTheEnd) {
  Packet original;
  original.SetDate(kDate);
  for (int i = 0; i < 2; ++i) {
    auto m = std::make_unique<PacketMessage>();
    m->SetDate(kDate);
    m->SetArea(i ? "ECHO" : "");
    m->SetOrig({1, 2, 3, 4});
    m->AddLine(" * Origin: (1:2/3)");
    original.Add(std::move(m));
  }
  const std::string bytes = original.Serialize();
  const unsigned char values[] = {0x00, 0x01, 0x0D, 0x0A, 0xFF, '(', ')', ':'};
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char value : values) {
      std::vector<char> flipped(bytes.begin(), bytes.end());
      flipped[at] = static_cast<char>(value);
      Packet packet;
      packet.Read(std::string_view(flipped.data(), flipped.size()), [](std::string_view) {});
      EXPECT_LE(packet.Count(), 2u);
    }
  }
}

// The flag is cleared between steps so that the next check shows the effect of one step alone.
TEST(PacketMessages, AddRemoveAndKillKeepTheOwnerAndTheFlag) {
  Packet packet;
  PacketMessage* first = packet.Add(std::make_unique<PacketMessage>());
  PacketMessage* second = packet.Add(std::make_unique<PacketMessage>());
  EXPECT_TRUE(packet.Modified());
  EXPECT_TRUE(first->IsModified());
  packet.SetModified(false);
  EXPECT_FALSE(second->IsModified());
  second->SetModified(true);
  EXPECT_TRUE(packet.Modified());

  packet.SetModified(false);
  std::unique_ptr<PacketMessage> taken = packet.Remove(first);
  EXPECT_EQ(taken.get(), first);
  EXPECT_EQ(taken->Owner(), nullptr);
  // Without an owner there is no flag to ask, so the answer is false although the packet's flag is
  // set.
  EXPECT_FALSE(taken->IsModified());
  EXPECT_TRUE(packet.Modified());
  ASSERT_EQ(packet.Count(), 1u);

  packet.SetModified(false);
  // Destroys the message, so from here on the pointer is invalid and only the packet may be asked.
  second->Kill();
  EXPECT_EQ(packet.Count(), 0u);
  EXPECT_TRUE(packet.Modified());
  taken->Kill();  // without an owner: nothing happens
  EXPECT_EQ(packet.Remove(taken.get()), nullptr);
}

TEST(PacketFile, SaveAndLoadThroughTheFileSystem) {
  test::ScratchDirectory dir;
  Packet packet;
  packet.Create({2, 5020, 1, 0}, {2, 5020, 0, 0}, dir.Path());
  EXPECT_FALSE(packet.Modified());
  auto m = std::make_unique<PacketMessage>();
  m->SetFrom("F");
  m->AddLine(std::string(5000, 'x'));  // more than one write buffer
  m->AddLine(std::string(5000, 'y'));
  packet.Add(std::move(m));
  packet.Save();
  EXPECT_FALSE(packet.Modified());
  EXPECT_EQ(dir.Read(packet.FileName().substr(dir.Path().size())), packet.Serialize());

  Packet loaded;
  Reports reports;
  loaded.Load(packet.FileName(), reports.Reporter());
  EXPECT_TRUE(reports.texts.empty());
  EXPECT_EQ(loaded.FileName(), packet.FileName());
  EXPECT_EQ(loaded.Orig(), (FtnAddress{2, 5020, 1, 0}));
  ASSERT_EQ(loaded.Count(), 1u);
  EXPECT_EQ(loaded.At(0).Lines()[0], std::string(255, 'x'));
}

TEST(PacketFile, CreateGivesNewLowerCaseNames) {
  test::ScratchDirectory dir;
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    Packet packet;
    packet.Create({}, {}, dir.Path());
    // Relies on dir.Path() ending in a separator, so that what is left is the bare name: 8 digits
    // and 4 characters of extension.
    const std::string name = packet.FileName().substr(dir.Path().size());
    ASSERT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.substr(8), ".pkt");
    for (char c : name.substr(0, 8)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << name;
    EXPECT_TRUE(names.insert(name).second) << "repeated " << name;
    // The odd ones stay unsaved, so for them only the record of given names prevents a repeat.
    if (i % 2 == 0) packet.Save();
  }
}

TEST(PacketFile, CreateStepsOverPacketsWaitingInTheDirectory) {
  test::ScratchDirectory dir;
  const std::uint32_t now = PacketNumber(platform::NowSeconds(), platform::TickCount());
  // Occupies 300 numbers in a row. Create computes its own number a little later, and where that
  // falls within the run it has to count up past the end.
  for (std::uint32_t n = now; n < now + 300; ++n) dir.Write(PacketFileName(n), "waiting");
  Packet packet;
  packet.Create({}, {}, dir.Path());
  EXPECT_FALSE(std::filesystem::exists(packet.FileName())) << packet.FileName();
  packet.Save();
  EXPECT_EQ(dir.Read(PacketFileName(now)), "waiting");
}

TEST(PacketFile, NameRuleShiftsTheStampAndOrsTheTick) {
  // Shifted and cut to 32 bits, the stamp is 0x34567800, and the masked tick is 0xCDEF. They
  // overlap in one byte, where 0x78 | 0xCD gives 0xFD.
  EXPECT_EQ(PacketNumber(0x12345678, 0xABCDEF), 0x3456FDEFu);
  EXPECT_EQ(PacketNumber(0x12345600, 0xABCDEF), 0x3456CDEFu);
  // The tick is masked to 0, leaving only 1 << 8.
  EXPECT_EQ(PacketNumber(0x01, 0x10000), 0x100u);
  EXPECT_EQ(PacketFileName(0x3456CDEF), "3456cdef.pkt");
  EXPECT_EQ(PacketFileName(0), "00000000.pkt");
}

TEST(PacketFile, OpenErrors) {
  test::ScratchDirectory dir;
  Packet packet;
  try {
    packet.Load(dir.File("missing.pkt"), {});
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: error opening file \"" + dir.File("missing.pkt") + "\"");
  }
  dir.Write("empty.pkt", "");
  try {
    // An empty file fails at the mapping, before the header check could report it as too short.
    packet.Load(dir.File("empty.pkt"), {});
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: CreateFileMapping error, file \"" + dir.File("empty.pkt") + "\"");
  }
  // Save uses whatever name is set, even without Create. The folder is missing, and Save replaces
  // the lower error with one that names the packet file.
  packet.SetFileName(dir.File("no/such/dir/x.pkt"));
  try {
    packet.Save();
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: could not create \"" + dir.File("no/such/dir/x.pkt") + "\"");
  }
}

TEST(PacketFile, LoadWithoutReporterGoesToTheErrorReport) {
  test::ScratchDirectory dir;
  const std::string bytes = GoldenHeader("") + PackedHeader({}, {}, 0, kDateText, "A", "B", "C") + "cut";
  dir.Write("cut.pkt", bytes);
  {
    // The current log is set back to null while this one still exists, so no pointer to a
    // destroyed log stays behind, and Close comes before the contents are checked below.
    Log log(dir.File("test.log"), true);
    SetCurrentLog(&log);
    Packet packet;
    packet.Load(dir.File("cut.pkt"));
    SetCurrentLog(nullptr);
    log.Close();
    EXPECT_EQ(packet.Count(), 0u);
  }
  const std::string expected =
      "! MsgAPI: error reading PKT: unexpected end of data at offset " + std::to_string(bytes.size());
  EXPECT_NE(dir.Read("test.log").find(expected), std::string::npos) << dir.Read("test.log");
}

}  // namespace
}  // namespace arbolet
