/*
 * Checks how NetmailFolder lists, numbers and opens messages, using real files in scratch
 * directories. The usual course is to write some files, open the folder and compare the name of
 * the next new message with the expected one. Files written after Open play the part of a tosser
 * that works in the folder at the same time.
 */
#include "ftn/netmail_folder.h"

#include <gtest/gtest.h>

#include <vector>

#include "ftn/ftn_test_bytes.h"
#include "text/error.h"

namespace arbolet {
namespace {

std::string SavedMessage(std::string_view subject) {
  // The name never reaches the disk, because the message is written to a string and not saved.
  auto m = StoredMessage::New("unused");
  m->SetSubject(subject);
  std::string bytes;
  m->Write(bytes);
  return bytes;
}

// The walk ends when Next finds no higher number, so the folder is left with Current at 0.
std::vector<int> Numbers(NetmailFolder& folder) {
  std::vector<int> numbers;
  for (folder.First(); folder.Valid(); folder.Next()) numbers.push_back(folder.Current());
  return numbers;
}

TEST(NetmailFolder, IteratesNumberedFilesAndNumbersAboveTheHighest) {
  test::ScratchDirectory dir;
  dir.Write("1.MSG", SavedMessage("one"));
  dir.Write("5.MSG", SavedMessage("five"));
  // None of the next four names counts: no digits, one above the maximum, zero, and another
  // extension.
  dir.Write("ABC.MSG", SavedMessage("abc"));
  dir.Write("65536.msg", SavedMessage("too high"));
  dir.Write("0.msg", SavedMessage("zero"));
  dir.Write("3.txt", "x");
  NetmailFolder folder;
  folder.Open(dir.Path());
  EXPECT_EQ(folder.Current(), 0);
  EXPECT_FALSE(folder.Valid());
  EXPECT_EQ(Numbers(folder), (std::vector<int>{1, 5}));

  folder.First();
  folder.Next();
  auto five = folder.OpenCurrent();
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five->Subject(), "five");
  // There is nothing above 5, so Current becomes 0 and OpenCurrent gives null.
  folder.Next();
  EXPECT_EQ(folder.OpenCurrent(), nullptr);

  auto created = folder.NewMessage();
  EXPECT_EQ(created->FileName(), dir.Path() + "6.msg");
  EXPECT_TRUE(folder.Used(6));
  // 6 was never saved, but NewMessage marked it used, so the next number is 7.
  EXPECT_EQ(folder.NewMessage()->FileName(), dir.Path() + "7.msg");
  EXPECT_FALSE(std::filesystem::exists(dir.File("6.msg")));  // created only when saved
}

TEST(NetmailFolder, EmptyFolderStartsAtTwo) {
  test::ScratchDirectory dir;
  NetmailFolder folder;
  std::string path = dir.Path();
  path.pop_back();  // the separator is added
  folder.Open(path);
  EXPECT_TRUE(Numbers(folder).empty());
  auto m = folder.NewMessage();
  EXPECT_EQ(m->FileName(), dir.Path() + "2.msg");
  m->Save();
  EXPECT_EQ(folder.NewMessage()->FileName(), dir.Path() + "3.msg");
}

TEST(NetmailFolder, FullFolderRefusesNewMessages) {
  test::ScratchDirectory dir;
  // The highest number is taken, and 65535 + 1 exceeds kMaxNumber.
  dir.Write("65535.msg", SavedMessage("last"));
  NetmailFolder folder;
  folder.Open(dir.Path());
  try {
    folder.NewMessage();
    // Reached only when NewMessage does not throw.
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: no free message number in \"" + dir.Path() + "\"");
  }
}

// 1.msg as Linux tossers keep it: a header whose reply-to word (offset 184)
// is the highest number they have scanned, and an empty text.
std::string HighWaterMessage(std::uint16_t mark) {
  // The fields add up to 36 + 36 + 72 + 20 + 20 = 184 bytes, which puts the mark exactly at the
  // offset where HighWaterMark reads it.
  std::string bytes = test::Field("CrashMail II", 36) + test::Field("All", 36) + test::Field("HighWater mark", 72) +
                      test::Field("22 Dec 26  11:24:40", 20) + test::Zeros(20);
  bytes += test::Word(mark) + test::Word(9) + test::Word(0);
  return bytes + '\0';
}

