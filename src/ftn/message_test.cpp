/*
 * Pins the text that Message writes and the kludge lines it reads back, using a subclass without a
 * header. The tests either set fields and compare the whole output of TextOf, final zero byte
 * included, or feed single lines to ParseKludge and look at the fields afterwards. SetOrig puts a
 * changing MSGID into the message, so a test that compares text after it must call SetMsgId later
 * to fix or clear the id. The last test covers the table of attribute names.
 */
#include "ftn/message.h"

#include <gtest/gtest.h>

#include <set>

#include "ftn/ftn_test_bytes.h"
#include "ftn/message_attributes.h"
#include "platform/clock.h"
#include "text/error.h"

namespace arbolet {
namespace {

using namespace std::string_literals;

// A message whose header is empty, so Write gives the text alone.
class TextOnlyMessage : public Message {
 public:
  // Message is abstract, so these four stubs exist to make objects possible. IsModified stays
  // false whatever the setters do.
  void Kill() override {}
  bool IsModified() const override { return false; }
  void WriteHeader(std::string&) const override {}
  void SetModified(bool) override {}
};

std::string TextOf(const Message& message) {
  // Write appends to its argument, so it has to start from an empty string here.
  std::string out;
  message.Write(out);
  return out;
}

TEST(Message, NewMessageIsEmptyNetmailDatedNow) {
  // The clock is read before and after the constructor, and the message's date must lie between
  // the two readings.
  const std::int64_t before = platform::NowSeconds();
  TextOnlyMessage m;
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_EQ(m.From(), "");
  EXPECT_EQ(m.MsgId(), "");
  EXPECT_EQ(m.Orig(), FtnAddress{});
  EXPECT_EQ(m.Dest(), FtnAddress{});
  EXPECT_EQ(m.Attr(), 0u);
  EXPECT_FALSE(m.IsEcho());
  EXPECT_EQ(m.AreaName(), "Netmail");
  EXPECT_GE(m.Date(), before);
  EXPECT_LE(m.Date(), platform::NowSeconds());
}

TEST(Message, SetAreaTakesNetmailInAnyCaseAsNoArea) {
  TextOnlyMessage m;
  m.SetArea("R50.SYSOP");
  EXPECT_TRUE(m.IsEcho());
  EXPECT_EQ(m.AreaName(), "R50.SYSOP");
  m.SetArea("nEtMaIl");
  EXPECT_FALSE(m.IsEcho());
  EXPECT_EQ(m.Area(), "");
}

TEST(Message, SetOrigMakesAMsgIdOfAddressAndEightHexDigits) {
  TextOnlyMessage m;
  m.SetOrig({9, 100, 20, 3});
  const std::string id = m.MsgId();
  // The address and its blank take 11 bytes, so the whole id has 19; the digits checked below
  // start at offset 11.
  ASSERT_EQ(id.size(), std::string("9:100/20.3 ").size() + 8) << id;
  EXPECT_EQ(id.substr(0, 11), "9:100/20.3 ");
  for (char c : id.substr(11)) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << id;
  std::set<std::string> ids;
  for (int i = 0; i < 20; ++i) {
    m.SetOrig({9, 100, 20, 3});
    ids.insert(m.MsgId());
  }
  // Several calls may fall into one tick and may even draw the same random number, so the test
  // asks for two different ids and not for twenty.
  EXPECT_GT(ids.size(), 1u);
  // Other setters leave the MSGID alone.
  const std::string kept = m.MsgId();
  m.SetDest({9, 101, 7, 0});
  m.SetSubject("x");
  EXPECT_EQ(m.MsgId(), kept);
}

TEST(Message, TextsAndLinesAreCutAt255Bytes) {
  TextOnlyMessage m;
  // 300 is above kMaxText, so each text loses its last 45 bytes.
  const std::string long_text(300, 'x');
  m.SetFrom(long_text);
  m.SetSubject(long_text);
  m.AddLine(long_text);
  EXPECT_EQ(m.From().size(), 255u);
  EXPECT_EQ(m.Subject().size(), 255u);
  EXPECT_EQ(m.Lines()[0].size(), 255u);
}

TEST(MessageLines, AddedLinesNeverFrameTheMessageAnew) {
  // Every control byte, inside a line and at its start. A zero byte would end
  // the text, a CR or LF would start a new line, and a byte 1 at a line's
  // start would make it a kludge: none of them may come out as they went in.
  for (int value = 0; value < 32; ++value) {
    const char byte = static_cast<char>(value);
    std::string inside = "a";
    // Appending a char keeps a zero byte as an ordinary byte, which a C string would not.
    inside += byte;
    inside += "b";
    std::string first(1, byte);
    first += "INTL 1:2/3 4:5/6";
    TextOnlyMessage m;
    m.AddLine(inside);
    m.AddLine(first);
    // Every byte other than 0, 1, CR and LF must pass unchanged, so the input itself is the
    // default expectation.
    std::string expected_inside = inside, expected_first = first;
    if (value == 0) {
      expected_inside = "ab";
      expected_first = "INTL 1:2/3 4:5/6";
    } else if (value == '\r' || value == '\n') {
      expected_inside = "a b";
      expected_first = " INTL 1:2/3 4:5/6";
    } else if (value == 1) {
      // Only the leading byte 1 is replaced. Inside "a\x01b" it stays, because it marks a kludge
      // just at the start of a line.
      expected_first = "@INTL 1:2/3 4:5/6";
    }
    EXPECT_EQ(m.Lines(), (std::vector<std::string>{expected_inside, expected_first})) << "byte " << value;
  }
}

TEST(MessageLines, KludgesOfTheProgramKeepTheirMark) {
  TextOnlyMessage m;
  m.AddKludge("PATH: 100/20");
  // The s suffix makes a std::string of the full length; a plain literal would end at the zero
  // byte and "z" would never reach AddKludge.
  m.AddKludge("Via x\ry\0z"s);
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"\x01PATH: 100/20", "\x01Via x yz"}));
}

