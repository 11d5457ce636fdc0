// What the writer puts in a description list reads back as the same entries
// in every layout: names that need quotes, first lines that look like
// counters or start with blanks, lines too long for the file; names that no
// list can hold are left out with a warning. Written once more, the list
// read back gives the same bytes, so a list never changes from run to run.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "config/config.h"
#include "filebase/description_list_reader.h"
#include "filebase/description_list_test_support.h"
#include "filebase/description_list_writer.h"
#include "filebase/file_entry_operations.h"
#include "filebase/list_round_trip_check.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::ListDump;

using Layout = testing_support::ListLayout;

std::string Describe(const Layout& layout) {
  return "Formatting " + std::to_string(layout.Formatting) + (layout.UseDLC ? " UseDLC" : "") +
         (layout.AlignDLC ? " AlignDLC" : "") + " FileNameApi " +
         std::to_string(layout.FileNameApi);
}

// Gives 3 * 2 * 2 * 2 = 24 layouts. FileNameApi is tried at 0 and 2 only.
std::vector<Layout> EveryLayout() {
  std::vector<Layout> layouts;
  for (int formatting : {0, 1, 2})
    for (bool dlc : {false, true})
      for (bool align : {false, true})
        for (int api : {0, 2}) layouts.push_back({formatting, dlc, align, api});
  return layouts;
}

// Splits at each CR LF and leaves the pair out, so the sizes compare directly with the reader's
// limit of 255. Text after the last CR LF is dropped; the writer ends every line with one, so its
// output loses nothing here.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A test calls Apply first, then Add, then ExpectRoundTrip. The order matters because NewEntry and
// AddLine follow the current configuration when the entry is built, and the writer reads the
// layout from it again.
class ListRoundTrip : public testing_support::DescriptionListTest {
 protected:

  // A file entry as the program holds one: named as FileNameApi says, its
  // lines taken through AddLine, tidied.
  static FileEntry& Add(DescriptionList& list, const std::string& name,
                        const std::vector<std::string>& lines, std::int32_t counter = 0) {
    FileEntry& entry = list.Append(NewEntry(name));
    entry.DLC = counter;
    for (const std::string& line : lines) AddLine(entry, line);
    Tidy(entry);
    return entry;
  }

  // Writes the list, reads it back and writes that again: the entries read
  // back are the list as written (the writer may have cut its lines or left
  // entries out), no line is longer than the reader takes, and the second
  // text is the first.
  void ExpectRoundTrip(DescriptionList& list) {
    // The writer changes `list` itself: it tidies and cuts lines and removes entries it cannot
    // write. The dump of `list` below must therefore come after this call.
    const std::string written = DescriptionListText(list);
    for (const std::string& line : LinesOf(written)) EXPECT_LE(line.size(), 255u) << line;
    DescriptionList again;
    try {
      again = Read(written);
    } catch (const ListQuoteError& error) {
      // The failure is not fatal by itself, so the return is needed: `again` was never assigned,
      // and comparing it would only add noise to the real message.
      ADD_FAILURE() << error.Text() << "\n" << written;
      return;
    }
    // Without UseDLC the writer leaves the counter out unless the first line needs the field, so
    // counters are compared only under UseDLC. This dump of `again` must precede the next line,
    // where the writer may change `again` too.
    ExpectSameLines(ListDump(again, config_.UseDLC), ListDump(list, config_.UseDLC), "entries");
    ExpectSameLines(DescriptionListText(again), written, "written again");
  }

  // Compares line by line and shows the first line that differs.
  static void ExpectSameLines(const std::string& got, const std::string& expected,
                              const char* what) {
    if (got == expected) return;
    std::size_t start = 0;
    while (start < got.size() && start < expected.size() && got[start] == expected[start]) ++start;
    start = expected.rfind('\n', start) == std::string::npos ? 0 : expected.rfind('\n', start) + 1;
    ADD_FAILURE() << what << " differ from line:\n  got      "
                  << testing::PrintToString(got.substr(start, 120)) << "\n  expected "
                  << testing::PrintToString(expected.substr(start, 120));
  }

