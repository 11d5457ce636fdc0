#include "script/builtin_functions.h"

#include <gtest/gtest.h>

#include <string>

#include "script/translator.h"

namespace arbolet {
namespace {

struct FunctionCase {
  std::string Expression;
  std::string Result;
};

class BuiltinFunctions : public ::testing::Test {
 protected:
  BuiltinFunctions() {
    RegisterBuiltinFunctions(translator_, [this] {
      return next_ < comments_.size() ? std::string_view(comments_[next_++]) : std::string_view();
    });
  }
  std::string Evaluate(const std::string& text) {
    return std::string(ValueText(translator_.Evaluate(text)).View());
  }

  Translator translator_;
  std::vector<std::string> comments_;
  std::size_t next_ = 0;
};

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

TEST_F(BuiltinFunctions, RandomStaysBelowItsLimit) {
  for (int i = 0; i < 200; ++i) {
    const std::int32_t value = translator_.Evaluate("Random(7)").Integer();
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 7);
  }
}

TEST_F(BuiltinFunctions, FileCommentReadsTheCommentSource) {
  comments_ = {"first", "second"};
  EXPECT_EQ(Evaluate("FileComment()"), "first");
  EXPECT_EQ(Evaluate("FileComment() + '|'"), "second|");
  EXPECT_EQ(Evaluate("FileComment() + '|'"), "|");
}

TEST_F(BuiltinFunctions, ArgumentsAreCheckedAgainstTheSignature) {
  EXPECT_THROW(translator_.Translate("Pad('x')"), Error);
  EXPECT_THROW(translator_.Translate("Length(5)"), Error);
  EXPECT_THROW(translator_.Translate("FileComment"), Error);
}

}  // namespace
}  // namespace arbolet
