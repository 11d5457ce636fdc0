/*
 * Checks the two halves of reading a search request by tables: how a subject splits into masks and
 * phrases, and which entries the resulting terms match. The second table feeds parsed subjects to
 * the matcher, so it depends on the parser as well.
 */
#include "robots/finder_terms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/file_entry.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using Texts = std::vector<std::string>;

// A quote opens a phrase only at the start of a term, so ab"cd ef" splits at its blank into two
// masks. A tab does not separate terms. Of masks that differ in case the first spelling is kept,
// while phrases that differ in case are both kept.
TEST(FinderSubject, MasksAndQuotedPhrases) {
  const struct {
    std::string subject;
    Texts masks;
    Texts phrases;
  } rows[] = {
      {"*.ZIP \"sound blaster\"", {"*.ZIP"}, {"sound blaster"}},
      {"", {}, {}},
      {"    ", {}, {}},
      {"doom.zip", {"doom.zip"}, {}},
      {"  a   b  ", {"a", "b"}, {}},
      {"\"\" \"x\"", {}, {"x"}},
      {"\"open phrase", {}, {"open phrase"}},
      {"\"a\"\"b\"", {}, {"a", "b"}},
      {"ab\"cd ef\"", {"ab\"cd", "ef\""}, {}},
      {"\"  spaced  \"", {}, {"  spaced  "}},
      {"*.zip *.ZIP *.Zip", {"*.zip"}, {}},
      {"\"Blaster\" \"blaster\" \"Blaster\"", {}, {"Blaster", "blaster"}},
      {"\"*.zip\" *.zip", {"*.zip"}, {"*.zip"}},
      {"a\tb", {"a\tb"}, {}},
  };
  for (const auto& row : rows) {
    const FinderTerms terms = ParseFinderSubject(row.subject);
    EXPECT_EQ(terms.Masks, row.masks) << row.subject;
    EXPECT_EQ(terms.Phrases, row.phrases) << row.subject;
  }
}

FileEntry Entry(std::string name, Texts lines) {
  FileEntry entry;
  entry.FileName = std::move(name);
  entry.Lines = std::move(lines);
  return entry;
}

// Each row names a subject and the entries it must match. "Driver for the Creative" matches
// nothing because its words lie on two description lines, and a phrase is sought within one line.
TEST(FinderMatcher, NamesByMasksAndDescriptionsByPhrases) {
  const FileEntry zip = Entry("DOOM.ZIP", {"Doom shareware"});
  const FileEntry card = Entry("SB16.DRV", {"Driver for the", "Creative sound blaster 16"});
  const FileEntry other = Entry("README.TXT", {"Sound Blaster? No."});
  const FileEntry cyrillic = Entry(std::string("ИГРА.ARJ"_oem), {std::string("Игра"_oem)});
  // The empty name makes this a comment entry, which stays unmatched even though its text holds
  // the phrase.
  const FileEntry comment = Entry("", {"sound blaster"});
  const struct {
    const char* subject;
    bool zip, card, other, cyrillic, comment;
  } rows[] = {
      {"*.ZIP \"sound blaster\"", true, true, false, false, false},
      {"doom.zip", true, false, false, false, false},
      {"*", true, true, true, true, false},
      {"****************************************", true, true, true, true, false},
      {"*.*", true, true, true, true, false},
      {"????.ZIP", true, false, false, false, false},
      {"\"Sound Blaster\"", false, false, true, false, false},
      {"\"Doom shareware\"", true, false, false, false, false},
      {"\"Driver for the Creative\"", false, false, false, false, false},
      {"\"\"", false, false, false, false, false},
      {"", false, false, false, false, false},
      {"ИГРА.*", false, false, false, true, false},
      {"игра.arj", false, false, false, true, false},
  };
  for (const auto& row : rows) {
    std::string subject = row.subject;
    // Cyrillic rows are written in UTF-8 above.
    if (subject.rfind("ИГРА", 0) == 0) subject = std::string("ИГРА.*"_oem);
    // The entries hold CP866 bytes, so the UTF-8 subject is replaced whole. The lower-case form
    // must still find the upper-case name, which shows that case folding covers Cyrillic.
    if (subject.rfind("игра", 0) == 0) subject = std::string("игра.arj"_oem);
    const FinderMatcher matcher(ParseFinderSubject(subject));
    EXPECT_EQ(matcher.Matches(zip), row.zip) << row.subject;
    EXPECT_EQ(matcher.Matches(card), row.card) << row.subject;
    EXPECT_EQ(matcher.Matches(other), row.other) << row.subject;
    EXPECT_EQ(matcher.Matches(cyrillic), row.cyrillic) << row.subject;
    EXPECT_EQ(matcher.Matches(comment), row.comment) << row.subject;
  }
}

}  // namespace
}  // namespace arbolet
