/*
 * Checks that quoting and unquoting undo each other, that values written without doubling still
 * read, and that a record line is split only at commas outside a leading quoted value.
 */
#include "config/quoted_field.h"

#include <gtest/gtest.h>

namespace arbolet {
namespace {

TEST(QuotedField, AnyTextSurvivesWriteAndRead) {
  for (std::string_view text : {"", "plain", "Bob's", "''", "a'b'c'", "with, comma", "\"double\""})
    EXPECT_EQ(UnquoteField(SingleQuoted(text)), text) << text;
  // A round trip alone would also pass for two functions that left the text as it is, so one
  // written form is spelled out.
  EXPECT_EQ(SingleQuoted("it's"), "'it''s'");
}

TEST(QuotedField, ReadsOldFilesAsBefore) {
  EXPECT_EQ(UnquoteField("'NewRep.Scr'"), "NewRep.Scr");
  EXPECT_EQ(UnquoteField("\"pass word\""), "pass word");
  EXPECT_EQ(UnquoteField("x 'a' 'b'"), "a");
  EXPECT_EQ(UnquoteField("unquoted"), "");
  EXPECT_EQ(UnquoteField("'unterminated"), "");
}

TEST(SplitFields, TrimsFieldsAndKeepsCommasInsideLeadingQuotes) {
  using Fields = std::vector<std::string>;
  EXPECT_EQ(SplitFields(" 2:5020/1 ,\t'pw' , Crash"), (Fields{"2:5020/1", "'pw'", "Crash"}));
  EXPECT_EQ(SplitFields("a, 'x, y', b"), (Fields{"a", "'x, y'", "b"}));
  // An apostrophe inside an unquoted text does not swallow the fields after it.
  EXPECT_EQ(SplitFields("Bob's files, 'NewRep.Scr'"), (Fields{"Bob's files", "'NewRep.Scr'"}));
  EXPECT_EQ(SplitFields(""), (Fields{""}));
  // A comma at the end opens one more, empty field: three commas give four fields.
  EXPECT_EQ(SplitFields("a,,b,"), (Fields{"a", "", "b", ""}));
}

}  // namespace
}  // namespace arbolet
