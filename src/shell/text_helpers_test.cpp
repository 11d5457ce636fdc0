/*
 * Checks the text helpers against tables of inputs and hand-written results, with a loop running
 * the helpers on one row after another. Where a refusal is expected, catching it in place lets the
 * error text, and for ReadQuoted the untouched position, be compared as well. A test that provokes
 * a catalogue error first opens a TestCatalogue, because the helper formats its message from it
 * while throwing; the integer and TwoDigits errors carry fixed texts and need none.
 */
#include "shell/text_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "shell/test_catalogue.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

TEST(Words, CountFindAndExtractRunsBetweenDelimiters) {
  struct Case {
    std::string_view text;
    std::string_view delimiters;
    std::size_t count;
    std::size_t number;
    std::optional<std::size_t> position;
    std::string_view word;
  };
  // In "a,b;;c" the words start at 0, 2 and 5: either delimiter ends a word, and the double ";"
  // makes no empty one.
  const Case cases[] = {
      {"  one two  three ", " ", 3, 2, 6, "two"},
      {"  one two  three ", " ", 3, 3, 11, "three"},
      {"one", " ", 1, 1, 0, "one"},
      {"one", " ", 1, 2, std::nullopt, ""},
      {"", " ", 0, 1, std::nullopt, ""},
      {"   ", " ", 0, 1, std::nullopt, ""},
      {"a,b;;c", ",;", 3, 3, 5, "c"},
      {"a\tb c", " ", 2, 1, 0, "a\tb"},
      {"x y", " ", 2, 0, std::nullopt, ""},  // words count from 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.number));
    EXPECT_EQ(WordCount(c.text, c.delimiters), c.count);
    EXPECT_EQ(WordPosition(c.text, c.number, c.delimiters), c.position);
    EXPECT_EQ(ExtractWord(c.text, c.number, c.delimiters), c.word);
  }
}

TEST(SplitKeyword, UpperCasesTheKeywordAndKeepsTheValueAsWritten) {
  struct Case {
    std::string_view line, keyword, value;
  };
  // The blanks between keyword and value vanish, while the double blank inside the quotes and the
  // two at the end stay. The Cyrillic row needs upper-casing beyond ASCII.
  const Case cases[] = {
      {"Inbound /var/fido/in", "INBOUND", "/var/fido/in"},
      {"  name   \"My  Files\" tail  ", "NAME", "\"My  Files\" tail  "},
      {"Alone", "ALONE", ""},
      {"", "", ""},
      {"имя значение"_oem, "ИМЯ"_oem, "значение"_oem},
      {"key\tvalue", "KEY\tVALUE", ""},  // only the blank delimits
  };
  for (const Case& c : cases) {
    const KeywordLine split = SplitKeyword(c.line);
    EXPECT_EQ(split.Keyword, c.keyword) << c.line;
    EXPECT_EQ(split.Value, c.value) << c.line;
  }
}