  // Only log lines that begin with "? " count as warnings. The text is looked for as the log shows
  // it, so a control character in a name has to be given as "?".
  bool Warned(const std::string& text) const {
    for (const std::string& line : log_.Lines())
      if (line.rfind("? ", 0) == 0 && line.find(text) != std::string::npos) return true;
    return false;
  }

  testing_support::TestLog log_;
};

TEST_F(ListRoundTrip, NamesThatNeedQuotesReadBackInEveryLayout) {
  // A blank anywhere, or a quote or ">" in front, makes the writer quote: A "B" C.ZIP goes out as
  // "A ""B"" C.ZIP". A"B.ZIP, X, [1].ZIP and the dashes are written bare; [1].ZIP is no counter,
  // since the reader looks for one only after the name.
  const std::vector<std::string> names = {"MY FILE.ZIP",
                                          "TRAIL.ZIP ",
                                          "\"QUOTED.ZIP",
                                          ">ARROW.ZIP",
                                          " LEAD.ZIP",
                                          "A\"B.ZIP",
                                          "A \"B\" C.ZIP",
                                          "\"",
                                          "\"\"",
                                          "X",
                                          "A-Rather-Long-File-Name With Blanks.tar.gz",
                                          std::string("Файл с пробелом.txt"_oem),
                                          "[1].ZIP",
                                          "-----------"};
  for (const Layout& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    Apply(layout);
    DescriptionList list;
    for (const std::string& name : names) Add(list, name, {"A tool", "second line"});
    ExpectRoundTrip(list);
    // A name refused by mistake would be missing from both sides of the round trip and pass there;
    // the count catches it.
    EXPECT_EQ(list.Size(), names.size());
  }
}

TEST_F(ListRoundTrip, AnEmptyQuotedNameStaysTheCommentLineItIs) {
  for (const Layout& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    Apply(layout);
    // The text "a" stands in column 14, where all three Formatting values find it. The line after
    // ">" joins the comment because that is the entry read last, and the final "" joins it because
    // the last entry is still a comment.
    DescriptionList list = Read("A.ZIP        a\r\n\"\" not a file\r\n>more\r\n\"\"\r\n");
    EXPECT_EQ(ListDump(list, false), "name<A.ZIP> <a>\n# <\"\" not a file> <more> <\"\">");
    ExpectRoundTrip(list);
  }
}

TEST_F(ListRoundTrip, LeadingBlanksOfAFirstLineReadBack) {
  for (const Layout& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    Apply(layout);
    DescriptionList list;
    // Under Formatting 2 the ranges cover the case where blanks pass for padding: a name of 5 and
    // 7 blanks put the text in column 5 + 1 + 7 + 1 = 14. The writer must then put a counter field
    // in between, or the reader would drop the blanks.
    for (int length = 1; length <= 13; ++length)
      for (int blanks = 1; blanks <= 14; ++blanks) {
        Add(list, std::string(static_cast<std::size_t>(length), 'N'),
            {std::string(static_cast<std::size_t>(blanks), ' ') + "text"});
        // The quotes add two characters, so this name takes length + 4 columns, and the text falls
        // in column 14 when blanks is 8 - length.
        Add(list, "Q" + std::string(static_cast<std::size_t>(length), ' ') + "Q",
            {std::string(static_cast<std::size_t>(blanks), ' ') + "text", "  more"});
      }
    ExpectRoundTrip(list);
  }
}

