// The file format of description lists: what the reader makes of lines and
// what the writer makes of entries, in the three layouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_test_support.h"
#include "filebase/description_list_writer.h"
#include "filebase/file_entry_operations.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using Settings = testing_support::ListLayout;

class ListFormatTest : public testing_support::DescriptionListTest {};

// One entry a line: "NAME [counter]: line | line", a comment as "#: line | line";
// "@D" stands for the default description.
std::string Dump(const DescriptionList& list) {
  std::string dump;
  for (const auto& entry : list.All()) {
    // A comment has no name or counter to show. For a file the counter appears even when it is 0,
    // so a dump also tells whether a bracketed text was taken as a counter or left in the
    // description.
    dump += entry->IsComment() ? "#" : entry->FileName + " [" + std::to_string(entry->DLC) + "]";
    dump += ":";
    for (std::size_t i = 0; i < entry->Lines.size(); ++i) {
      const std::string& line = entry->Lines[i];
      // An empty line leaves its separators standing: One, an empty line and Three give "One |  |
      // Three".
      dump += (i == 0 ? " " : " | ") + (line == kDefaultDescription ? std::string("@D") : line);
    }
    dump += "\n";
  }
  return dump;
}

struct FormatCase {
  const char* Title;
  // Filled by position: layout number, UseDLC, AlignDLC, FileNameApi. {0, true, false, 0} is
  // layout 0 with counters written but further lines not aligned to them.
  Settings Layout;
  std::string Input;
  std::string Entries;  // Dump of what is read
  // Differs from Input even in plain cases, because the writer ends lines with CR LF whether they
  // came with LF, CR LF or no line end at all.
  std::string Output;   // what is written back under the same layout
};

// Indents of continuation lines. The name field is 12 characters and a blank, 13 together; "[12] "
// adds 5 and "[012] " adds 6, hence 18 and 19.
const std::string k13(13, ' ');
const std::string k18(18, ' ');
const std::string k19(19, ' ');

