/*
 * Evaluates script expressions through a real Translator and compares the results as text. The
 * fixture registers the functions anew for each test, with a comment source that reads from
 * comments_. Most tests are tables of an expression and its result; one feeds random texts to
 * HtmlStr and decodes the output to compare it with the input. Failures print the expression or
 * the page text concerned.
 */
#include "script/builtin_functions.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "script/translator.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

struct FunctionCase {
  std::string Expression;
  std::string Result;
};

// The comment source captures this and reads comments_ and next_ when a script calls FileComment,
// not at registration, so a test can fill comments_ after the fixture is built.
class BuiltinFunctions : public ::testing::Test {
 protected:
  BuiltinFunctions() {
    RegisterBuiltinFunctions(translator_, [this] {
      // Hands out the current line and steps on. At the end next_ stays where it is, and further
      // calls keep giving the empty text.
      return next_ < comments_.size() ? std::string_view(comments_[next_++]) : std::string_view();
    });
  }
  // ValueText turns a result of another type into text as well, such as "3" or "True", so one
  // table can mix functions.
  std::string Evaluate(const std::string& text) {
    return std::string(ValueText(translator_.Evaluate(text)).View());
  }

  Translator translator_;
  std::vector<std::string> comments_;
  std::size_t next_ = 0;
};

// The added '|' marks where a result ends, which shows trailing blanks and empty texts. One row
// leaves out the comma between two arguments and is accepted all the same. Sizes count in steps of
// 1024: 50000 / 1024 is 48.83, shown as 48.8K.
TEST_F(BuiltinFunctions, TextsNumbersAndSizes) {
  const FunctionCase cases[] = {
      {"Pad('abc', 2)", "ab"},
      {"Pad('ab', 4) + '|'", "ab  |"},
      {"Pad('x' 3) + '|'", "x  |"},
      {"PadCh('a', 3, '-')", "a--"},
      {"PadCh('a', 3, '=-')", "a=="},
      {"PadCh('a', 3, '') + '|'", "a  |"},
      {"LeftPad('7', 3)", "  7"},
      {"LeftPad('12345', 3)", "123"},
      {"LeftPadCh('7', 3, '0')", "007"},
      {"Center('ab', 5) + '|'", " ab  |"},
      {"Center('abc', 3)", "abc"},
      {"Center('abcd', 2)", "abcd"},
      {"CenterCh('ab', 6, '*')", "**ab**"},
      {"CharStr('=', 5)", "====="},
      {"CharStr('ab', 3)", "aaa"},
      {"Substr('abcdef', 2, 3)", "bcd"},
      {"Substr('abc', 2, 10)", "bc"},
      {"Substr('abc', 4, 1) + '|'", "|"},
      {"Length('abc')", "3"},
      {"Length('')", "0"},
      {"IntToStr(-42)", "-42"},
      {"IntToStr(2147483647)", "2147483647"},
      {"ASRF(1536.0)", "1.50K"},
      {"ASRF(100.0)", " 100B"},
      {"ASRF(0)", "   0B"},
      {"ASRF(1023.9)", "1023B"},
      {"ASRF(50000)", "48.8K"},
      {"ASRF(102400)", " 100K"},
      {"ASRF(5000000)", "4.77M"},
      {"ASRF(50000000)", "47.7M"},
      {"ASRF(500000000)", " 476M"},
      {"ASRF(5000000000.0)", "4.66G"},
      {"ASRF(50000000000.0)", "46.6G"},
      {"Match('FILE.ZIP', '*.zip')", "True"},
      {"Match('readme.txt', '*.zip')", "False"},
      {"Match('a', '')", "True"},
      {"Random(1)", "0"},
      {"pad('abc', 1)", "a"},
  };
  for (const FunctionCase& c : cases) EXPECT_EQ(Evaluate(c.Expression), c.Result) << c.Expression;
}

// A start of -7 is not counted from the end of the text: it is raised to the first character, so
// one character of "abc" is "a".
TEST_F(BuiltinFunctions, NegativeCountsAndWidths) {
  const FunctionCase cases[] = {
      {"Pad('abc', -1) + '|'", "|"},
      {"Pad('abc', 0) + '|'", "|"},
      {"PadCh('abc', -1, '*') + '|'", "|"},
      {"LeftPad('abc', -2) + '|'", "|"},
      {"LeftPadCh('abc', -2, '*') + '|'", "|"},
      {"Center('abc', -5)", "abc"},
      {"CenterCh('abc', -5, '*')", "abc"},
      {"CharStr('x', -3) + '|'", "|"},
      {"Substr('abc', 0, 2)", "ab"},
      {"Substr('abc', -7, 1)", "a"},
      {"Substr('abc', 2, -1) + '|'", "|"},
      {"Random(0)", "0"},
      {"Random(-5)", "0"},
      {"ASRF(-1.0)", "  -1B"},
  };
  for (const FunctionCase& c : cases) EXPECT_EQ(Evaluate(c.Expression), c.Result) << c.Expression;
}

// The limit is reached in two ways: by a width far above it, and by a text that is already long,
// where 200 characters and 60 fills would make 260.
TEST_F(BuiltinFunctions, ResultsNeverGrowBeyond255Characters) {
  const FunctionCase cases[] = {
      {"Length(Pad('x', 300))", "255"},
      {"Length(LeftPad('x', 2147483647))", "255"},
      {"Length(Center('x', 1000))", "255"},
      {"Length(CharStr('=', 100000))", "255"},
      {"Length(PadCh(CharStr('a', 200), 260, 'b'))", "255"},
  };
  for (const FunctionCase& c : cases) EXPECT_EQ(Evaluate(c.Expression), c.Result) << c.Expression;
  // Padded first, then cut: the text itself falls beyond the 255th character.
  EXPECT_EQ(Evaluate("LeftPad('x', 300)"), std::string(255, ' '));
}

