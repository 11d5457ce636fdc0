/*
 * Runs Hatch and UndoInterruptedHatch on a test node with real directories. The tests compare the
 * inbound's file names, the TIC's bytes, the error texts and the log lines, and one goes on to a
 * TIC run that imports the hatched file. The random source is a lambda with a fixed value, which
 * makes the TIC names predictable.
 */
#include "tic/hatch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ftn/crc32.h"
#include "platform/environment.h"
#include "shell/catalogue.h"
#include "text/error.h"
#include "tic/tic_test_node.h"

namespace arbolet {
namespace {

using tic_testing::TestNode;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

class HatchTest : public ::testing::Test {
 protected:
  // Returns the text of the Error, so that a failing hatch can be checked in one line. A hatch
  // that succeeds is marked as a test failure with ADD_FAILURE, since the fatal FAIL cannot be
  // used in a function that returns a value.
  std::string HatchError(const HatchRecord& record) {
    try {
      Hatch(node_.config, node_.base, record, [] { return std::uint16_t{0x1234}; });
    } catch (const Error& e) {
      return e.Text();
    }
    ADD_FAILURE() << "hatched";
    return {};
  }

  TestNode node_;
};

TEST_F(HatchTest, TheFileAndAHatchFormTicGoIntoTheInboundAndTheNextRunImportsThem) {
  const std::string file = node_.Write("mine/Release 1.zip", "my own file");
  // Sets a known mode, so that the check below can tell that the copy takes over the permissions
  // of its source.
  fs::permissions(file, fs::perms{0640});  // throws, failing the test, when refused
  HatchRecord record{file, "FILES", "old.zip", "MYFILE", {"First line", "", "Third line"}};
  // The value 0xABCD comes back as the last four digits of the TIC's name, "0001abcd.tic".
  const std::string tic = Hatch(node_.config, node_.base, record, [] { return std::uint16_t{0xABCD}; });
  EXPECT_EQ(tic, node_.Path("in/0001abcd.tic"));
  EXPECT_EQ(node_.Names("in"), (Names{"0001abcd.tic", "Release 1.zip"}));
  EXPECT_EQ(node_.Read("in/Release 1.zip"), "my own file");
  EXPECT_EQ(fs::status(node_.Path("in/Release 1.zip")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Eight hexadecimal digits and the terminating zero.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08X", Crc32("my own file"));
  // The empty second description line is kept as an "LDesc" line with nothing after its blank. A
  // TIC in hatch form ends with the password and has no Path or SeenBy lines.
  EXPECT_EQ(node_.Read("in/0001abcd.tic"),
            "Area FILES\r\nFile Release 1.zip\r\nCRC " + std::string(crc) +
                "\r\nMagic MYFILE\r\nReplaces old.zip\r\nDesc First line\r\nLDesc \r\nLDesc Third line\r\n"
                "Origin 2:5020/1\r\nFrom 2:5020/1\r\nTo 2:5020/1\r\nCreated by Arbolet 2.20/" + std::string(platform::kPlatformTag) + "\r\nPw Hatch!\r\n");
  EXPECT_TRUE(node_.Logged("* " + GetText(403)));
  EXPECT_TRUE(node_.Logged("* " + FormatText(405, {file, "FILES"})));

  // The run takes both files out of the inbound, files the archive in the echo's area and queues
  // it for the downlinks.
  node_.Run();
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_EQ(node_.Read("files/area/Release 1.zip"), "my own file");
  EXPECT_EQ(node_.Read("files/area/files.bbs"), "\"RELEASE 1.ZIP\" First line\r\n\r\n             Third line\r\n");
  // The names hold net and node in hexadecimal: 139c is 5020, so these are the queues of 5020/2
  // and 5020/3.
  EXPECT_EQ(node_.Names("out"), (Names{"139c0002.clo", "139c0003.clo"}));
}

TEST_F(HatchTest, HatchingTheSameFileTwiceBeforeATicRunFailsAtTheCopy) {
  const std::string file = node_.Write("mine/a.zip", "a");
  Hatch(node_.config, node_.base, {file, "FILES", "", "", {}}, [] { return std::uint16_t{1}; });
  // The copy from the first hatch still waits in the inbound and is never overwritten. The failed
  // second try must not remove it or its TIC either.
  EXPECT_EQ(HatchError({file, "FILES", "", "", {}}), FormatText(404, {file}));
  EXPECT_EQ(node_.Names("in"), (Names{"00010001.tic", "a.zip"}));
  // A TIC without description says so with an empty Desc.
  EXPECT_NE(node_.Read("in/00010001.tic").find("\r\nDesc \r\nOrigin"), std::string::npos);
}

TEST_F(HatchTest, WhatCannotBeHatchedLeavesNothingInTheInbound) {
  const std::string file = node_.Write("mine/a.zip", "a");
  node_.Write("mine/-rf", "x");
  EXPECT_EQ(HatchError({file, "NOSUCH", "", "", {}}), FormatText(1132, {"NOSUCH"}));
  EXPECT_EQ(HatchError({node_.Path("mine/none.zip"), "FILES", "", "", {}}),
            FormatText(402, {node_.Path("mine/none.zip")}));
  // A directory exists under this path but is no regular file, so it gets the same text as a
  // missing one.
  EXPECT_EQ(HatchError({node_.Path("mine"), "FILES", "", "", {}}), FormatText(402, {node_.Path("mine")}));
  EXPECT_EQ(HatchError({node_.Path("mine/-rf"), "FILES", "", "", {}}), FormatText(1133, {"-rf"}));
  EXPECT_EQ(HatchError({file, "FILES", "../x", "", {}}), FormatText(1133, {"../x"}));
  EXPECT_EQ(HatchError({file, "FILES", "", "@MAGIC", {}}), FormatText(1133, {"@MAGIC"}));
  node_.config.HatchPw.clear();
  EXPECT_EQ(HatchError({file, "FILES", "", "", {}}), GetText(1131));
  // Set again so that the configuration check passes and the next case gets as far as the copy.
  node_.config.HatchPw = "x";
  // CheckRecord only refuses an empty inbound setting. A directory that does not exist shows up
  // when the copy fails, hence 404 and not 1131.
  node_.config.Inbound = node_.Path("no-inbound");
  EXPECT_EQ(HatchError({file, "FILES", "", "", {}}), FormatText(404, {file}));
  EXPECT_EQ(node_.Names("in"), Names{});
}

// A hatch killed after its copy went into the inbound and before its TIC
// did leaves the mark (written here as such a hatch leaves it): the undo
// takes the copy back, and half-written files of dead runs with it. A mark
// whose copy has its TIC (killed after the TIC) leaves both in place.
TEST_F(HatchTest, AnInterruptedHatchIsTakenBackUnlessItsTicIsInTheInbound) {
  const std::string mark = node_.Path("arbolet.Hat");
  const std::string copy = node_.Write("in/Release 2.zip", "copied");
  // The mark does not name this file; the undo removes it in its separate sweep of the inbound.
  node_.Write("in/.Release 2.zip.999999999.0.tmp", "half");
  // The path ends with CR LF as in a real mark, and the undo cuts it at the first of the two.
  node_.Write("arbolet.Hat", copy + "\r\n");
  UndoInterruptedHatch(node_.config, mark);
  EXPECT_EQ(node_.Names("in"), Names{});
  EXPECT_FALSE(fs::exists(mark));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1330, {copy})));

  const std::string file = node_.Write("mine/a.zip", "a");
  Hatch(node_.config, node_.base, {file, "FILES", "", "", {}}, [] { return std::uint16_t{1}; }, mark);
  EXPECT_FALSE(fs::exists(mark));
  // The finished hatch has removed its mark, so it is written again to stand for a run killed
  // between the TIC and that removal.
  node_.Write("arbolet.Hat", node_.Path("in/a.zip") + "\r\n");
  UndoInterruptedHatch(node_.config, mark);
  // The TIC names a.zip, so the undo keeps the copy and removes the mark alone.
  EXPECT_EQ(node_.Names("in"), (Names{"00010001.tic", "a.zip"}));
  EXPECT_FALSE(fs::exists(mark));

  // Without a mark the undo touches nothing: a file waiting for its TIC
  // from a link is no hatch of ours.
  node_.Write("in/from-link.zip", "x");
  // The missing mark ends the undo at once, before it looks at the inbound.
  UndoInterruptedHatch(node_.config, mark);
  EXPECT_EQ(node_.Names("in"), (Names{"00010001.tic", "a.zip", "from-link.zip"}));
}

}  // namespace
}  // namespace arbolet