// UseDLC governs the writing alone: with it off, [12] is still read as counter 12 and then left
// out of the output. Under AlignDLC a continuation loses 13 blanks plus the width of the counter
// as it stood in the input; without it only 13 go, so 18 blanks leave 5 in the text. The written
// counter may be wider than the one read, which is why an indent of 18 comes back as 19.
const std::vector<FormatCase>& FormatCases() {
  // Built at the first call and shared afterwards. The cut at 255 characters counts the whole
  // line, so the 13 of the name field leave room for 242 of the 300 x.
  static const std::vector<FormatCase> cases = {
      {"lower-case name comes back in capitals under FileNameApi 0", {0, false, false, 0},
       "file.zip     A tool\r\n", "FILE.ZIP [0]: A tool\n", "FILE.ZIP     A tool\r\n"},
      {"FileNameApi 1 keeps the name as it is", {0, false, false, 1},
       "file.zip     A tool\n", "file.zip [0]: A tool\n", "file.zip     A tool\r\n"},
      {"counter read under layout 0 and written with three digits", {0, true, false, 0},
       "FILE.ZIP     [12] Word\n", "FILE.ZIP [12]: Word\n", "FILE.ZIP     [012] Word\r\n"},
      {"counter dropped when UseDLC is off", {0, false, false, 0},
       "FILE.ZIP     [12] Word\n", "FILE.ZIP [12]: Word\n", "FILE.ZIP     Word\r\n"},
      {"counter above 999 keeps all its digits", {0, true, false, 0},
       "FILE.ZIP     [12345] Word\n", "FILE.ZIP [12345]: Word\n", "FILE.ZIP     [12345] Word\r\n"},
      {"blanks inside the brackets", {0, true, false, 0},
       "FILE.ZIP     [ 7 ] Word\n", "FILE.ZIP [7]: Word\n", "FILE.ZIP     [007] Word\r\n"},
      {"brackets that hold no number are description", {0, false, false, 0},
       "FILE.ZIP     [ ] Word\nOTHER.ZIP    [1 2] x\nTHIRD.ZIP    [v2] y\n",
       "FILE.ZIP [0]: [ ] Word\nOTHER.ZIP [0]: [1 2] x\nTHIRD.ZIP [0]: [v2] y\n",
       "FILE.ZIP     [ ] Word\r\nOTHER.ZIP    [1 2] x\r\nTHIRD.ZIP    [v2] y\r\n"},
      {"counter too large for 32 bits is description", {0, false, false, 0},
       "FILE.ZIP     [99999999999] x\n", "FILE.ZIP [0]: [99999999999] x\n",
       "FILE.ZIP     [99999999999] x\r\n"},
      {"AlignDLC: continuation read from column 14 plus the counter width", {0, true, true, 0},
       "FILE.ZIP     [12] Word\n" + k18 + "Next\n", "FILE.ZIP [12]: Word | Next\n",
       "FILE.ZIP     [012] Word\r\n" + k19 + "Next\r\n"},
      {"without AlignDLC the continuation starts at column 14", {0, true, false, 0},
       "FILE.ZIP     [12] Word\n" + k18 + "Next\n", "FILE.ZIP [12]: Word |      Next\n",
       "FILE.ZIP     [012] Word\r\n" + k13 + "     Next\r\n"},
      {"AlignDLC with a wide counter indents by its width", {0, true, true, 0},
       "FILE.ZIP     [1234] Word\n" + std::string(20, ' ') + "Next\n",
       "FILE.ZIP [1234]: Word | Next\n",
       "FILE.ZIP     [1234] Word\r\n" + std::string(20, ' ') + "Next\r\n"},
      {"five blanks make a comment, thirteen continue", {0, false, false, 0},
       "FILE.ZIP     One\n" + k13 + "Two\n     Comment\n      More\n",
       "FILE.ZIP [0]: One | Two\n#:      Comment |       More\n",
       "FILE.ZIP     One\r\n" + k13 + "Two\r\n     Comment\r\n      More\r\n"},
      {"twelve blanks are still a comment", {0, false, false, 0},
       "FILE.ZIP     One\n" + std::string(12, ' ') + "x\n",
       "FILE.ZIP [0]: One\n#: " + std::string(12, ' ') + "x\n",
       "FILE.ZIP     One\r\n" + std::string(12, ' ') + "x\r\n"},
      {"a line of dashes is a file entry", {0, false, false, 0}, "-----------\n",
       "----------- [0]: @D\n", "-----------  " + std::string(kDefaultDescription) + "\r\n"},
      {"empty lines: kept inside, dropped at the end", {1, false, false, 0},
       "FILE.ZIP     One\n\n>Three\n\n\n", "FILE.ZIP [0]: One |  | Three\n",
       "FILE.ZIP     One\r\n>\r\n>Three\r\n"},
      {"continuation before any entry is ignored", {1, false, false, 0},
       ">lost\n" + k13 + "lost too\nFILE.ZIP     One\n", "FILE.ZIP [0]: One\n",
       "FILE.ZIP     One\r\n"},
      {"a file without description gets the default", {0, false, false, 0}, "FILE.ZIP\n",
       "FILE.ZIP [0]: @D\n", "FILE.ZIP     " + std::string(kDefaultDescription) + "\r\n"},
      {"layout 1 writes further lines after >", {1, false, false, 0},
       "FILE.ZIP     One\n" + k13 + "  Two\n", "FILE.ZIP [0]: One |   Two\n",
       "FILE.ZIP     One\r\n>  Two\r\n"},
      {"layout 2 quotes a name with a blank and reads it back", {2, false, false, 0},
       "\"My File.zip\" One\n>Two\n", "MY FILE.ZIP [0]: One | Two\n",
       "\"MY FILE.ZIP\" One\r\n>Two\r\n"},
      {"layout 2 takes column 14 when the text starts there", {2, false, false, 0},
       "FILE.ZIP     One\n", "FILE.ZIP [0]: One\n", "FILE.ZIP One\r\n"},
      {"layout 2 otherwise starts one blank after the name", {2, false, false, 0},
       "A.ZIP  One\n", "A.ZIP [0]:  One\n", "A.ZIP  One\r\n"},
      {"layout 2 with a counter", {2, true, false, 0}, "A.ZIP [3] One\n", "A.ZIP [3]: One\n",
       "A.ZIP [003] One\r\n"},
      {"long name under layout 0 keeps its description", {0, false, false, 2},
       "A-Very-Long-Name.tar.gz A tool\n" + k13 + "More\n",
       "A-Very-Long-Name.tar.gz [0]: A tool | More\n",
       "A-Very-Long-Name.tar.gz A tool\r\n" + k13 + "More\r\n"},
      {"thirteen-character name under layout 1", {1, true, false, 2},
       "ABCDEFGHI.ZIP [5] x\n", "ABCDEFGHI.ZIP [5]: x\n", "ABCDEFGHI.ZIP [005] x\r\n"},
      {"twelve-character name fills the field", {1, false, false, 2}, "ABCDEFGH.ZIP x\n",
       "ABCDEFGH.ZIP [0]: x\n", "ABCDEFGH.ZIP x\r\n"},
      {"trailing blanks go, last line without line feed counts", {0, false, false, 0},
       "FILE.ZIP     One   \r\n     Note   ", "FILE.ZIP [0]: One\n#:      Note\n",
       "FILE.ZIP     One\r\n     Note\r\n"},
      {"lines are cut to 255 characters", {1, false, false, 0},
       "FILE.ZIP     " + std::string(300, 'x') + "\n",
       "FILE.ZIP [0]: " + std::string(242, 'x') + "\n",
       "FILE.ZIP     " + std::string(242, 'x') + "\r\n"},
      {"continuation after a comment belongs to the comment", {1, false, false, 0},
       "  Comment\n>more\n", "#:   Comment | more\n", "  Comment\r\n>more\r\n"},
  };
  return cases;
}

