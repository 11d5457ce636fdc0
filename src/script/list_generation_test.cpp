/*
 * Tests the list writers and the two model steps against real files in a temporary directory and
 * an area model built in memory. The fixture opens the catalogue and installs its own
 * configuration; each test adds areas and entries, adjusts the settings it needs, runs one
 * function and checks the model or the bytes written. The layout of the trailer box is checked
 * here too, since the lists end with it.
 */
#include "script/list_generation.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_area.h"
#include "filebase/file_entry_operations.h"
#include "script/list_trailer.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/script_output.h"
#include "shell/test_support.h"
#include "shell/time_helpers.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;

// Owns the configuration and the model that the tests work on. SetCurrentConfig receives the
// address of a member, so TearDown must withdraw it before the fixture is destroyed.
class ListGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    config_.UseDLC = true;
    config_.FileNameApi = 2;
    config_.NewFilesAge = 10;
    SetCurrentConfig(&config_);
  }
  void TearDown() override { SetCurrentConfig(nullptr); }

  FileArea& AddArea(const std::string& name) {
    auto area = std::make_unique<FileArea>();
    area->Name = name;
    return base_.AddArea(std::move(area));
  }
  static FileEntry& AddEntry(FileArea& area, const std::string& name, std::int32_t dlc,
                             std::int64_t age_days = 0) {
    auto entry = NewEntry(name);
    entry->DLC = dlc;
    // Ages are counted back from the present in whole days of 86400 seconds, so a negative age
    // gives a time in the future.
    entry->Time = SecondsToFileTime(NowSeconds() - age_days * 86400);
    entry->Lines.push_back("about " + name);
    return area.Entries.Append(std::move(entry));
  }
  std::vector<std::string> Names(const FileArea& area) const {
    std::vector<std::string> names;
    for (const auto& entry : area.Entries.All()) names.push_back(entry->FileName);
    return names;
  }

  TempDir dir_;
  TestLog log_;
  Config config_;
  AreaBase base_;
};

// With room for three, b and c go in front of a, giving c, b, a. Then d is appended and cut at
// once, which raises the threshold to 5, and e enters at the front and pushes a out.
TEST_F(ListGeneration, TheBestAreaHoldsTheHighestCountersTheLastMetFirst) {
  config_.BestCount = 3;
  FileArea& area = AddArea("Soft");
  for (auto [name, dlc] : {std::pair{"a", 5}, {"b", 9}, {"c", 9}, {"d", 2}, {"e", 9}}) AddEntry(area, name, dlc);
  MakeBestArea(base_);
  ASSERT_EQ(base_.Areas().size(), 2u);
  const FileArea& best = *base_.Areas().back();
  EXPECT_EQ(best.Name, "The Best Files");
  EXPECT_EQ(best.Group, "VIRTUAL");
  EXPECT_TRUE(best.Virtual);
  EXPECT_EQ(Names(best), (std::vector<std::string>{"e", "c", "b"}));
  // The text lines must come along with the copy, not just the name and the counter.
  EXPECT_EQ(best.Entries.At(0).Lines, (std::vector<std::string>{"about e"}));
}

TEST_F(ListGeneration, TheBestAreaIsThereButEmptyWhenNothingWasDownloadedOrNothingIsAsked) {
  // A count of 20 meets an entry with counter 0, which is under the starting threshold of 1.
  // Counts 0 and -1 meet a counter of 7 but return before any entry is looked at.
  for (int best_count : {20, 0, -1}) {
    // A fresh model for each round, because MakeBestArea appends an area every time it is called.
    AreaBase base;
    auto area = std::make_unique<FileArea>();
    area->Name = "Soft";
    AddEntry(*area, "a", best_count == 20 ? 0 : 7);
    base.AddArea(std::move(area));
    config_.BestCount = best_count;
    MakeBestArea(base);
    ASSERT_EQ(base.Areas().size(), 2u) << best_count;
    EXPECT_TRUE(base.Areas().back()->Entries.Empty()) << best_count;
  }
}

TEST_F(ListGeneration, WithoutDownloadCountersTheBestAreaIsAnErrorAndNotMade) {
  config_.UseDLC = false;
  AddEntry(AddArea("Soft"), "a", 5);
  MakeBestArea(base_);
  EXPECT_EQ(base_.Areas().size(), 1u);
  EXPECT_TRUE(log_.Has("! " + GetText(374)));
}

// Each entry stands for one reason to keep or drop it. At a limit of 10 days, ages 10, 0 and -3
// stay and 11 goes, while copy.bak is recent and goes only because of the Forget mask.
TEST_F(ListGeneration, SelectNewFilesKeepsOnlyNewListedFilesAndDropsEmptyAndVirtualAreas) {
  config_.Forget = {"*.bak"};
  FileArea& soft = AddArea("Soft");
  AddEntry(soft, "new.zip", 0, 0);
  AddEntry(soft, "edge.zip", 0, 10);
  AddEntry(soft, "old.zip", 0, 11);
  AddEntry(soft, "future.zip", 0, -3);
  AddEntry(soft, "copy.bak", 0, 0);
  AddEntry(soft, "gone.zip", 0, 0).Time = 0;
  // An entry without a file name serves as the comment, which must go although the area keeps
  // other entries.
  soft.Entries.Append(NewEntry("")).Lines.push_back(" a comment");
  AddEntry(AddArea("Old"), "ancient.zip", 0, 400);
  FileArea& best = AddArea("The Best Files");
  best.Virtual = true;
  // This entry is new enough to survive the filter, so the area can disappear only because it is
  // virtual.
  AddEntry(best, "new.zip", 0, 0);
  const BaseStatistics statistics = SelectNewFiles(base_);
  ASSERT_EQ(base_.Areas().size(), 1u);
  EXPECT_EQ(Names(*base_.Areas()[0]), (std::vector<std::string>{"new.zip", "edge.zip", "future.zip"}));
  EXPECT_EQ(statistics.Files, 3u);
}

