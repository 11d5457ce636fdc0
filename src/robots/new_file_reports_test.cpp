/*
 * Runs PostReports over a base of two areas and reads the resulting packets back from a temporary
 * inbound directory. A test adds its posters first, then calls Post, which computes the statistics
 * and runs the reports, and last compares Posted and the log. The cases cover the order of
 * reports, cancelled and failing scripts, changes one script leaves for the next, and a packet
 * that cannot be written.
 */
#include "robots/new_file_reports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "filebase/area_statistics.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;
using testing_support::TestLog;
using Lines = std::vector<std::string>;

// Lists the files of every area with the addressee's first name.
const char* const kListScript =
    "'Hello, ' + FirstName + '!'\n"
    "//AreaLoop\n"
    "AreaName\n"
    "//FileLoop\n"
    "'  ' + FileName\n"
    "//EndFileLoop\n"
    "//EndAreaLoop\n";

// Scripts go to home_ and packets to inbound_, so every file Posted finds there is a packet made
// by the run.
class PostReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    config_.PrimaryAddr = FtnAddress::Parse("2:5020/9999");
    config_.RobotAddr = FtnAddress::Parse("2:5020/9999.1");
    config_.Inbound = inbound_.Path();
    config_.FileNameApi = 1;
    // The current configuration is a global pointer to a member of this fixture, so TearDown
    // clears it before the member is destroyed.
    SetCurrentConfig(&config_);
    AddArea("Soft", {"ARJ.EXE", "RAR.EXE"});
    AddArea("Games", {"DOOM.ZIP"});
  }
  void TearDown() override {
    SetCurrentConfig(nullptr);
    unsetenv("ARBOLET_HOME");
  }

  // The entries exist only in memory: the reports list what the base holds, so no file is written
  // to disk.
  void AddArea(const std::string& name, const Lines& files) {
    auto area = std::make_unique<FileArea>(name);
    area->DLPath.insert(home_.Path() + "/" + name + "/");
    for (const std::string& file : files) {
      auto entry = std::make_unique<FileEntry>();
      entry->FileName = file;
      entry->Size = 100;
      entry->Time = 0x5A210000;
      area->Entries.Append(std::move(entry));
    }
    base_.Areas().push_back(std::move(area));
  }

  void AddPoster(const std::string& area, const std::string& to, const std::string& script,
                 const std::string& text) {
    PostRequest request;
    request.Area = area;
    request.From = "Arbolet";
    request.Orig = config_.RobotAddr;
    request.To = to;
    request.Dest = config_.PrimaryAddr;
    request.Subject = "New files";
    request.Script = script;
    config_.Posters.push_back(request);
    if (!text.empty()) home_.Write(script, text);
  }

  // The statistics are computed here and not in SetUp, so they include areas a test has added
  // before the call.
  void Post() {
    statistics_ = ComputeStatistics(base_);
    PostReports(config_, ScriptModel{base_, statistics_, 0});
  }

  // The body lines of every posted message, by the message's addressee.
  std::map<std::string, Lines> Posted() const {
    std::map<std::string, Lines> posted;
    for (const auto& file : platform::ListDirectory(inbound_.Path(), platform::Entries::kFilesOnly)) {
      Packet packet;
      packet.Load(inbound_.File(file.Name));
      for (std::size_t i = 0; i < packet.Count(); ++i) {
        const PacketMessage& message = packet.At(i);
        // The map has one place per addressee, so a second message to the same one would overwrite
        // the first. Tests must therefore give each poster its own addressee.
        EXPECT_EQ(posted.count(message.To()), 0u) << message.To();
        posted[message.To()] = message.Lines();
      }
    }
    return posted;
  }

  // The log puts two blanks before this text, where an error line has "! ".
  std::string ReportLine(const std::string& area) const { return "  " + FormatText(373, {area}); }

  TempDir home_;
  TempDir inbound_;
  TestLog log_;
  Config config_;
  AreaBase base_;
  BaseStatistics statistics_;
};

