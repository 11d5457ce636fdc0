// Texts an editor may store, and the reasons it is told for those it may
// not; what is accepted survives a write and a read of the area control
// file unchanged.
#include "config/stored_text.h"

#include <gtest/gtest.h>

#include "config/area_base.h"
#include "config/area_control_file.h"
#include "config/config.h"
#include "config/config_test_support.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

class StoredTexts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
};

TEST_F(StoredTexts, EachKindOfTextThatWouldNotReadBackIsRefusedWithItsReason) {
  struct Case {
    std::string text;
    StoredTextRules rules;
    int reason;  // 0: accepted
  };
  const Case cases[] = {
      {"", {}, 0},
      {"", {.Required = true}, 1240},
      {std::string(255, 'a'), {}, 0},
      {std::string(256, 'a'), {}, 515},
      {" lead", {}, 1245},
      {"trail ", {}, 1245},
      {"inner blanks are fine", {.Required = true}, 0},
      {"tab\there", {}, 1241},
      {"line\nfeed", {}, 1241},
      {std::string("nul\0x", 5), {}, 1241},
      {"del\x7f", {}, 1241},
      {"a;b", {}, 1242},
      {";lead", {}, 1242},
      {"Bob's", {}, 1243},
      {"say \"hi\"", {}, 1243},
      {"*.txt;*.doc unzip -o", {.MaskList = true}, 0},
      {"*.txt ;*.doc", {.MaskList = true}, 1242},
      {";*.doc", {.MaskList = true}, 1242},
      {"*.txt;*.doc", {}, 1242},
      {"a,b", {}, 0},
      {"a,b", {.InRecordLine = true}, 1244},
      {"\x8f\xe0\xa8\xa2\xa5\xe2 /files/x_1.zip", {.Required = true, .InRecordLine = true}, 0},
      {"..", {.NoParentStep = true}, 1283},
      {"soft\\..\\up", kImportedNameRules, 1283},
      {"soft\\..\\up", {}, 0},
      {"v1.2.3", kImportedNameRules, 0},
      {"TWO WORDS", {.OneWord = true}, 1296},
      {"TWO WORDS", kImportedNameRules, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> problem = StoredTextProblem(c.text, c.rules);
    EXPECT_EQ(problem, c.reason == 0 ? std::nullopt : std::optional<std::string>(GetText(c.reason)));
  }
}

TEST_F(StoredTexts, ADirectoryMustExistAndBeAStorableText) {
  testing_support::TempDir dir;
  const std::string file = dir.Write("plain.txt", "x");
  EXPECT_FALSE(ExistingDirectoryProblem(dir.Path()));
  EXPECT_FALSE(ExistingDirectoryProblem(dir.Path() + "/"));
  EXPECT_EQ(ExistingDirectoryProblem(dir.File("missing")), FormatText(1247, {dir.File("missing")}));
  EXPECT_EQ(ExistingDirectoryProblem(file), FormatText(1247, {file}));
  EXPECT_EQ(ExistingDirectoryProblem(""), GetText(1240));
  EXPECT_EQ(ExistingDirectoryProblem(dir.Path() + "/a;b"), GetText(1242));
}

// Every text the check accepts is written and read back as itself in each
// kind of field of the area control file.
TEST_F(StoredTexts, AcceptedTextsReadBackFromTheAreaControlFile) {
  testing_support::TempDir dir;
  const std::string texts[] = {"x", "with inner  blanks", "a,b", "\x80\xaf\xe0 (1)", std::string(250, 'n'),
                               "trailing slash\\", "#hash [brackets]"};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(StoredTextProblem(text, {.Required = true}));
    AreaBase base;
    auto area = std::make_unique<FileArea>(text);
    area->Group = text;
    area->ULPath = "/" + text + "/";
    FileArea& stored = base.AddArea(std::move(area));
    auto echo = std::make_unique<FileEcho>(text);
    echo->Area = &stored;
    echo->Hooks.push_back(text);
    base.AddEcho(std::move(echo));
    AreaBase back;
    ReadAreaControlFile(back, AreaControlFileText(base), "test");
    ASSERT_EQ(back.Areas().size(), 1u);
    EXPECT_EQ(back.Areas()[0]->Name, text);
    EXPECT_EQ(back.Areas()[0]->Group, text);
    EXPECT_EQ(back.Areas()[0]->ULPath, "/" + text + "/");
    ASSERT_EQ(back.Echoes().size(), 1u);
    EXPECT_EQ(back.Echoes()[0]->EchoTag, text);
    EXPECT_EQ(back.Echoes()[0]->Area, back.Areas()[0].get());
    EXPECT_EQ(back.Echoes()[0]->Hooks, std::vector<std::string>{text});
  }
}

// Names of any characters a name may hold (blanks inside, commas,
// brackets, dots, Cyrillic), now and then one it may not: each that the
// check accepts as an imported name is kept as an area's name, an echo's
// tag and its host area's name, and read back the same.
TEST_F(StoredTexts, EveryImportedNameItAcceptsReadsBackFromTheAreaControlFile) {
  testing_support::RandomTexts random(23);
  static constexpr std::string_view kOdd = " ,[]=.\\";
  static constexpr std::string_view kRefused = ";'\"\t";
  int accepted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = 1 + random.Length(259);
    while (static_cast<int>(text.size()) < length)
      if (random.OneIn(500))
        text += kRefused[static_cast<std::size_t>(random.Below(static_cast<int>(kRefused.size())))];
      else if (random.OneIn(5))
        text += kOdd[static_cast<std::size_t>(random.Below(static_cast<int>(kOdd.size())))];
      else
        text += random.Plain();
    if (StoredTextProblem(text, kImportedNameRules)) continue;
    ++accepted;
    SCOPED_TRACE(text);
    AreaBase base;
    FileArea& area = base.AddArea(std::make_unique<FileArea>(text));
    auto echo = std::make_unique<FileEcho>(text);
    echo->Area = &area;
    base.AddEcho(std::move(echo));
    AreaBase back;
    ReadAreaControlFile(back, AreaControlFileText(base), "test");
    ASSERT_EQ(back.Areas().size(), 1u);
    EXPECT_EQ(back.Areas()[0]->Name, text);
    ASSERT_EQ(back.Echoes().size(), 1u);
    EXPECT_EQ(back.Echoes()[0]->EchoTag, text);
    EXPECT_EQ(back.Echoes()[0]->Area, back.Areas()[0].get());
  }
  EXPECT_GT(accepted, 200);
}

// A mask list's item that the check accepts comes back from the main
// configuration as it went in.
TEST_F(StoredTexts, AcceptedMaskListItemsReadBackFromTheConfiguration) {
  testing_support::TempDir dir;
  const std::string items[] = {"*.txt;*.doc unzip -o", "*.mp3;*.xm;*.mod melodex", "FILE_ID.DIZ", "a;b;c"};
  Config config;
  for (const std::string& item : items) {
    ASSERT_FALSE(StoredTextProblem(item, {.Required = true, .MaskList = true})) << item;
    config.Fetch.push_back(item);
  }
  config.Save(dir.File("arbolet.Cfg"));
  Config back;
  back.Load(dir.File("arbolet.Cfg"));
  EXPECT_EQ(back.Fetch, config.Fetch);
}

}  // namespace
}  // namespace arbolet