// The script writes a line, then one of 255 characters that must arrive uncut, then cancels. The
// cancel leaves an empty line and text 951, and the trailer must still follow them.
TEST_F(ListGeneration, ListsEndWithTheTrailerWhateverTheScriptDid) {
  const std::string path = dir_.File("AllFiles.Txt");
  BuildList(path, "AllFiles.Scr", [](std::string_view script, ScriptOutput& out) {
    out.WriteLine(std::string(script) + " ran");
    out.WriteLine(std::string(255, 'x'));
    out.Cancel();
  });
  const std::string text = dir_.Read("AllFiles.Txt");
  std::string expected = "AllFiles.Scr ran\r\n" + std::string(255, 'x') + "\r\n\r\n" + GetText(951) + "\r\n";
  for (const std::string& line : ListTrailer(DateText(NowFileTime()))) expected += line + "\r\n";
  EXPECT_EQ(text, expected);
}

// After a web page the trailer stands in an HTML comment that nothing in
// it can end early, also after a script that cancelled itself.
TEST_F(ListGeneration, AWebPageCarriesTheTrailerInAnHtmlComment) {
  const std::string path = dir_.File("files.html");
  BuildList(
      path, "AllFiles.Html.Scr",
      [](std::string_view, ScriptOutput& out) {
        out.WriteLine("<!DOCTYPE html>");
        out.WriteLine("</html>");
      },
      TrailerForm::kHtmlComment);
  // The comment opens after the script's last line, so the page itself is complete before the
  // trailer begins.
  std::string expected = "<!DOCTYPE html>\r\n</html>\r\n<!--\r\n";
  std::string trailer;
  for (const std::string& line : ListTrailer(DateText(NowFileTime()))) trailer += line + "\r\n";
  EXPECT_EQ(dir_.Read("files.html"), expected + trailer + "-->\r\n");
  EXPECT_EQ(trailer.find("--"), std::string::npos) << trailer;
  EXPECT_EQ(trailer.find('>'), std::string::npos) << trailer;
  EXPECT_EQ(trailer.find('<'), std::string::npos) << trailer;
}

TEST_F(ListGeneration, AListThatCannotBeCreatedIsError950) {
  // The parent directories do not exist, so creation fails in ListFile's constructor, before the
  // script runner is called.
  const std::string path = dir_.File("no/such/dir/list.txt");
  try {
    BuildList(path, "x", [](std::string_view, ScriptOutput&) {});
    FAIL();
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(950, {path}));
  }
}

// Sizes are counted in bytes, which equal columns because CP866 uses one byte for each character.
TEST_F(ListGeneration, TheTrailerIsABoxOf76Columns) {
  const auto lines = ListTrailer("22-Dec-26");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[6], "");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(lines[i].size(), 76u) << i;
  // Three blanks, a corner, 71 line characters and a corner make 76.
  EXPECT_EQ(lines[1], "   " + std::string("┌"_oem) + std::string(71, "─"_oem[0]) + std::string("╖"_oem));
  // The text starts at column 35: three blanks, the border, 28 columns of letters and three more
  // blanks.
  EXPECT_EQ(lines[2].substr(35, 38), "Created by Arbolet file-list generator");
  EXPECT_NE(lines[4].find("░░░░░▒▒▒▒▒▓▓▓▓ 22-Dec-26 ▓▓▓▓▒▒▒▒▒░░░░░ ║"_oem), std::string::npos);
  EXPECT_EQ(lines[5].substr(18, 14), "[Version 2.20]");
  EXPECT_EQ(lines[5].substr(0, 4), "   ╘"_oem);
  EXPECT_EQ(lines[5].back(), "╝"_oem[0]);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(lines[i].substr(74), " ║"_oem) << i;
}

TEST_F(ListGeneration, TheDirectoryListNamesEveryDirectoryOfEveryArea) {
  FileArea& one = AddArea("One");
  one.DLPath.insert("/srv/files/one/");
  one.DLPath.insert("/srv/files/shared/");
  AddArea("Two").DLPath.insert("/srv/files/shared/");
  BuildDirectoryList(base_, dir_.File("freq.dir"));
  const std::string text = dir_.Read("freq.dir");
  // A search from the back limited to position 0 is a test for a prefix. The date and time that
  // follow vary, so the rest of the file is matched separately below.
  EXPECT_EQ(text.rfind(";\r\n; This file was created by Arbolet 2.20\r\n; ", 0), 0u) << text;
  EXPECT_NE(text.find(";\r\n/srv/files/one/\r\n/srv/files/shared/\r\n/srv/files/shared/\r\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace arbolet