TEST_F(PostReportsTest, OneMessagePerPosterInOrderEachByItsScript) {
  AddPoster("R50.FILES", "Vasya Pupkin", "List.Scr", kListScript);
  AddPoster("NETMAIL", "Petya", "Count.Scr", "'Files: ' + IntToStr(TotalFiles)\n");
  Post();

  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted.at("Vasya Pupkin"),
            (Lines{"Hello, Vasya!", "Soft", "  ARJ.EXE", "  RAR.EXE", "Games", "  DOOM.ZIP"}));
  EXPECT_EQ(posted.at("Petya"), (Lines{"Files: 3"}));
  const Lines lines = log_.Lines();
  // The bodies are keyed by addressee and say nothing of order, so the order of the reports is
  // read from the log.
  const auto first = std::find(lines.begin(), lines.end(), ReportLine("R50.FILES"));
  const auto second = std::find(lines.begin(), lines.end(), ReportLine("NETMAIL"));
  EXPECT_NE(first, lines.end());
  EXPECT_NE(second, lines.end());
  EXPECT_LT(first, second);
}

TEST_F(PostReportsTest, NoPosterPostsNothing) {
  Post();
  EXPECT_TRUE(Posted().empty());
}

TEST_F(PostReportsTest, ScriptThatCancelsItselfPostsNothingAndTheOthersGoOn) {
  // A line is written before the cancel, so this shows that the whole message is dropped and not
  // just the rest of it.
  AddPoster("R50.FILES", "Cancelled", "Cancel.Scr", "'first line'\n//Cancel\n");
  AddPoster("R50.FILES", "Vasya Pupkin", "List.Scr", kListScript);
  Post();
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted.count("Vasya Pupkin"), 1u);
}

TEST_F(PostReportsTest, ScriptErrorIsReportedAndTheMessageGoesOutWithTheLinesBefore) {
  // Assigning text to an Integer raises the error on the third line, so 'before' is already in the
  // message and 'after' is never reached.
  AddPoster("R50.FILES", "Broken", "Broken.Scr", "'before'\n//Integer a\n//a := 'text'\n'after'\n");
  AddPoster("R50.FILES", "Vasya Pupkin", "List.Scr", kListScript);
  Post();
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted.at("Broken"), (Lines{"before"}));
  EXPECT_EQ(posted.at("Vasya Pupkin").front(), "Hello, Vasya!");
  const Lines lines = log_.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("! "); }));
}

TEST_F(PostReportsTest, LaterScriptSeesTheVirtualAreaAnEarlierOneMade) {
  const std::string script =
      "'start'\n"
      "//NewArea 'Best'\n"
      "//AreaLoop\n"
      "AreaName\n"
      "//EndAreaLoop\n";
  AddPoster("R50.FILES", "First", "Best.Scr", script);
  // Both posters run the same script on the same base, so the name 'Best' is already taken when
  // the second one asks for it.
  AddPoster("R50.FILES", "Second", "Best.Scr", script);
  Post();
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted.at("First"), (Lines{"start", "Soft", "Games", "Best"}));
  // The second run stops at its NewArea; what it wrote before goes out.
  EXPECT_EQ(posted.at("Second"), (Lines{"start"}));
  EXPECT_TRUE(log_.Has("! " + FormatText(1027, {"Best"})));
  // Soft, Games and one Best: the failed NewArea added nothing.
  EXPECT_EQ(base_.Areas().size(), 3u);
}

TEST_F(PostReportsTest, MessageThatCannotBePostedEndsTheReportsThere) {
  // The directory is never created, so writing the first packet fails.
  config_.Inbound = inbound_.File("no such directory");
  AddPoster("R50.FILES", "Vasya Pupkin", "List.Scr", kListScript);
  AddPoster("NETMAIL", "Petya", "Count.Scr", "'Files: ' + IntToStr(TotalFiles)\n");
  EXPECT_THROW(Post(), IoError);
  // Each report is logged before its script runs, so the first line is there although its post
  // failed, and the missing second line shows that the loop ended at the exception.
  EXPECT_TRUE(log_.Has(ReportLine("R50.FILES")));
  EXPECT_FALSE(log_.Has(ReportLine("NETMAIL")));
}

}  // namespace
}  // namespace arbolet
