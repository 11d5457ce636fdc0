#include "ftn/netmail_folder.h"

#include <gtest/gtest.h>

#include <vector>

#include "ftn/ftn_test_bytes.h"
#include "text/error.h"

namespace arbolet {
namespace {

std::string SavedMessage(std::string_view subject) {
  auto m = StoredMessage::New("unused");
  m->SetSubject(subject);
  std::string bytes;
  m->Write(bytes);
  return bytes;
}

std::vector<int> Numbers(NetmailFolder& folder) {
  std::vector<int> numbers;
  for (folder.First(); folder.Valid(); folder.Next()) numbers.push_back(folder.Current());
  return numbers;
}

TEST(NetmailFolder, IteratesNumberedFilesAndNumbersAboveTheHighest) {
  test::ScratchDirectory dir;
  dir.Write("1.MSG", SavedMessage("one"));
  dir.Write("5.MSG", SavedMessage("five"));
  dir.Write("ABC.MSG", SavedMessage("abc"));
  dir.Write("1001.msg", SavedMessage("too high"));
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
  folder.Next();
  EXPECT_EQ(folder.OpenCurrent(), nullptr);

  auto created = folder.NewMessage();
  EXPECT_EQ(created->FileName(), dir.Path() + "6.msg");
  EXPECT_TRUE(folder.Used(6));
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
  dir.Write("1000.msg", SavedMessage("last"));
  NetmailFolder folder;
  folder.Open(dir.Path());
  try {
    folder.NewMessage();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), "MsgAPI: no free message number in \"" + dir.Path() + "\"");
  }
}

TEST(NetmailFolder, OpenCurrentUsesTheNameOnDisk) {
  test::ScratchDirectory dir;
  dir.Write("12.MsG", SavedMessage("mixed case"));
  NetmailFolder folder;
  folder.Open(dir.Path());
  folder.First();
  ASSERT_EQ(folder.Current(), 12);
  auto m = folder.OpenCurrent();
  EXPECT_EQ(m->FileName(), dir.Path() + "12.MsG");
  m->Kill();
  EXPECT_FALSE(std::filesystem::exists(dir.File("12.MsG")));
}

}  // namespace
}  // namespace arbolet
