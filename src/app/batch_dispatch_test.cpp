/*
 * Checks how selected batch modes are run and how command-line words become settings. The dispatch
 * tests parse words into a Config and pass RunBatchModes the program's own mode table with the run
 * functions replaced, then look at the words noted in `ran_` and at the captured log. The
 * CommandLine tests stop at the parser and read the Config directly, opening the catalogue where
 * an error text is compared.
 */
#include "app/batch_dispatch.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "config/config.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TestLog;

class BatchDispatch : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // Test modes in the program's order, each noting its word when it runs.
  std::vector<BatchMode> Modes(std::function<bool(std::string_view)> act = {}) {
    // Words, flags and order come from the real table, so a change of order there shows up in
    // these tests.
    std::vector<BatchMode> modes;
    for (const BatchMode& mode : ArboletModes())
      modes.push_back({mode.Word, mode.Selected, [this, word = mode.Word, act](Config&) {
                         // Noted before `act` is called, so a mode that throws still counts as
                         // run.
                         ran_.push_back(std::string(word));
                         return act ? act(word) : false;
                       }});
    return modes;
  }

  std::vector<std::string> ran_;
  TestLog log_;
};

TEST_F(BatchDispatch, ModesRunInTheFixedOrderOnceEach) {
  Config config;
  // Repeated words only set the same flag again, so GEN runs once.
  ParseCommandLine(config, {"gen", "tic", "GEN", "Find", "afix", "gen"});
  EXPECT_FALSE(RunBatchModes(config, Modes()));
  EXPECT_EQ(ran_, (std::vector<std::string>{"AFIX", "TIC", "FIND", "GEN"}));
}

TEST_F(BatchDispatch, AHatchRunsBeforeTheTicRunThatImportsIt) {
  Config config;
  // HATCH takes "file.zip" and "FILES" as its file and tag; parsing goes on at "afix", which is a
  // mode again.
  ParseCommandLine(config, {"TIC", "HATCH", "file.zip", "FILES", "afix"});
  EXPECT_FALSE(RunBatchModes(config, Modes()));
  EXPECT_EQ(ran_, (std::vector<std::string>{"AFIX", "HATCH", "TIC"}));
}

TEST_F(BatchDispatch, OnlySelectedModesRunAndTheirResultSetsTheExitCode) {
  Config config;
  ParseCommandLine(config, {"tic", "gen"});
  // One true is enough: TIC's false does not undo GEN's answer, whichever comes first.
  EXPECT_TRUE(RunBatchModes(config, Modes([](std::string_view word) { return word == "GEN"; })));
  EXPECT_EQ(ran_, (std::vector<std::string>{"TIC", "GEN"}));
}

TEST_F(BatchDispatch, AnEscapedErrorIsLoggedAndSkipsTheRemainingModes) {
  Config config;
  ParseCommandLine(config, {"AFIX", "TIC", "GEN"});
  RunBatchModes(config, Modes([](std::string_view word) -> bool {
    if (word == "TIC") throw Error("tosser broke");
    return false;
  }));
  // TIC noted its word and then threw; GEN was selected but never reached.
  EXPECT_EQ(ran_, (std::vector<std::string>{"AFIX", "TIC"}));
  const auto lines = log_.Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "! tosser broke");
  EXPECT_EQ(lines[1], "! " + GetText(506));
}

// Abort has its own handler, which logs no reason, so the notice stands alone.
TEST_F(BatchDispatch, AnAbortLogsOnlyTheNotice) {
  Config config;
  ParseCommandLine(config, {"FIND", "GEN"});
  RunBatchModes(config, Modes([](std::string_view) -> bool { throw Abort(); }));
  EXPECT_EQ(ran_, (std::vector<std::string>{"FIND"}));
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"! " + GetText(506)}));
}

TEST_F(BatchDispatch, ModesThatHaveNotLandedAreAcceptedAndDoNothing) {
  Config config;
  ParseCommandLine(config, {"AFIX"});
  std::vector<BatchMode> modes = Modes();
  // An empty function is skipped before the call; calling it would throw and put lines in the log.
  modes[0].Run = {};
  EXPECT_FALSE(RunBatchModes(config, modes));
  EXPECT_TRUE(ran_.empty());
}

TEST(CommandLine, WordsSetTheirFlagsWithoutMarkingTheConfigurationModified) {
  Config config;
  // Both start as true so that the switches have something to clear.
  config.BuildNewRep = config.ScanNewFiles = true;
  ParseCommandLine(config, {"-norep", "-NoScan", "-UPDATE", "-force", "-readonly", "-debug=script"});
  EXPECT_FALSE(config.BuildNewRep);
  EXPECT_FALSE(config.ScanNewFiles);
  EXPECT_TRUE(config.Update && config.Force && config.ReadOnly);
  EXPECT_EQ(config.DebugFlags, kDebugScript);
  EXPECT_FALSE(config.Modified);
  EXPECT_FALSE(config.Batch);
}

TEST(CommandLine, AnUnknownWordStopsTheParseAndKeepsTheWordsBefore) {
  testing_support::OpenBuiltCatalogue();
  Config config;
  try {
    ParseCommandLine(config, {"GEN", "-FOO", "TIC"});
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(750, {"-FOO"}));
  }
  // GEN was applied before "-FOO" raised the error; TIC after it was never looked at.
  EXPECT_TRUE(config.DoGen);
  EXPECT_FALSE(config.DoTic);
}

TEST(CommandLine, HatchTakesItsFileTagAndOptionsAsTheyStand) {
  Config config;
  // "GEN" and "tic" right after "hatch" are its file and tag, so DoGen stays false and only the
  // last word sets DoTic. Options count before and after HATCH alike.
  ParseCommandLine(config, {"-desc=First line", "hatch", "GEN", "tic", "-DESC=", "-Replaces=old.zip",
                            "-MAGIC=NODELIST", "-desc=-REPLACES=x", "TIC"});
  EXPECT_TRUE(config.DoHatch);
  EXPECT_TRUE(config.DoTic);
  EXPECT_FALSE(config.DoGen);
  EXPECT_EQ(config.Hatch.Path, "GEN");
  EXPECT_EQ(config.Hatch.Tag, "tic");
  EXPECT_EQ(config.Hatch.Replaces, "old.zip");
  EXPECT_EQ(config.Hatch.Magic, "NODELIST");
  // Only the leading prefix is cut off: "-DESC=" gives an empty line, and "-REPLACES=x" inside a
  // description stays text.
  EXPECT_EQ(config.Hatch.Description, (std::vector<std::string>{"First line", "", "-REPLACES=x"}));
}

TEST(CommandLine, AHatchWithoutFileAndTagOrOptionsWithoutHatchAreErrors) {
  testing_support::OpenBuiltCatalogue();
  // The first two fail at HATCH itself, with fewer than two words after it; the last two fail only
  // once all words are read, because HATCH could still have followed.
  for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
           {"HATCH"}, {"TIC", "HATCH", "file.zip"}, {"-DESC=text", "TIC"}, {"-MAGIC=X"}}) {
    Config config;
    try {
      ParseCommandLine(config, words);
      // Unlike FAIL, this does not leave the test, so the remaining word lists are still tried.
      ADD_FAILURE() << "no error for " << words.size() << " words";
    } catch (const Error& e) {
      EXPECT_EQ(e.Text(), GetText(1134));
    }
  }
}

}  // namespace
}  // namespace arbolet