TEST(MessageWrite, NoZeroOrCrInsideALineWhateverTheFieldsHold) {
  // The fields reach the text as kludge values; the lines were put in place
  // without AddLine.
  TextOnlyMessage m;
  m.SetOrig({9, 100, 20, 0});
  m.SetMsgId("9:100/20 1\r\x01INTL 1:1/1 1:1/1");
  // The literal is split because a \x escape takes in every hexadecimal digit that follows, and
  // the F of FMPT is one. Names such as MSGID or INTL need no split.
  m.SetReply("r\0\x01" "FMPT 9"s);
  m.SetPid("p\rq");
  m.SetFlagsText("NPD\r\x01TOPT 1");
  // Lines() hands out the vector itself, so these two lines skip the cleaning of AddLine and Write
  // has to do it. The zero byte goes and the CR becomes a blank, which leaves the byte 1 in
  // mid-line, where it starts no kludge.
  m.Lines().push_back("body\0\x01MSGID: 1:1/1 x"s);
  m.Lines().push_back("one\rtwo");
  EXPECT_EQ(TextOf(m),
            "\x01MSGID: 9:100/20 1 \x01INTL 1:1/1 1:1/1\r"
            "\x01REPLY: r\x01" "FMPT 9\r"
            "\x01INTL 0:0/0 9:100/20\r"
            "\x01" "FLAGS NPD \x01TOPT 1\r"
            "\x01PID: p q\r"
            "body\x01MSGID: 1:1/1 x\r"
            "one two\r" +
                std::string(1, '\0'));
}

TEST(MessageWrite, NetmailKludgesInTheirOrder) {
  TextOnlyMessage m;
  m.SetOrig({9, 100, 20, 3});
  m.SetMsgId("9:100/20.3 1A2B3C4D");
  // The destination has no point, so the expected text has an FMPT line but no TOPT line.
  m.SetDest({9, 101, 7, 0});
  m.SetReply("9:101/7 00000001");
  // PVT belongs to the header word and is not expected in FLAGS; DIR and IMM lie above bit 15 and
  // exist only there.
  m.SetAttr(kAttributePrivate | kAttributeDirect | kAttributeImmediate);
  m.SetFlagsText("NPD");
  m.SetPid("Arbolet 2.20/[Linux]");
  m.AddLine("Hello");
  // An empty body line must survive as a lone CR.
  m.AddLine("");
  m.AddKludge("Via 9:100/20 something");
  EXPECT_EQ(TextOf(m),
            "\x01MSGID: 9:100/20.3 1A2B3C4D\r"
            "\x01REPLY: 9:101/7 00000001\r"
            "\x01INTL 9:101/7 9:100/20\r"
            "\x01" "FMPT 3\r"
            "\x01" "FLAGS DIR IMM NPD\r"
            "\x01PID: Arbolet 2.20/[Linux]\r"
            "Hello\r"
            "\r"
            "\x01Via 9:100/20 something\r" +
                std::string(1, '\0'));
}

TEST(MessageWrite, PointsGoToFmptAndTopt) {
  TextOnlyMessage m;
  m.SetOrig({2, 5020, 1, 4});
  // An empty MSGID gives no line at all, which removes the id that SetOrig has just made.
  m.SetMsgId("");
  m.SetDest({2, 5030, 7, 9});
  EXPECT_EQ(TextOf(m), "\x01INTL 2:5030/7 2:5020/1\r\x01" "FMPT 4\r\x01TOPT 9\r" + std::string(1, '\0'));
}