TEST_F(ListFormatTest, ReadAndWriteCases) {
  for (const FormatCase& row : FormatCases()) {
    SCOPED_TRACE(row.Title);
    // Must come first: neither the reading nor the writing call below is handed the layout.
    Apply(row.Layout);
    DescriptionList list = Read(row.Input);
    // Checked apart from the written text, so that a failure shows whether the reader or the
    // writer went wrong.
    EXPECT_EQ(Dump(list), row.Entries);
    EXPECT_EQ(DescriptionListText(list), row.Output);
  }
}

TEST_F(ListFormatTest, BadStringsAreNeverAdded) {
  config_.BadStrings = {"http://spam"};
  // The bad string is found anywhere in a line. The refused continuation leaves Good alone, and
  // the refused comment line still opens a comment: "last" becomes the first line of that comment
  // instead of a second line of FILE.ZIP.
  const DescriptionList list =
      Read("FILE.ZIP     Good\n>see http://spam.example\n  http://spam comment\n>last\n");
  EXPECT_EQ(Dump(list), "FILE.ZIP [0]: Good\n#: last\n");
}

TEST_F(ListFormatTest, UnclosedQuoteStopsWithTheLineAndKeepsWhatCameBefore) {
  // Quoted names belong to layout 2, so the missing quote matters there.
  config_.Formatting = 2;
  // Declared outside the try block, because the entries read before the error are examined after
  // it.
  DescriptionList list;
  try {
    ReadDescriptionList("A.ZIP one\n\"B.ZIP two\nC.ZIP three\n", list);
    FAIL() << "no error";
  } catch (const ListQuoteError& error) {
    EXPECT_EQ(error.Text(), FormatText(555, {"\"B.ZIP two"}));
    // Lines are counted from 1, and the error carries the whole line as it stood.
    EXPECT_EQ(error.Fault().LineNumber, 2u);
    EXPECT_EQ(error.Fault().Line, "\"B.ZIP two");
  }
  // A.ZIP stays, B.ZIP is not added in part, and C.ZIP is not reached.
  EXPECT_EQ(Dump(list), "A.ZIP [0]: one\n");
}

