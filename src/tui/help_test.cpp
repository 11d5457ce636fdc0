// The help file (source, binary form) and the help window.
#include <gtest/gtest.h>

#include "tui/commands.h"
#include "tui/help_file.h"
#include "tui/help_window.h"
#include "tui/tui_test_support.h"

namespace arbolet::tui {
namespace {

using testing::TestScreen;

// Holds one of each form: a comment, references with and without their own text, both to topics
// further down, a literal brace, fixed lines, and an empty line just before a topic line.
constexpr const char kSource[] =
    "; the help of a small program\n"
    ".topic Contents=0\n"
    "Welcome. See {the files:Files} and\n"
    "{Keys}.\n"
    "\n"
    " A fixed line\n"
    "  and another\n"
    "\n"
    ".topic Files=1005\n"
    "Files are kept {{here}. Back to {the contents:Contents}.\n"
    ".topic Keys=1006\n"
    "F1 shows help.\n";

TEST(HelpSource, ParagraphsJoinFixedLinesStayAndReferencesResolve) {
  const HelpFile file = HelpFile::Compile(kSource);
  ASSERT_EQ(file.Topics().size(), 3u);
  const HelpTopic& contents = *file.Find(0);
  // The joined paragraph, one empty line and two fixed lines; the empty line before ".topic Files"
  // is dropped when the topic ends.
  ASSERT_EQ(contents.paragraphs.size(), 4u);
  EXPECT_EQ(contents.paragraphs[0], (HelpParagraph{"Welcome. See the files and Keys.", true}));
  EXPECT_EQ(contents.paragraphs[1], (HelpParagraph{"", false}));
  EXPECT_EQ(contents.paragraphs[2], (HelpParagraph{" A fixed line", false}));
  EXPECT_EQ(contents.paragraphs[3], (HelpParagraph{"  and another", false}));
  ASSERT_EQ(contents.references.size(), 2u);
  // "Welcome. See " is 13 characters long and "the files" 9, so that text ends before column 22; "
  // and " takes 5 more, which puts "Keys" at 27.
  EXPECT_EQ(contents.references[0], (HelpReference{0, 13, 9, 1005}));
  EXPECT_EQ(contents.references[1], (HelpReference{0, 27, 4, 1006}));
  // Only the opening brace needs doubling; a "}" outside a reference is plain text.
  EXPECT_EQ(file.Find(1005)->paragraphs[0].text, "Files are kept {here}. Back to the contents.");
  EXPECT_EQ(file.Find(7), nullptr);
}

TEST(HelpSource, FaultsNameTheirLine) {
  struct Case {
    const char* source;
    int line;
    const char* reason;
  };
  // Two of these faults come to light only after the last line. The unknown topic B still names
  // the line of its reference, while a missing topic 0 belongs to no line and names the last one.
  const Case cases[] = {
      {"text first\n.topic A=0\n", 1, "text before the first .topic line"},
      {".topic A=0\nsee {B}\n", 2, "cross reference to unknown topic B"},
      {".topic A=0\n.topic A=1\n", 2, "topic A given twice"},
      {".topic A=0\n.topic B=0\n", 2, "help context 0 given twice"},
      {".topic A=0\nan {open reference\n", 2, "a cross reference without its \"}\""},
      {".topic A=1\n", 1, "no topic 0 (the contents)"},
      {".topic A=70000\n", 1, "help context above 65535"},
      {".topic A\n", 1, "a topic line is \".topic Name=number\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    try {
      HelpFile::Compile(c.source);
      // Reached only when nothing was thrown; it records the failure and lets the other cases run.
      ADD_FAILURE() << "compiled";
    } catch (const HelpSourceError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Text(), c.reason);
    }
  }
}

TEST(HelpBinary, WhatIsWrittenReadsBackTheSame) {
  const HelpFile file = HelpFile::Compile(kSource);
  const std::string bytes = file.Serialize();
  EXPECT_EQ(bytes.substr(0, 4), "AHLP");
  const HelpFile back = HelpFile::Read(bytes);
  EXPECT_EQ(back.Topics(), file.Topics());
}

TEST(HelpBinary, EveryCutAndABadSignatureAreRefused) {
  const std::string bytes = HelpFile::Compile(kSource).Serialize();
  // Each length short of the whole must fail, even a cut between two fields, because the counts
  // read earlier still ask for more bytes.
  for (std::size_t length = 0; length < bytes.size(); ++length) EXPECT_THROW(HelpFile::Read(bytes.substr(0, length)), Error) << length;
  std::string other = bytes;
  other[0] = 'X';
  EXPECT_THROW(HelpFile::Read(other), Error);
  // The opposite fault: one byte more than the counts account for.
  EXPECT_THROW(HelpFile::Read(bytes + "x"), Error);
  // A reference that points past its paragraph's end.
  HelpFile broken = HelpFile::Compile(".topic A=0\nsee {A}\n");
  std::string damaged = broken.Serialize();
  // The only reference is the last thing in the file and takes 8 bytes, so the fourth from the end
  // is the low byte of its length. The text "see A" has 5 characters and the reference starts at
  // 4; 4 + 40 = 44 lies far past the end.
  damaged[damaged.size() - 4] = 40;  // the length of the reference
  try {
    HelpFile::Read(damaged);
    ADD_FAILURE() << "read";
  } catch (const Error& e) {
    EXPECT_NE(e.Text().find("outside its paragraph"), std::string::npos) << e.Text();
  }
}

// The window is built from the file and the program's texts, so it is declared last and is
// destroyed before both.
struct HelpFixture {
  TestScreen s;
  HelpFile file = HelpFile::Compile(kSource);
  std::unique_ptr<HelpWindow> window;
  explicit HelpFixture(std::uint16_t context) {
    window = std::make_unique<HelpWindow>(Rect(10, 3, 50, 15), file, context, s.program.Texts());
  }
};

// The contents topic has two references, so Tab and Shift-Tab both wrap between 0 and 1. Enter
// follows the second to topic 1006, which has none and so reports -1. Backspace returns to the
// contents with the first reference selected, not the one that was followed.
TEST(HelpWindows, TabMovesBetweenReferencesAndEnterFollowsAndBackspaceReturns) {
  HelpFixture f(0);
  HelpViewer* viewer = f.window->Viewer();
  std::vector<std::pair<int, int>> seen;  // context, selected reference
  const auto note = [&] { seen.emplace_back(viewer->Context(), viewer->SelectedReference()); };
  // Filled during the run, while the window is still shown and the second reference is selected.
  ScreenBuffer screen;
  f.s.terminal.Then(note)
      .Key(kKeyTab)
      .Then(note)
      .Key(kKeyTab)
      .Then(note)
      .Key(kKeyShiftTab)
      .Then(note)
      .Then([&] { screen = f.s.program.Screen(); })
      .Key(kKeyEnter)
      .Then(note)
      .Key(kKeyBackspace)
      .Then(note)
      .Key(kKeyEscape);
  EXPECT_EQ(f.s.program.ExecView(f.window), kCmCancel);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 0}, {0, 1}, {1006, -1}, {0, 0}}));
  // Text on cyan; the references in yellow, the selected one on blue. The
  // viewer starts at (11, 4).
  EXPECT_EQ(screen.Text(11, 4, 38), "Welcome. See the files and Keys.      ");
  EXPECT_EQ(screen.At(11, 4).attribute, 0x30);
  // The references begin at columns 13 and 27 of the viewer, so on the screen at 11 + 13 = 24 and
  // 11 + 27 = 38.
  EXPECT_EQ(screen.At(24, 4).attribute, 0x3E);
  EXPECT_EQ(screen.At(38, 4).attribute, 0x1E);
  EXPECT_EQ(screen.At(10, 3).attribute, 0x3F);  // the active frame
}