TEST(MessageWrite, FlagsTextVariants) {
  // Each attribute name is followed by a blank, so "FLAGS DIR " ends in one when there is no
  // further text. PVT and CRA are header bits and, without other text, give no FLAGS line.
  const struct {
    std::uint32_t attr;
    const char* flags_text;
    const char* kludge;  // empty: no FLAGS line
  } cases[] = {
      {kAttributeDirect, "", "\x01" "FLAGS DIR \r"},
      {kAttributeDirect | kAttributeImmediate, "NPD", "\x01" "FLAGS DIR IMM NPD\r"},
      {0, "NPD", "\x01" "FLAGS NPD\r"},
      {kAttributePrivate | kAttributeCrash, "", ""},
      {kAttributeArchiveSent | kAttributeForcePickup, "X Y", "\x01" "FLAGS A/S FPU X Y\r"},
  };
  for (const auto& c : cases) {
    TextOnlyMessage m;
    m.SetAttr(c.attr);
    m.SetFlagsText(c.flags_text);
    // Netmail gets its INTL line even when both addresses are empty, so it precedes the kludge in
    // every case.
    EXPECT_EQ(TextOf(m), "\x01INTL 0:0/0 0:0/0\r" + std::string(c.kludge) + std::string(1, '\0'))
        << c.kludge;
  }
}

TEST(MessageWrite, EchomailKeepsOnlyLok) {
  TextOnlyMessage m;
  m.SetArea("R50.SYSOP");
  m.SetOrig({9, 100, 20, 3});
  m.SetMsgId("9:100/20.3 00000000");
  // LOC passes the echomail mask but is a header bit, and DIR is masked out, so no FLAGS line is
  // expected until LOK is set.
  m.SetAttr(kAttributePrivate | kAttributeCrash | kAttributeLocal | kAttributeKillSent |
            kAttributeDirect);
  m.AddLine("Body");
  // The origin has point 3, yet there is no INTL or FMPT line, since those belong to netmail.
  const std::string without_lok = "AREA:R50.SYSOP\r\x01MSGID: 9:100/20.3 00000000\rBody\r" + std::string(1, '\0');
  EXPECT_EQ(TextOf(m), without_lok);
  m.SetAttr(m.Attr() | kAttributeLocked);
  EXPECT_EQ(TextOf(m),
            "AREA:R50.SYSOP\r\x01MSGID: 9:100/20.3 00000000\r\x01" "FLAGS LOK \rBody\r" + std::string(1, '\0'));
}

TEST(MessageParseKludge, KnownKludgesAreConsumed) {
  TextOnlyMessage m;
  EXPECT_TRUE(m.ParseKludge("\x01MSGID: 2:5020/1 abcdef01"));
  EXPECT_EQ(m.MsgId(), "2:5020/1 abcdef01");
  // The kludge name matches in any letter case. Blanks before the value are skipped, while those
  // inside and after it are kept.
  EXPECT_TRUE(m.ParseKludge("\x01msgid:   spaced  text "));
  EXPECT_EQ(m.MsgId(), "spaced  text ");
  EXPECT_TRUE(m.ParseKludge("\x01REPLY: 1:2/3 4"));
  EXPECT_EQ(m.Reply(), "1:2/3 4");
  EXPECT_TRUE(m.ParseKludge("\x01PID: Tool 1"));
  EXPECT_EQ(m.Pid(), "Tool 1");
  EXPECT_TRUE(m.ParseKludge("\x01" "FMPT 7"));
  EXPECT_EQ(m.Orig().Point, 7);
  // 65535 is the highest point accepted; 65536 is among the errors tested further down.
  EXPECT_TRUE(m.ParseKludge("\x01topt 65535"));
  EXPECT_EQ(m.Dest().Point, 65535);
  // A known kludge without a value is still consumed, and it clears the MSGID set above.
  EXPECT_TRUE(m.ParseKludge("\x01MSGID:"));
  EXPECT_EQ(m.MsgId(), "");
}

TEST(MessageParseKludge, IntlGivesOnlyTheZones) {
  TextOnlyMessage m;
  m.SetDest({0, 101, 7, 0});
  m.SetOrig({0, 100, 20, 0});
  // The destination comes first in INTL, so zone 3 goes to Dest and zone 4 to Orig. The nets and
  // nodes in the line are ignored in favour of those already set.
  EXPECT_TRUE(m.ParseKludge("\x01INTL 3:555/66 4:777/88"));
  EXPECT_EQ(m.Dest(), (FtnAddress{3, 101, 7, 0}));
  EXPECT_EQ(m.Orig(), (FtnAddress{4, 100, 20, 0}));
  // Words that are no addresses change nothing, and the line is still consumed.
  EXPECT_TRUE(m.ParseKludge("\x01INTL junk"));
  EXPECT_EQ(m.Dest().Zone, 3);
  EXPECT_EQ(m.Orig().Zone, 4);
}