TEST_F(ListRoundTrip, AFirstLineThatLooksLikeACounterStaysDescription) {
  const std::vector<std::string> firsts = {"[1998] Best tool", "[12]", "[ 7 ] x", "[0]x",
                                           "[123456789] big"};
  for (const Layout& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    Apply(layout);
    DescriptionList list;
    for (const std::string& first : firsts) {
      // Without UseDLC the writer still puts "[005] " before "[1998] Best tool"; the reader takes
      // the 5 as the counter and leaves the bracketed text in the description.
      Add(list, "FILE.ZIP", {first, "second"}, 5);
      Add(list, "A-Long-Name-Beyond-The-Field.zip", {first}, 1234);
    }
    ExpectRoundTrip(list);
    // The round trip compares with the list as the writer left it, so this shows separately that
    // the writer kept the bracket in the entry.
    for (const auto& entry : list.All()) EXPECT_EQ(entry->Lines.front().front(), '[');
  }
}

TEST_F(ListRoundTrip, LongLinesAreCutSoThatTheWrittenLinesReadBackUnchanged) {
  for (const Layout& layout : EveryLayout()) {
    SCOPED_TRACE(Describe(layout));
    Apply(layout);
    DescriptionList list;
    // Under Formatting 0 with UseDLC, the name field takes 13 and "[12345] " takes 8, which leaves
    // 255 - 21 = 234 of the x's. The y's keep 242, or 234 under AlignDLC; after ">" they keep 254.
    Add(list, "FILE.ZIP", {std::string(255, 'x'), std::string(255, 'y')}, 12345);
    Add(list, std::string(100, 'L') + " B", {std::string(200, 'z') + "  " + std::string(60, 'w')});
    // Without UseDLC under Formatting 0 or 1, the first line is cut to 242, still reads as a
    // counter, and is cut again to 236 to make room for "[000] ".
    Add(list, "[12].ZIP", {"[12] " + std::string(250, 'c'), "  " + std::string(254, 'd')});
    ExpectRoundTrip(list);
    const std::vector<std::string> lines = LinesOf(DescriptionListText(list));
    ASSERT_FALSE(lines.empty());
    // The x's hold no blanks that trimming could take off the end, so the first line must fill the
    // limit exactly.
    EXPECT_EQ(lines.front().size(), 255u) << "as much of the line as fits is kept";
  }
}

TEST_F(ListRoundTrip, NamesThatNoListCanHoldAreLeftOutWithAWarning) {
  for (int formatting : {0, 1, 2}) {
    Apply({formatting, true, true, 2});
    DescriptionList list;
    Add(list, "LINE\nBREAK.ZIP", {"one"});
    // 300 characters and the blank after them already exceed 255, so no room is left for a
    // description.
    Add(list, std::string(300, 'L'), {"two"});
    Add(list, "GOOD.ZIP", {"three"});
    const std::string written = DescriptionListText(list);
    EXPECT_EQ(ListDump(Read(written), false), "name<GOOD.ZIP> <three>");
    // The refused entries must be gone from the list in memory as well as from the text.
    EXPECT_EQ(ListDump(list, false), "name<GOOD.ZIP> <three>");
    EXPECT_TRUE(Warned("LINE?BREAK.ZIP"));
    EXPECT_TRUE(Warned(std::string(200, 'L')));  // the log cuts the line
  }
}

// Random entries built from the pieces the grammar turns on, in random
// layouts. The seed is fixed, so a failure can be replayed.
class RandomEntries {
 public:
  explicit RandomEntries(unsigned seed) : random_(seed) {}

  // Joins 1 to 5 pieces, none of them empty. About one name in 20 gets a tail of 1 to 250
  // characters, which can leave no room on the line, and about one in 40 gets a line break, which
  // the writer refuses.
  std::string Name() {
    static const std::vector<std::string> pieces = {"FILE",
                                                    ".ZIP",
                                                    " ",
                                                    "  ",
                                                    "\"",
                                                    ">",
                                                    "[",
                                                    "]",
                                                    "12",
                                                    std::string("Файл"_oem),
                                                    std::string("ЖУРНАЛ"_oem),
                                                    "-",
                                                    "a",
                                                    "tar.gz",
                                                    "'",
                                                    "\"\""};
    std::string name;
    const int count = Below(5) + 1;
    for (int i = 0; i < count; ++i) name += pieces[Below(pieces.size())];
    if (Below(20) == 0) name += std::string(Below(250) + 1, 'n');
    if (Below(40) == 0) name.insert(Below(name.size() + 1), 1, '\n');
    return name;
  }

