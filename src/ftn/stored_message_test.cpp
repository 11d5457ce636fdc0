/*
 * Checks the stored form of a message from both sides: exact bytes for writing, hand-built bytes
 * for reading, and real files in a scratch directory for saving, loading and deleting.
 * StoredHeader lays out a header by hand, so the expected bytes do not depend on the offsets the
 * code under test uses. Tests named "x.msg" stay in memory and never call Save. The reading tests
 * also feed in damaged input, where an Error is an accepted result but a read past the end is not.
 */
#include "ftn/stored_message.h"

#include <gtest/gtest.h>

#include <vector>

#include "ftn/ftn_test_bytes.h"
#include "ftn/message_attributes.h"
#include "text/error.h"

namespace arbolet {
namespace {

using test::Field;
using test::Word;
using test::Zeros;

const std::int64_t kDate = test::Stamp(2001, 7, 4, 9, 5, 0);

// The fields take 36 + 36 + 72 + 20 = 164 bytes and the 13 words another 26, which makes 190. The
// order matters: the destination node comes before the origin node, but the origin net before the
// destination net.
std::string StoredHeader(std::string_view from, std::string_view to, std::string_view subject,
                         std::string_view date, FtnAddress orig, FtnAddress dest, std::uint16_t attr) {
  std::string h = Field(from, 36) + Field(to, 36) + Field(subject, 72) + Field(date, 20);
  h += Word(0) + Word(dest.Node) + Word(orig.Node) + Word(0) + Word(orig.Net) + Word(dest.Net);
  h += Word(dest.Zone) + Word(orig.Zone) + Word(dest.Point) + Word(orig.Point);
  h += Word(0) + Word(attr) + Word(0);
  return h;
}

TEST(StoredMessageWrite, GoldenHeaderAndText) {
  test::ScratchDirectory dir;
  auto m = StoredMessage::New(dir.File("2.msg"));
  m->SetFrom("Arbolet robot");
  m->SetTo("Sysop");
  m->SetSubject("Re: subscribe");
  m->SetOrig({9, 100, 20, 3});
  m->SetMsgId("9:100/20.3 1A2B3C4D");
  m->SetDest({9, 101, 7, 0});
  m->SetDate(kDate);
  m->SetAttr(kAttributePrivate | kAttributeLocal | kAttributeKillSent | kAttributeDirect);
  m->AddLine("Done.");
  std::string bytes;
  m->Write(bytes);
  // The attribute word 0x0181 holds private, kill-sent and local; direct has no place there and
  // appears as FLAGS DIR. INTL names the destination first and carries no points, so the origin's
  // point 3 needs FMPT, while the destination's point 0 gets no TOPT. The literals are split
  // before FMPT and FLAGS because an F straight after \x01 would be read as another hex digit.
  const std::string expected =
      StoredHeader("Arbolet robot", "Sysop", "Re: subscribe", "04 Jul 01  09:05:00", {9, 100, 20, 3},
                   {9, 101, 7, 0}, 0x0181) +
      "\x01MSGID: 9:100/20.3 1A2B3C4D\r\x01INTL 9:101/7 9:100/20\r\x01" "FMPT 3\r\x01" "FLAGS DIR \rDone.\r" +
      Zeros(1);
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_EQ(bytes, expected);
  m->Save();
  EXPECT_EQ(dir.Read("2.msg"), expected);
}

TEST(StoredMessageWrite, HeaderNamesAreCutTo35BytesAndSubjectsTo71) {
  // So that every field keeps its terminating zero, as other tossers need.
  auto m = StoredMessage::New("x.msg");
  m->SetFrom(std::string(40, 'f'));
  // 36 bytes would fill the field exactly and leave no room for the zero, so this is the smallest
  // length that must be cut.
  m->SetTo(std::string(36, 't'));
  m->SetSubject(std::string(80, 's'));
  std::string bytes;
  m->WriteHeader(bytes);
  ASSERT_EQ(bytes.size(), 190u);
  EXPECT_EQ(bytes.substr(0, 36), std::string(35, 'f') + '\0');
  EXPECT_EQ(bytes.substr(36, 36), std::string(35, 't') + '\0');
  EXPECT_EQ(bytes.substr(72, 72), std::string(71, 's') + '\0');
  // The date field covers bytes 144 to 163, so this is its last byte.
  EXPECT_EQ(bytes[163], '\0');
}

TEST(StoredMessageWrite, ControlBytesInTextsNeverMakeAnotherKludge) {
  // Each control byte is tried at the start and in the middle of a line. The values that matter
  // most are 0, which ends the text, 1, which starts a kludge, and 13, which ends a line.
  for (int value = 0; value < 32; ++value) {
    const char byte = static_cast<char>(value);
    auto written = StoredMessage::New("x.msg");
    written->SetFrom(std::string("Bo") + byte + "ss");
    written->SetOrig({2, 5020, 1, 0});
    written->SetDest({2, 5020, 2, 0});
    written->AddLine(std::string("before") + byte + "after");
    // With byte 1 this would be a genuine INTL line; if it were obeyed, Orig would come back in
    // zone 1 instead of 2.
    written->AddLine(std::string(1, byte) + "INTL 2:5020/2 1:1/1");
    // Likewise, an obeyed FMPT would turn the origin's point from 0 into 66.
    written->AddLine(std::string(1, byte) + "FMPT 66");
    // The length 2 keeps the zero inside the literal; without it the string would be just "x".
    written->AddLine(std::string("x\0", 2) + byte + "MSGID: 1:1/1 00000000");
    written->AddLine("last");
    std::string bytes;
    written->Write(bytes);
    auto m = StoredMessage::New("x.msg");
    m->Read(bytes);
    EXPECT_EQ(m->Orig(), (FtnAddress{2, 5020, 1, 0})) << "byte " << value;
    EXPECT_EQ(m->Dest(), (FtnAddress{2, 5020, 2, 0})) << "byte " << value;
    EXPECT_EQ(m->MsgId(), written->MsgId()) << "byte " << value;
    EXPECT_EQ(m->Lines(), written->Lines()) << "byte " << value;
    // Five lines in and five out: a carriage return left inside "before" and "after" would have
    // made six.
    ASSERT_EQ(m->Lines().size(), 5u) << "byte " << value;
    for (const std::string& line : m->Lines()) EXPECT_NE(line.front(), '\x01') << "byte " << value;
    // A zero left in the name would end the field at "Bo", so writing drops it; the other control
    // bytes come back as they were.
    EXPECT_EQ(m->From(), value == 0 ? "Boss" : written->From()) << "byte " << value;
  }
}

TEST(StoredMessageRead, FieldsStopAtTheirFirstZeroAndZonesComeFromKludges) {
  std::string header = StoredHeader("Crash Mail", "Sysop", "Hello", "04 Jul 01  09:05:00", {7, 100, 20, 9},
                                    {7, 101, 7, 9}, 0x0101);
  // Stray bytes after the terminators, as other tossers leave them.
  header[11] = 'Z';
  header[36 + 6] = 'Q';
  // The header says zone 7 and point 9 for both addresses while the kludges say otherwise, which
  // shows which source wins. The text also holds a line feed after a carriage return, an AREA line
  // that must stay ordinary text, and bytes behind the closing zero that must not be read.
  std::string bytes = header +
                      "\x01INTL 3:101/7 4:100/20\r\x01TOPT 2\r\x01" "FLAGS IMM\r\x01MSGID: 4:100/20 1\r"
                      "\x01PATH: x\rAREA:NOT.AN.AREA\rline\r\nnext\r" + Zeros(1) + "after the zero";
  auto m = StoredMessage::New("x.msg");
  m->Read(bytes);
  EXPECT_EQ(m->From(), "Crash Mail");
  EXPECT_EQ(m->To(), "Sysop");
  EXPECT_EQ(m->Subject(), "Hello");
  EXPECT_EQ(m->Date(), kDate);
  EXPECT_EQ(m->Attr(), 0x0101u | kAttributeImmediate);
  // The zone and point words of the header are not read.
  EXPECT_EQ(m->Orig(), (FtnAddress{4, 100, 20, 0}));
  EXPECT_EQ(m->Dest(), (FtnAddress{3, 101, 7, 2}));
  EXPECT_EQ(m->Area(), "");
  // The line feed after "line" is kept as the first byte of the next line. PATH stays among the
  // lines, while INTL, TOPT, FLAGS and MSGID are taken out.
  EXPECT_EQ(m->Lines(), (std::vector<std::string>{"\x01PATH: x", "AREA:NOT.AN.AREA", "line", "\nnext"}));
  EXPECT_FALSE(m->IsModified());
}

TEST(StoredMessageRead, ZonesWithoutIntl) {
  // The base address is shared by the whole program, so it is put back at the end for the tests
  // that follow.
  const FtnAddress saved = BaseAddress();
  SetBaseAddress({5, 1, 1, 0});
  const std::string header = StoredHeader("a", "b", "c", "04 Jul 01  09:05:00", {}, {}, 0);
  auto m = StoredMessage::New("x.msg");
  m->Read(header + "\x01MSGID: 6:1/2 0\rtext");
  EXPECT_EQ(m->Orig().Zone, 6);
  EXPECT_EQ(m->Dest().Zone, 0);  // never completed for stored messages
  EXPECT_EQ(m->Lines(), (std::vector<std::string>{"text"}));
  // The second Read uses the same object and has no MSGID. Zone 5 from the base address, rather
  // than 6, shows that nothing of the first message lingers.
  m->Read(header);
  EXPECT_EQ(m->Orig().Zone, 5);
  EXPECT_TRUE(m->Lines().empty());
  SetBaseAddress(saved);
}

TEST(StoredMessageRead, Errors) {
  // The rejected dates include one with a single space before the time and an empty one. The
  // header of 189 bytes is one short, and the last case has a sound header, so its error comes
  // from the text.
  const struct {
    std::string bytes;
    const char* error;
  } cases[] = {
      {StoredHeader("a", "b", "c", "Wed, 4 Jul 2001 09:05:00", {}, {}, 0), "MsgAPI: bad date"},
      {StoredHeader("a", "b", "c", "04 Jul 01 09:05:00", {}, {}, 0), "MsgAPI: bad date"},
      {StoredHeader("a", "b", "c", "Mon 22 Dec 26 09:00", {}, {}, 0), "MsgAPI: bad date"},
      {StoredHeader("a", "b", "c", "", {}, {}, 0), "MsgAPI: bad date"},
      {StoredHeader("a", "b", "c", "04 Jux 01  09:05:00", {}, {}, 0), "MsgAPI: invalid month"},
      {StoredHeader("a", "b", "c", "04 Jul 01  09:05:00", {}, {}, 0).substr(0, 189),
       "unexpected end of data at offset 189"},
      {StoredHeader("a", "b", "c", "04 Jul 01  09:05:00", {}, {}, 0) + "\x01TOPT x",
       "'x' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    auto m = StoredMessage::New("x.msg");
    try {
      m->Read(c.bytes);
      ADD_FAILURE() << c.error;
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), c.error);
    }
  }
}

TEST(StoredMessageRead, CutAndFlippedFilesNeverReadPastTheEnd) {
  auto original = StoredMessage::New("x.msg");
  original->SetOrig({1, 2, 3, 4});
  original->SetDest({1, 5, 6, 7});
  original->SetDate(kDate);
  original->AddLine("text");
  std::string bytes;
  original->Write(bytes);
  for (std::size_t size = 0; size <= bytes.size(); ++size) {
    // The copy has exactly the size under test, so a memory checker can notice a read even one
    // byte beyond it.
    const std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    auto m = StoredMessage::New("x.msg");
    // Below 190 bytes the header is incomplete and Read must throw. From there on the text may end
    // anywhere, and the only error allowed is a number that cannot be converted; another exception
    // would fail the test.
    if (size < 190)
      EXPECT_THROW(m->Read(std::string_view(cut.data(), cut.size())), Error) << size;
    else
      try {
        m->Read(std::string_view(cut.data(), cut.size()));
      } catch (const ConvertError&) {
        // a kludge number cut in the middle ("FMPT ")
      }
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // Zero, the kludge mark and the carriage return change how the text is divided, and 0xFF has
    // its top bit set. The result is not compared: Read only has to return or raise an Error.
    for (unsigned char value : {0x00, 0x01, 0x0D, 0xFF}) {
      std::vector<char> flipped(bytes.begin(), bytes.end());
      flipped[at] = static_cast<char>(value);
      auto m = StoredMessage::New("x.msg");
      try {
        m->Read(std::string_view(flipped.data(), flipped.size()));
      } catch (const Error&) {
      }
    }
  }
}

TEST(StoredMessageFile, SaveLoadAndKill) {
  test::ScratchDirectory dir;
  auto m = StoredMessage::New(dir.File("7.msg"));
  m->SetFrom("F");
  m->SetTo("T");
  m->SetSubject("S");
  m->SetOrig({2, 5020, 1, 0});
  m->SetDest({2, 5020, 2, 1});
  m->SetDate(kDate);
  m->SetReply("2:5020/2.1 00000001");
  m->SetPid("P");
  // A new message starts unmodified, so the flag is set by hand to prove that Save clears it.
  m->SetModified(true);
  m->AddLine("a");
  // An empty line between two others must survive the trip through the file.
  m->AddLine("");
  m->AddLine("b");
  m->Save();
  EXPECT_FALSE(m->IsModified());

  auto loaded = StoredMessage::Load(dir.File("7.msg"));
  EXPECT_EQ(loaded->FileName(), dir.File("7.msg"));
  EXPECT_EQ(loaded->MsgId(), m->MsgId());
  EXPECT_EQ(loaded->Orig(), m->Orig());
  EXPECT_EQ(loaded->Dest(), m->Dest());
  EXPECT_EQ(loaded->Reply(), m->Reply());
  EXPECT_EQ(loaded->Pid(), "P");
  EXPECT_EQ(loaded->Lines(), m->Lines());
  std::string a, b;
  m->Write(a);
  loaded->Write(b);
  // Comparing the written bytes also covers what is not checked above, such as the names, the
  // subject and the date.
  EXPECT_EQ(a, b);

  loaded->Kill();
  EXPECT_FALSE(std::filesystem::exists(dir.File("7.msg")));
}

TEST(StoredMessageFile, ANewMessageNeverReplacesAFileOfItsName) {
  test::ScratchDirectory dir;
  dir.Write("7.msg", "theirs");
  // The upper-case extension makes sure that a name differing only in case counts as taken, even
  // where the file system tells them apart.
  dir.Write("8.MSG", "theirs too");
  auto m = StoredMessage::New(dir.File("7.msg"));
  m->SetSubject("first");
  m->Save();
  // A numbered name steps to the next free number.
  EXPECT_EQ(m->FileName(), dir.File("9.msg"));
  EXPECT_EQ(dir.Read("7.msg"), "theirs");
  EXPECT_EQ(dir.Read("8.MSG"), "theirs too");
  // Once saved, the file is the message's own and is replaced.
  m->SetSubject("second");
  // Had the first Save not marked the file as its own, this one would find 9.msg taken and create
  // 10.msg.
  m->Save();
  EXPECT_EQ(m->FileName(), dir.File("9.msg"));
  EXPECT_EQ(StoredMessage::Load(dir.File("9.msg"))->Subject(), "second");
  EXPECT_FALSE(std::filesystem::exists(dir.File("10.msg")));

  // "reply.msg" has no number to count up from, so a taken name is an error here.
  auto named = StoredMessage::New(dir.File("reply.msg"));
  dir.Write("reply.msg", "theirs");
  try {
    named->Save();
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: could not create \"" + dir.File("reply.msg") + "\"");
  }
  EXPECT_EQ(dir.Read("reply.msg"), "theirs");
}