// The doubled quote in 'it''s' is how a script text holds a single quote, so HtmlStr receives
// it's. In the row cut at 251, "&lt;" fills bytes 252 to 255 and the ">" is dropped.
TEST_F(BuiltinFunctions, HtmlStrWritesTheMarkupCharactersAsReferences) {
  const FunctionCase cases[] = {
      {"HtmlStr('<script>alert(1)</script>')", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"HtmlStr('Tom & Jerry')", "Tom &amp; Jerry"},
      {"HtmlStr('say \"hi\"')", "say &quot;hi&quot;"},
      {"HtmlStr('it''s')", "it&#39;s"},
      // A reference in the text is text too: it is not taken for markup.
      {"HtmlStr('&amp;&#39;')", "&amp;amp;&amp;#39;"},
      {"HtmlStr('') + '|'", "|"},
      {"htmlstr('a>b')", "a&gt;b"},
      // Bytes of the code page stay as they are.
      {"HtmlStr('" + std::string("Файл ═ №"_oem) + "\x01\xff')", std::string("Файл ═ №"_oem) + "\x01\xff"},
      // Cut whole: 51 references fill 255 characters; a reference that would
      // not fit goes with the rest of the text.
      {"Length(HtmlStr(CharStr('&', 60)))", "255"},
      {"Length(HtmlStr(CharStr('a', 253) + '<'))", "253"},
      {"Substr(HtmlStr(CharStr('a', 251) + '<>'), 251, 10)", "a&lt;"},
      {"Length(HtmlStr(CharStr('x', 255)))", "255"},
  };
  for (const FunctionCase& c : cases) EXPECT_EQ(Evaluate(c.Expression), c.Result) << c.Expression;
}

// What a browser makes of the result: the five references read back as
// their characters, any other '&' would be a fault of the writer.
std::string ReadHtmlText(std::string_view html, bool& well_formed) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string text;
  // Starts as true and is only ever cleared, so a single bad character anywhere fails the whole
  // text.
  well_formed = true;
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<' || c == '>' || c == '"' || c == '\'') well_formed = false;
    if (c != '&') {
      text += c;
      ++i;
      continue;
    }
    bool known = false;
    for (const auto& [reference, character] : kReferences) {
      if (html.substr(i, reference.size()) != reference) continue;
      text += character;
      // Steps over the whole reference, so that its result is not read again: "&amp;lt;" gives
      // "&lt;" and not "<".
      i += reference.size();
      known = true;
      break;
    }
    if (!known) {
      well_formed = false;
      text += c;
      // An unknown "&" is copied as one character; without the step the loop would never end.
      ++i;
    }
  }
  return text;
}

TEST_F(BuiltinFunctions, HtmlStrReadsBackAsTheTextOrAWholePrefixOfIt) {
  // The text goes in through a variable, so quotes in it cannot end a literal in the expression.
  translator_.CreateVar(ValueType::String, "T");
  // A fixed seed makes the engine give the same numbers in each run, so a failing round can be
  // repeated.
  std::mt19937 random(24);
  const std::string alphabet = "&<>\"'a Z;#\x80\xff\xa0\x01\t" + std::string("Юя═"_oem);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 255)(random);
    // One round in four, 500 of the 2000, draws from all bytes but zero. The others use the
    // alphabet, which is rich in markup characters and therefore often reaches the cut.
    const bool any_byte = round % 4 == 0;
    for (std::size_t i = 0; i < length; ++i) {
      text += any_byte ? static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random))
                       : alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    translator_.SetVar("T", text);
    const std::string html(translator_.Evaluate("HtmlStr(T)").String());
    bool well_formed = false;
    const std::string read = ReadHtmlText(html, well_formed);
    ASSERT_TRUE(well_formed) << html;
    ASSERT_LE(html.size(), 255u);
    // At 249 bytes even the longest reference, "&quot;" with six, would still have fitted, so
    // nothing can have been cut. From 250 on the text may be cut, and what was read back must be
    // its beginning.
    if (html.size() <= 249) {
      ASSERT_EQ(read, text) << html;
    } else {
      ASSERT_EQ(read, text.substr(0, read.size())) << html;
    }
  }
}

// The generator is seeded from the clock, so the range is checked and no particular numbers.
TEST_F(BuiltinFunctions, RandomStaysBelowItsLimit) {
  for (int i = 0; i < 200; ++i) {
    const std::int32_t value = translator_.Evaluate("Random(7)").Integer();
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 7);
  }
}

// Each evaluation uses up one line, so the order of these expectations matters.
TEST_F(BuiltinFunctions, FileCommentReadsTheCommentSource) {
  comments_ = {"first", "second"};
  EXPECT_EQ(Evaluate("FileComment()"), "first");
  EXPECT_EQ(Evaluate("FileComment() + '|'"), "second|");
  EXPECT_EQ(Evaluate("FileComment() + '|'"), "|");
}

// Translating is enough to raise the error, without evaluating: an argument too few, an integer
// where a text is wanted, and a call without its parentheses.
TEST_F(BuiltinFunctions, ArgumentsAreCheckedAgainstTheSignature) {
  EXPECT_THROW(translator_.Translate("Pad('x')"), Error);
  EXPECT_THROW(translator_.Translate("Length(5)"), Error);
  EXPECT_THROW(translator_.Translate("FileComment"), Error);
}

}  // namespace
}  // namespace arbolet