TEST(NetmailFolder, NumbersAboveTheHighWaterMarkOfTheTosser) {
  // A message at or below the mark is never exported by the tosser.
  const struct {
    std::vector<std::string> names;  // besides 1.msg
    std::uint16_t mark;
    int expected;
  } cases[] = {
      {{}, 4, 5},            // the sent messages were deleted
      {{"2.msg", "3.msg"}, 4, 5},
      {{"9.msg"}, 4, 10},    // above the highest number too
      {{}, 0, 2},
      {{}, 1, 2},
      {{}, 1200, 1201},      // past a thousand messages
  };
  for (const auto& c : cases) {
    test::ScratchDirectory dir;
    dir.Write("1.msg", HighWaterMessage(c.mark));
    for (const std::string& name : c.names) dir.Write(name, SavedMessage(name));
    NetmailFolder folder;
    folder.Open(dir.Path());
    // The new number is one above the largest of the highest used number, the mark and 1. With
    // 2.msg, 3.msg and mark 4 that is 5; with 9.msg and mark 4 it is 10.
    EXPECT_EQ(folder.NewMessage()->FileName(), dir.Path() + std::to_string(c.expected) + ".msg") << c.mark;
  }
}

TEST(NetmailFolder, AMarkThatTheTosserRaisedAfterOpenCounts) {
  test::ScratchDirectory dir;
  dir.Write("1.MSG", HighWaterMessage(2));
  NetmailFolder folder;
  folder.Open(dir.Path());
  // NewMessage reads the mark from the file each time, so 30 counts and not the 2 that was there
  // at Open. The file is 1.MSG while the folder asks for 1.msg, so the name must be found in
  // either letter case.
  dir.Write("1.MSG", HighWaterMessage(30));
  EXPECT_EQ(folder.NewMessage()->FileName(), dir.Path() + "31.msg");
}

TEST(NetmailFolder, AShortOrEmpty1MsgHasNoMark) {
  // An empty file cannot be mapped and 100 bytes end before offset 184. Both errors count as mark
  // 0, which leaves 1 as the highest number.
  for (const std::string& bytes : {std::string(), std::string(100, 'x')}) {
    test::ScratchDirectory dir;
    dir.Write("1.msg", bytes);
    NetmailFolder folder;
    folder.Open(dir.Path());
    EXPECT_EQ(folder.NewMessage()->FileName(), dir.Path() + "2.msg");
  }
}

TEST(NetmailFolder, AMessageWrittenBetweenOpenAndSaveSurvives) {
  test::ScratchDirectory dir;
  dir.Write("2.msg", SavedMessage("two"));
  NetmailFolder folder;
  folder.Open(dir.Path());
  auto ours = folder.NewMessage();
  auto also_ours = folder.NewMessage();
  ASSERT_EQ(ours->FileName(), dir.Path() + "3.msg");
  ASSERT_EQ(also_ours->FileName(), dir.Path() + "4.msg");
  // The tosser writes its own while ours are being made, one of them under
  // a name in capitals.
  dir.Write("3.msg", SavedMessage("tossed"));
  dir.Write("5.MSG", SavedMessage("tossed too"));
  ours->SetSubject("ours");
  // 3.msg now exists, so Save steps on to 4.msg. That number was given to also_ours, but no such
  // file is on disk yet.
  ours->Save();
  also_ours->SetSubject("also ours");
  // 4.msg has just been written and 5.MSG blocks 5 despite its capitals, so this one ends up as
  // 6.msg.
  also_ours->Save();
  EXPECT_EQ(ours->FileName(), dir.Path() + "4.msg");
  EXPECT_EQ(also_ours->FileName(), dir.Path() + "6.msg");
  // Loading all four files again shows that no message was overwritten.
  const auto subject = [&](const std::string& name) { return StoredMessage::Load(dir.File(name))->Subject(); };
  EXPECT_EQ(subject("3.msg"), "tossed");
  EXPECT_EQ(subject("5.MSG"), "tossed too");
  EXPECT_EQ(subject("4.msg"), "ours");
  EXPECT_EQ(subject("6.msg"), "also ours");
}

TEST(NetmailFolder, OpenCurrentUsesTheNameOnDisk) {
  test::ScratchDirectory dir;
  // The folder keeps the name as listed; one rebuilt from the number, "12.msg", would be a
  // different file where letter case matters.
  dir.Write("12.MsG", SavedMessage("mixed case"));
  NetmailFolder folder;
  folder.Open(dir.Path());
  folder.First();
  ASSERT_EQ(folder.Current(), 12);
  auto m = folder.OpenCurrent();
  EXPECT_EQ(m->FileName(), dir.Path() + "12.MsG");
  // Kill has to delete the file under that same name.
  m->Kill();
  EXPECT_FALSE(std::filesystem::exists(dir.File("12.MsG")));
}

}  // namespace
}  // namespace arbolet