TEST(StoredMessageFile, ALoadedMessageIsSavedInItsOwnFile) {
  test::ScratchDirectory dir;
  auto m = StoredMessage::New(dir.File("3.msg"));
  m->SetSubject("old");
  m->Save();
  auto loaded = StoredMessage::Load(dir.File("3.msg"));
  loaded->SetSubject("new");
  // Load marked the file as the message's own; otherwise this Save would step to 4.msg and leave
  // the old subject in 3.msg.
  loaded->Save();
  EXPECT_EQ(loaded->FileName(), dir.File("3.msg"));
  EXPECT_EQ(StoredMessage::Load(dir.File("3.msg"))->Subject(), "new");
}

// A message of another program's writing: a line longer than 255 bytes,
// header words we never write (times read, reply links), a field with bytes
// after its zero, and bytes after the text's zero. Marking it received
// changes the attribute word and nothing else.
TEST(StoredMessageFile, SavingTheAttributesKeepsEveryOtherByte) {
  test::ScratchDirectory dir;
  // The explicit length 11 carries the zero and "junk" into the field; a full rewrite of the
  // header would lose those four bytes.
  std::string header = StoredHeader("Link Sysop", "AllFix", std::string("secret\0junk", 11), "04 Jul 01  09:05:00",
                                    {2, 5020, 2, 0}, {2, 5020, 1, 0}, 0x0001);
  header[164] = 7;  // times read
  header[184] = 3;  // reply-to
  const std::string text = "\x01INTL 2:5020/1 2:5020/2\r" + std::string(400, 'x') + "\r+FILES\r" +
                           Zeros(1) + "trailing bytes";
  dir.Write("5.msg", header + text);
  auto m = StoredMessage::Load(dir.File("5.msg"));
  // Direct is added as well to show that a flag without a bit in the header word is left out of
  // the file.
  m->SetAttr(m->Attr() | kAttributeReceived | kAttributeDirect);
  m->SaveAttributes();
  std::string expected = header + text;
  expected[186] = 0x05;  // PVT and RCV; DIR lives in a FLAGS kludge only
  EXPECT_EQ(dir.Read("5.msg"), expected);
  // Direct is gone after loading again, since neither the header nor a FLAGS line recorded it.
  EXPECT_EQ(StoredMessage::Load(dir.File("5.msg"))->Attr(), kAttributePrivate | kAttributeReceived);

  // At 100 bytes the file ends before the attribute word at 186. The call must fail and leave the
  // file as it was, not pad it to full length.
  dir.Write("6.msg", header.substr(0, 100));
  auto cut = StoredMessage::New(dir.File("6.msg"));
  try {
    cut->SaveAttributes();
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: could not create \"" + dir.File("6.msg") + "\"");
  }
  EXPECT_EQ(dir.Read("6.msg"), header.substr(0, 100));
  // A missing file must raise the error and must not be created along the way.
  auto gone = StoredMessage::New(dir.File("7.msg"));
  EXPECT_THROW(gone->SaveAttributes(), IoError);
  EXPECT_FALSE(std::filesystem::exists(dir.File("7.msg")));
}

TEST(StoredMessageFile, OpenErrors) {
  test::ScratchDirectory dir;
  try {
    StoredMessage::Load(dir.File("9.msg"));
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: error opening file \"" + dir.File("9.msg") + "\"");
  }
  // An empty file exists and can be opened but not mapped, so its error differs from that of a
  // missing file.
  dir.Write("3.msg", "");
  try {
    StoredMessage::Load(dir.File("3.msg"));
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: CreateFileMapping error, file \"" + dir.File("3.msg") + "\"");
  }
  // The directory does not exist. That is a failure and not a taken name, so the error names 4.msg
  // and no further number is tried.
  auto m = StoredMessage::New(dir.File("none/4.msg"));
  try {
    m->Save();
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: could not create \"" + dir.File("none/4.msg") + "\"");
  }
}

}  // namespace
}  // namespace arbolet