// Lines made of the characters the grammar turns on, read one by one (each
// in a buffer of its own, so that a read past its end is caught) and
// together, in every layout: reading ends or raises ListQuoteError, and
// what was read can be written.
TEST_F(ListFormatTest, ArbitraryLinesAreReadWithinTheirBounds) {
  // Blanks, brackets, quotes and > stand twice among the 16 characters, so each turns up about
  // twice as often as a digit, a letter or the carriage return.
  const std::string alphabet = "  [[]]\"\">>09a-.\r";
  // A fixed seed gives the same lines in every run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a few steps (the lowest just alternates), so
    // they are thrown away before the remainders are taken.
    return seed >> 8;
  };
  std::string all;
  for (int round = 0; round < 3000; ++round) {
    // Lengths run from 0 to 39, so empty lines occur, as do names and indents on both sides of the
    // 13-character field.
    std::string line(next() % 40, ' ');
    for (char& c : line) c = alphabet[next() % alphabet.size()];
    all += line + "\n";
    for (int formatting : {0, 1, 2}) {
      // Counters are written throughout; AlignDLC is on in the odd rounds only.
      Apply({formatting, true, (round & 1) != 0, 0});
      // Exactly as long as the line, with no zero byte behind it as a std::string would have, so a
      // memory checker can notice a read of even one character too many.
      const auto heap = std::make_unique<char[]>(line.size());
      std::copy(line.begin(), line.end(), heap.get());
      DescriptionList list;
      try {
        ReadDescriptionList(std::string_view(heap.get(), line.size()), list);
      } catch (const ListQuoteError&) {
      }
      // Runs after an error too, on whatever was read until then. The text is not compared; the
      // call only has to come back.
      DescriptionListText(list);
    }
  }
  // Now the lines meet each other, so continuations, comments and entries follow one another in
  // orders that single lines can't show.
  for (int formatting : {0, 1, 2}) {
    Apply({formatting, true, true, 0});
    DescriptionList list;
    try {
      ReadDescriptionList(all, list);
    } catch (const ListQuoteError&) {
    }
    // Holds even if an unclosed quote ended the reading early, as entries from the lines before it
    // are kept.
    EXPECT_FALSE(list.Empty());
  }
}

// A list with comments, counters (one of four digits), long names and
// descriptions of several lines survives writing in any layout and reading
// back in that layout.
TEST_F(ListFormatTest, RoundTripThroughEveryLayout) {
  // Laid out for layout 0 with AlignDLC: further lines stand 19 blanks in after [004] and 20 after
  // [1234]. The line with 21 keeps two of them, and the one of 19 blanks alone counts as an empty
  // line.
  const std::string original =
      "     Soft for the node\n"
      "     ------------------\n"
      "BINKD.ZIP    [004] Mailer\n"
      "                   for TCP/IP\n"
      "                     indented by two\n"
      "\n"
      "A-Rather-Long-File-Name.tar.gz [1234] Sources\n"
      "                    of everything\n"
      "GOLDED.RAR   [000] Editor\n"
      "                   \n"
      "                   after an empty line\n"
      "   Closing comment\n"
      "NODESC.ZIP   [017]\n";
  // The empty line after BINKD.ZIP is gone because no text of that entry follows it, while the one
  // inside GOLDED.RAR stays. Both opening lines form one comment, and names are in capitals under
  // FileNameApi 0.
  const std::string expected =
      "#:      Soft for the node |      ------------------\n"
      "BINKD.ZIP [4]: Mailer | for TCP/IP |   indented by two\n"
      "A-RATHER-LONG-FILE-NAME.TAR.GZ [1234]: Sources | of everything\n"
      "GOLDED.RAR [0]: Editor |  | after an empty line\n"
      "#:    Closing comment\n"
      "NODESC.ZIP [17]: @D\n";
  Apply({0, true, true, 0});
  DescriptionList first = Read(original);
  // Stops the test here if the first reading is wrong, since all later comparisons build on this
  // list.
  ASSERT_EQ(Dump(first), expected);
  for (int formatting : {0, 1, 2}) {
    SCOPED_TRACE(formatting);
    Apply({formatting, true, true, 0});
    // Each layout is written from the first list, not from the result of the layout before, so one
    // faulty pass doesn't spoil the next.
    const std::string written = DescriptionListText(first);
    DescriptionList again = Read(written);
    // The default description of NODESC.ZIP goes out as ordinary text and must be recognised as
    // the default again.
    EXPECT_EQ(Dump(again), expected);
    // Compared with the written text, not with the original, whose line ends, lower-case letters
    // and dropped empty line can't come back.
    EXPECT_EQ(DescriptionListText(again), written);
  }
}

}  // namespace
}  // namespace arbolet