  // Joins 0 to 3 pieces, so the line may be empty. About one in 10 gets up to 299 letters or
  // blanks before "end", to reach the cutting of long lines, also where the cut falls among
  // blanks.
  std::string Line() {
    static const std::vector<std::string> pieces = {
        "A tool",  "  indented", "[12]",
        " [ 7 ] ", "[1998]",     "> arrow",
        ">",       "\"quoted\"", std::string("Описание программы"_oem),
        " ",       "",           "x",
        "[",       "]",          "0"};
    std::string line;
    const int count = Below(4);
    for (int i = 0; i < count; ++i) line += pieces[Below(pieces.size())];
    if (Below(10) == 0) line += std::string(Below(300), Below(2) ? 'l' : ' ') + "end";
    return line;
  }

  std::int32_t Counter() {
    // 0 and 5 are filled to three digits, 999 and 1000 lie on either side of the point where the
    // field widens, and 2147483647 gives the widest field, 13 characters.
    static const std::int32_t counters[] = {0, 5, 999, 1000, 123456, 2147483647};
    return counters[Below(std::size(counters))];
  }

  // Gives 0 to n - 1. n must be at least 1: for 0 the upper bound would wrap to the largest
  // size_t.
  std::size_t Below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  // All draws share this one generator, so adding, removing or reordering a call shifts the values
  // that later calls get from the same seed.
  std::mt19937 random_;
};

TEST_F(ListRoundTrip, RandomEntriesReadBackInEveryLayoutOrAreRefusedWithAWarning) {
  RandomEntries random(20240513);
  const std::vector<Layout> layouts = EveryLayout();
  for (int round = 0; round < 400; ++round) {
    const Layout layout = layouts[random.Below(layouts.size())];
    SCOPED_TRACE("round " + std::to_string(round) + ", " + Describe(layout));
    Apply(layout);
    DescriptionList list;
    std::vector<std::string> names;
    const std::size_t count = random.Below(12) + 1;
    for (std::size_t i = 0; i < count; ++i) {
      if (random.Below(6) == 0) {
        FileEntry& comment = list.Append(std::make_unique<FileEntry>());
        // 1 to 12 blanks before text make a comment line; a 13th would make it a continuation
        // line. The lines added next may be of any form, and the writer puts ">" before those that
        // are not comment lines.
        AddLine(comment, std::string(random.Below(12) + 1, ' ') + "comment" + random.Line());
        for (std::size_t more = random.Below(3); more > 0; --more) AddLine(comment, random.Line());
        Tidy(comment);
        continue;
      }
      std::vector<std::string> lines;
      for (std::size_t more = random.Below(4) + 1; more > 0; --more) lines.push_back(random.Line());
      const std::string name = random.Name();
      if (name.empty()) continue;
      // The name is taken from the entry, since NewEntry may change it under FileNameApi and the
      // warning shows the entry's form. It is copied because the writer removes refused entries.
      names.push_back(Add(list, name, lines, random.Counter()).FileName);
    }
    ExpectRoundTrip(list);
    // Every name that was left out was named in a warning.
    std::vector<std::string> kept;
    // Must follow the round trip, when the list holds only what was written.
    for (const auto& entry : list.All()) kept.push_back(entry->FileName);
    for (const std::string& name : names) {
      if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
      std::string shown = name;
      // The same replacement ShownName makes for the warning; without it a name with a line break
      // would not be found in the log.
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32) c = '?';
      EXPECT_TRUE(Warned(shown.substr(0, 100))) << name;  // the log cuts long lines
    }
  }
}

}  // namespace
}  // namespace arbolet