TEST(StripComment, DropsLeadingMarkCommentAndOuterControls) {
  struct Case {
    std::string_view line, stripped;
  };
  // Several rows pin a quote rule. In 'pa ;ss' the ";" follows a blank, so only the quote opened
  // after the comma protects it. In 'it''s ; here' a doubled quote taken for a closing one would
  // let the line be cut after "it''s". In "Sysop's 'list" the second apostrophe follows a blank
  // and opens a value that never closes, so the ";" stays.
  const Case cases[] = {
      {"  Key value ; comment", "Key value"},
      {";# Key value", "Key value"},  // a commented-out key line comes back
      {";#Key ;comment", "Key"},
      {"; just a comment", ""},
      {"#Key", "#Key"},
      {"\t\x01 Key \x1f\r", "Key"},
      {" ;# Key", ""},  // ";#" only at the very start
      {"", ""},
      // A ";" inside a quoted value, or right after other text, is no comment.
      {"*.txt;*.doc melodex ; the tool", "*.txt;*.doc melodex"},
      {"2:5020/1, 'pa;ss', Crash, Notify ;link", "2:5020/1, 'pa;ss', Crash, Notify"},
      {"2:5020/1,'pa ;ss',Crash", "2:5020/1,'pa ;ss',Crash"},
      {"Subject 'it''s ; here' ; comment", "Subject 'it''s ; here'"},
      {"Subject Sysop's list ; comment", "Subject Sysop's list"},
      {"Subject Sysop's 'list ; comment", "Subject Sysop's 'list ; comment"},
      {"Key value;no comment", "Key value;no comment"},
      {"Key\tvalue\t;comment", "Key\tvalue"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripComment(c.line), c.stripped) << c.line;
}

TEST(Trim, ControlsGoWithTrimControlsOnlyBlanksWithTrimBlanks) {
  struct Case {
    std::string_view text, controls, blanks;
  };
  // In " \ta\t " TrimBlanks stops at the tabs once the outer blanks are gone, where TrimControls
  // goes on to the letter.
  const Case cases[] = {
      {"  a b  ", "a b", "a b"},
      {"\t a\r\n", "a", "\t a\r\n"},
      {" \ta\t ", "a", "\ta\t"},
      {"   ", "", ""},
      {"", "", ""},
      {"x", "x", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(TrimControls(c.text), c.controls);
    EXPECT_EQ(TrimBlanks(c.text), c.blanks);
  }
}

// Both widths read the same texts; only the range differs.
TEST(ParseInteger, TakesTheWholeTextWithAnOptionalSignInItsRange) {
  struct Case {
    std::string_view text;
    std::optional<std::int32_t> narrow;  // nothing: refused
    std::optional<std::int64_t> wide;
  };
  // The large numbers sit on the edges of both ranges: -2147483648 fits 32 bits but 2147483648
  // does not, and 9223372036854775808 is one too many for 64. The rows after that one are refused
  // for their form: no digits, a second sign, or characters in front or left over.
  const Case cases[] = {
      {"0", 0, 0},
      {"+17", 17, 17},
      {"-17", -17, -17},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min(), -2147483648LL},
      {"2147483648", std::nullopt, 2147483648LL},
      {"5000000000", std::nullopt, 5000000000LL},
      {"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"12k", std::nullopt, std::nullopt},
      {" 12", std::nullopt, std::nullopt},
      {"12 ", std::nullopt, std::nullopt},
  };
  // Turns a refusal into an empty optional so that one comparison covers value and refusal alike,
  // and checks the message on the way. The return type is the wide one, into which the 32-bit
  // result converts without loss.
  const auto outcome = [](auto parse, std::string_view text) -> std::optional<std::int64_t> {
    try {
      return parse(text);
    } catch (const ConvertError& error) {
      EXPECT_EQ(error.Text(), "'" + std::string(text) + "' is not a valid integer value");
      return std::nullopt;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(outcome(ParseInteger, c.text), c.narrow);
    EXPECT_EQ(outcome(ParseLongInteger, c.text), c.wide);
  }
}

TEST(ParseBool, TakesTheTenWordsInAnyCase) {
  for (std::string_view yes : {"Yes", "Y", "True", "T", "1", "yes", "tRUE", "y"})
    EXPECT_TRUE(ParseBool(yes)) << yes;
  for (std::string_view no : {"No", "N", "False", "F", "0", "NO", "false", "f"})
    EXPECT_FALSE(ParseBool(no)) << no;
}

TEST(ParseBool, AnythingElseIsAConversionErrorWithText550) {
  // Has to be open before the first call, as the refusal takes its wording from text 550.
  TestCatalogue catalogue;
  for (std::string_view bad : {"", "Yess", "2", " Yes", "On"}) {
    try {
      ParseBool(bad);
      // Reached when nothing was thrown; ADD_FAILURE does not end the test, so the remaining words
      // are still tried.
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const ConvertError& error) {
      EXPECT_EQ(error.Text(), "not a boolean: " + std::string(bad));
    }
  }
}

TEST(NumberTexts, BoolSignedAndTwoDigits) {
  EXPECT_EQ(BoolText(true), "Yes");
  EXPECT_EQ(BoolText(false), "No");
  EXPECT_EQ(SignedText(2), "+2");
  EXPECT_EQ(SignedText(-3), "-3");
  EXPECT_EQ(SignedText(0), "0");
  // The magnitude, 9223372036854775808, does not fit std::int64_t, so negating the number as
  // signed would overflow.
  EXPECT_EQ(SignedText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(TwoDigits(0), "00");
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(99), "99");
}

TEST(HexText, PadsToTheDigitsAskedForAndNeverCutsTheValue) {
  struct Case {
    std::uint64_t value;
    std::size_t digits;
    HexLetters letters;
    std::string_view text;
  };
  // Zero needs a digit even when none is asked for, and 0x12345 keeps its five digits though 3 are
  // asked for. The last row fills 64 bits, sixteen digits.
  const Case cases[] = {
      {0, 0, HexLetters::kUpper, "0"},
      {0, 8, HexLetters::kUpper, "00000000"},
      {0xABCD, 8, HexLetters::kUpper, "0000ABCD"},
      {0xFFFFFFFF, 8, HexLetters::kUpper, "FFFFFFFF"},
      {0xABCD, 8, HexLetters::kLower, "0000abcd"},
      {0x14, 4, HexLetters::kLower, "0014"},
      {0x12345, 3, HexLetters::kLower, "12345"},
      {0xFEDCBA9876543210, 1, HexLetters::kUpper, "FEDCBA9876543210"},
  };
  for (const Case& c : cases) EXPECT_EQ(HexText(c.value, c.digits, c.letters), c.text) << c.text;
}

TEST(TwoDigits, AboveNinetyNineIsAnError) {
  try {
    TwoDigits(100);
    ADD_FAILURE() << "accepted 100";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), "TwoDigits: argument > 99");
  }
  EXPECT_THROW(TwoDigits(-1), Error);
}

TEST(Quotes, QuotedPartAndQuoteIfBlank) {
  struct Case {
    std::string_view text, quoted;
  };
  const Case cases[] = {
      {"Name \"My Files\" rest", "My Files"},
      {"a 'it\"s' b", "it\"s"},  // the first quote decides which one closes
      {"a \"it's\" b", "it's"},
      {"\"\"", ""},
      {"no quotes", ""},
      {"\"unclosed", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(QuotedPart(c.text), c.quoted) << c.text;
  EXPECT_EQ(QuoteIfBlank("My Files"), "\"My Files\"");
  EXPECT_EQ(QuoteIfBlank("Files"), "Files");
  EXPECT_EQ(QuoteIfBlank(""), "");
}

TEST(ReadQuoted, ReadsToTheMatchingQuoteAndMovesPastIt) {
  std::size_t position = 4;
  EXPECT_EQ(ReadQuoted("Inc \"a b.scr\" tail", position), "a b.scr");
  // The quotes stand at 4 and 12, so reading goes on at 13.
  EXPECT_EQ(position, 13u);
  position = 0;
  EXPECT_EQ(ReadQuoted("'x\"y'", position), "x\"y");
  EXPECT_EQ(position, 5u);
  position = 0;
  EXPECT_EQ(ReadQuoted("\"\"", position), "");
  EXPECT_EQ(position, 2u);
}

TEST(ReadQuoted, NoQuoteOrNoClosingQuoteIsError555WithTheWholeText) {
  TestCatalogue catalogue;
  struct Case {
    std::string_view text;
    std::size_t position;
  };
  // The third row ends with the wrong kind of quote. The fourth and fifth start at the very end of
  // the text, where the bounds check must come before the character is looked at.
  const Case cases[] = {{"\"open", 0}, {"plain", 0}, {"a \"b'", 2}, {"\"\"", 2}, {"", 0}};
  for (const Case& c : cases) {
    std::size_t position = c.position;
    try {
      ReadQuoted(c.text, position);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const Error& error) {
      EXPECT_EQ(error.Text(), "no closing quote: " + std::string(c.text));
      EXPECT_EQ(position, c.position);
    }
  }
}

TEST(ReadIdentifier, TakesLettersSignsAndDigitsAfterALetter) {
  struct Case {
    std::string_view text;
    std::size_t start;
    std::string_view identifier;
    std::size_t end;
  };
  // The last field is the index of the first character not taken, or the start when nothing was.
  // For "x := Area2.Name" the run covers 5 to 9 and stops at the "." at 10. With start 3 in "abc"
  // there is no character to look at. The Cyrillic bytes lie above 122 in CP866.
  const Case cases[] = {
      {"FD_Lines = 3", 0, "FD_Lines", 8},
      {"x := Area2.Name", 5, "Area2", 10},
      {"(a^b`c)", 1, "a^b`c", 6},  // the six signs between Z and a count
      {"(a]b)", 1, "a]b", 4},
      {"2abc", 0, "", 0},           // a digit does not start one
      {"a{b", 0, "a", 1},           // "{" is above z
      {"abc", 3, "", 3},
      {"имя"_oem, 0, "", 0},  // Cyrillic letters are not identifier characters
  };
  for (const Case& c : cases) {
    std::size_t position = c.start;
    EXPECT_EQ(ReadIdentifier(c.text, position), c.identifier) << c.text;
    EXPECT_EQ(position, c.end) << c.text;
  }
}

TEST(Filling, PadCenterAndRepeat) {
  EXPECT_EQ(PadRight("ab", 5, '.'), "ab...");
  EXPECT_EQ(PadRight("abcdef", 3), "abc");
  EXPECT_EQ(PadLeft("ab", 5), "   ab");
  EXPECT_EQ(PadLeft("abcdef", 3, '0'), "abc");
  EXPECT_EQ(CenterText("ab", 5, '*'), "*ab**");  // the odd one on the right
  EXPECT_EQ(CenterText("ab", 6), "  ab  ");
  // Centering does not cut, unlike the two pads above.
  EXPECT_EQ(CenterText("abcdef", 3), "abcdef");
  EXPECT_EQ(CharString('\xB0', 3), "\xB0\xB0\xB0");
  EXPECT_EQ(CharString('x', 0), "");
}

}  // namespace
}  // namespace arbolet