TEST(HelpWindows, ParagraphsWrapToTheWindowAndAMissingContextShowsTheNote) {
  HelpFixture f(0);
  // A window 20 wide leaves 18 columns inside its frame: "Welcome. See the" takes 16, so "files"
  // goes to the next line. The fixed lines stay apart.
  f.window = std::make_unique<HelpWindow>(Rect(0, 0, 20, 10), f.file, 0, f.s.program.Texts());
  EXPECT_EQ(f.window->Viewer()->ShownLines(),
            (std::vector<std::string>{"Welcome. See the", "files and Keys.", "", " A fixed line", "  and another"}));
  // The viewer is asked directly, without running the window; 999 is not in the source.
  f.window->Viewer()->SwitchToTopic(999);
  EXPECT_EQ(f.window->Viewer()->ShownLines()[0], "No help is");
}

TEST(HelpWindows, ADoubleClickOnAReferenceFollowsIt) {
  HelpFixture f(0);
  // "Keys" lies on the first row at columns 27..30 of the viewer.
  f.s.terminal.DoubleClick(11 + 28, 4).Key(kKeyEscape);
  // The double click lands on viewer column 28, the second letter of "Keys". Escape then ends the
  // run, and the window comes back to the fixture, so its viewer can still be asked which topic it
  // shows.
  f.s.program.ExecView(f.window);
  EXPECT_EQ(f.window->Viewer()->Context(), 1006);
}

}  // namespace
}  // namespace arbolet::tui