TEST(MessageParseKludge, FlagsSetBitsAndKeepOtherWords) {
  TextOnlyMessage m;
  m.SetFlagsText("OLD");
  // The words that are no attribute names replace the old text, so "OLD" is gone and a single
  // blank joins "NPD" and "XX". PVT is accepted here although Write leaves it out of FLAGS.
  EXPECT_TRUE(m.ParseKludge("\x01" "FLAGS dir NPD  imm  pvt XX"));
  EXPECT_EQ(m.Attr(), kAttributeDirect | kAttributeImmediate | kAttributePrivate);
  EXPECT_EQ(m.FlagsText(), "NPD XX");
  // A FLAGS line without words empties the text.
  EXPECT_TRUE(m.ParseKludge("\x01" "FLAGS"));
  EXPECT_EQ(m.FlagsText(), "");
}

TEST(MessageParseKludge, OtherLinesStayInTheBody) {
  TextOnlyMessage m;
  // Near misses count as body lines too: a blank between the byte 1 and the name, or a known name
  // without the mark.
  const char* const lines[] = {"", "Hello", "\x01PATH: 100/20", "\x01Via x", "\x01" "CHRS: CP866 2",
                               "\x01", "\x01 MSGID: x", "MSGID: x", "SEEN-BY: 100/20"};
  for (const char* line : lines) EXPECT_FALSE(m.ParseKludge(line)) << line;
  EXPECT_EQ(m.MsgId(), "");
}

TEST(MessageParseKludge, BadPointNumbersAreConversionErrors) {
  // The whole rest of the line must be one number from 0 to 65535, so a missing number and "1 2"
  // fail as well.
  const char* const lines[] = {"\x01" "FMPT x", "\x01" "FMPT 65536", "\x01" "FMPT", "\x01TOPT -1",
                               "\x01TOPT 1 2"};
  for (const char* line : lines) {
    TextOnlyMessage m;
    EXPECT_THROW(m.ParseKludge(line), ConvertError) << line;
  }
}

TEST(MessageParseKludge, OriginLineGivesTheEchomailOrigin) {
  // The domain after "@" is dropped. The address stays as it was when the line has an earlier pair
  // of parentheses, is not closed, does not start with exactly one blank, belongs to netmail, or
  // when the zone is already known.
  const struct {
    const char* area;
    FtnAddress orig;
    const char* line;
    FtnAddress expected;
  } cases[] = {
      {"ECHO", {}, " * Origin: Somewhere (2:5020/1.4)", {2, 5020, 1, 4}},
      {"ECHO", {}, " * Origin: x (2:5020/1@fidonet)", {2, 5020, 1, 0}},
      {"ECHO", {0, 1, 2, 0}, " * Origin: Moscow (RU) (2:5020/1)", {0, 1, 2, 0}},
      {"ECHO", {0, 1, 2, 0}, " * Origin: closed) before (2:5020/1", {0, 1, 2, 0}},
      {"ECHO", {3, 1, 2, 0}, " * Origin: zone known (2:5020/1)", {3, 1, 2, 0}},
      {"", {}, " * Origin: netmail (2:5020/1)", {}},
      {"ECHO", {}, "  * Origin: not first (2:5020/1)", {}},
  };
  for (const auto& c : cases) {
    TextOnlyMessage m;
    m.SetArea(c.area);
    m.SetOrig(c.orig);
    // The result is false even when the address was taken, so the origin line stays in the body.
    EXPECT_FALSE(m.ParseKludge(c.line)) << c.line;
    EXPECT_EQ(m.Orig(), c.expected) << c.line;
  }
}

TEST(MessageAttributes, NamesMatchInAnyCase) {
  EXPECT_EQ(AttributeBit("k/s"), kAttributeKillSent);
  EXPECT_EQ(AttributeBit("FPU"), kAttributeForcePickup);
  EXPECT_EQ(AttributeBit("lok"), kAttributeLocked);
  // NPD is no attribute name, which is why the tests above find it in FlagsText.
  EXPECT_FALSE(AttributeBit("NPD").has_value());
  // 0x3FFFFFF has the lowest 26 bits set, one for each name in the table.
  EXPECT_EQ(AttributeNames(0x3FFFFFF),
            "PVT CRA RCV SNT FIL TRS ORP K/S LOC HLD UNU FRQ RRQ RRC ARQ URQ A/S DIR ZON HUB IMM XMA "
            "TFS LOK CFM FPU");
  // Bit 8 (LOC) is 0x100 and bit 23 (LOK) is 0x800000.
  EXPECT_EQ(kEchomailMask, 0x00800100u);
}

}  // namespace
}  // namespace arbolet
