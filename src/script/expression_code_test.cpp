#include "script/expression_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script/translator.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr std::string_view kUnknownIdentifier = "Неизвестный идентификатоp: "_oem;
constexpr std::string_view kBadCall = "Непpавильный вызов функции"_oem;
constexpr std::string_view kEndExpected = "Ожидался конец выpажения"_oem;
constexpr std::string_view kUnclosed = "Незакpытый литеpал"_oem;

// A translator with variables of every type and functions of several
// signatures; Count() counts its calls, so that the order and number of
// calls show.
struct Sample {
  Sample() {
    translator.CreateVar(ValueType::Integer, "a");
    translator.CreateVar(ValueType::Integer, "b");
    translator.CreateVar(ValueType::Float, "x");
    translator.CreateVar(ValueType::Bool, "t");
    translator.CreateVar(ValueType::String, "s");
    translator.SetVar("a", 3);
    translator.SetVar("b", -7);
    translator.SetVar("x", 2.5);
    translator.SetVar("t", true);
    translator.SetVar("s", "abc");
    translator.CreateFunction("Pad", ValueType::String, "SI", [](std::span<const Value> args) {
      std::string text(args[0].String());
      const std::int32_t width = args[1].Integer();
      text.resize(width < 0 ? 0 : width > 300 ? 300 : static_cast<std::size_t>(width), ' ');
      return Value::OfString(text);
    });
    translator.CreateFunction("Half", ValueType::Float, "F",
                              [](std::span<const Value> args) { return Value::OfFloat(args[0].Float() / 2); });
    translator.CreateFunction("Count", ValueType::Integer, "", [this](std::span<const Value>) {
      return Value::OfInteger(++calls);
    });
    translator.CreateFunction("Both", ValueType::Bool, "BB", [](std::span<const Value> args) {
      return Value::OfBool(args[0].Bool() && args[1].Bool());
    });
    translator.CreateFunction("Broken", ValueType::Integer, "",
                              [](std::span<const Value>) { return Value::OfString("x"); });
  }

  // What an evaluation shows: its value or its error (kind, text and
  // position), then every variable and the number of calls.
  template <typename Evaluation>
  std::string Outcome(Evaluation evaluation) {
    std::string outcome;
    try {
      const Value& value = evaluation();
      outcome = "value " + std::string(TypeName(value.Type())) + " " + std::string(ValueText(value).View());
      if (value.Variable() != nullptr) outcome += " with a variable";
    } catch (const ConvertError& error) {
      outcome = "conversion error " + error.Text() + " at " + std::to_string(translator.Position());
    } catch (const Error& error) {
      outcome = "error " + error.Text() + " at " + std::to_string(translator.Position());
    }
    for (const char* name : {"a", "b", "x", "t", "s", "v"}) {
      const Symbol* symbol = translator.Symbols().Find(name);
      if (symbol && symbol->Kind == SymbolKind::Variable)
        outcome += std::string("; ") + name + "=" + std::string(ValueText(symbol->Stored).View());
    }
    return outcome + "; calls " + std::to_string(calls);
  }
  std::string Read(std::string_view text) {
    return Outcome([&]() -> const Value& { return translator.Evaluate(text); });
  }
  std::string Run(ExpressionCode& code) {
    return Outcome([&]() -> const Value& { return translator.Evaluate(code); });
  }

  Translator translator;
  std::int32_t calls = 0;
};

bool StartsWith(const std::string& text, const std::string& start) { return text.starts_with(start); }

// Every text is evaluated three times: read from its text by one sample,
// from one translated form by another; after every evaluation both must
// show the same.
void ExpectSameBothWays(std::string_view text) {
  Sample reading, translated;
  ExpressionCode code(text);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(translated.Run(code), reading.Read(text)) << "text: [" << text << "] round " << round;
  }
}

TEST(ExpressionCodeTest, ChosenTextsGiveWhatReadingGives) {
  const std::string deep_call = "Pad(" + std::string(44, ' ') + "'x' 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1)";
  std::string nested;
  for (int i = 0; i < 22; ++i) nested += "1 + (";
  nested += "1";
  for (int i = 0; i < 22; ++i) nested += ")";
  // The 22nd value is the right operand of "+": the push that its step
  // takes over overflows the stack.
  std::string taken_push = "Pad(";
  for (int i = 0; i < 20; ++i) taken_push += "1 ";
  taken_push += "1 + 1)";
  std::string chain;
  for (int i = 0; i < 23; ++i) chain += "a := ";
  chain += "1";
  const std::string texts[] = {
      "2 + 3 * 4", "10 - 4 - 3", "a * -b", "NOT t AND FALSE", "'abc' = 'ABC'", "s + s + s",
      "a := b := 5", "a := a++", "a := (a := 5) + 1", "++a + a++", "a++ + zzz", "(b := 7) + 'x'",
      "Count() + Count() * 10", "Count() + 'x", "Count() zzz", "Count() Count()", "Pad('x' 5) + '|'",
      "Pad('x')", "Broken()", "Half(3) + a", "x := 7 / 2", "a := 7 / 2.0", "1 / 0", "a /= 0",
      "TRUE + 'x'", "'x' + TRUE", "s := 5", "t := 1", "a := 'x'", "++s", "s++", "++a := 1", "-a := 1",
      "(a) := 9", "a + (b := 1)", "a = NOT t", "- -a", "99999999999", "2147483648 + Count()",
      "Count() + 99999999999", "'it''s'", "'abc", "1\t+ 2", "", "   ", "Pad", "Pad 'x'", "(1", "1 2",
      "a b", "a Pad", ")", "Pad(,'x', 1)", deep_call, taken_push, nested, chain, std::string(254, '1') + "+1",
      std::string(300, 'a'),
  };
  for (const std::string& text : texts) ExpectSameBothWays(text);
}

// Random token runs, most of them faulty: the translated form must agree
// with reading on every one, errors and their positions included.
TEST(ExpressionCodeTest, RandomTextsGiveWhatReadingGives) {
  const char* const tokens[] = {
      "a", "b", "x", "t", "s", "Pad(", "Half(", "Count(", "Both(", "Broken(", "Count", "zzz", "(",
      ")", ",", "+", "-", "*", "/", "=", "<>", "<", ">", "<=", ">=", "AND", "OR", "XOR", "NOT",
      ":=", "+=", "-=", "*=", "/=", "++", "--", "1", "0", "7", "2.5", "0.", "'q'", "''", "\"r\"",
      "'it''s'", "TRUE", "false", "'", "\t", ";",
  };
  std::mt19937 random(20261222);
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) {
      text += tokens[random() % std::size(tokens)];
      if (random() % 3 != 0) text += ' ';
    }
    ExpectSameBothWays(text);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ExpressionCodeTest, ANeverEvaluatedTextRaisesNothing) {
  Sample sample;
  ExpressionCode code("'unclosed");
  EXPECT_EQ(code.Text(), "'unclosed");
  EXPECT_EQ(sample.Run(code), "error " + std::string(kUnclosed) + " at 10; a=3; b=-7; x=2.5; t=True; s=abc; calls 0");
}

// The error a reading met is raised after the steps before it, each time
// the text runs, and as the kind of error it was.
TEST(ExpressionCodeTest, AKeptErrorFollowsTheStepsBeforeItEveryTime) {
  Sample sample;
  ExpressionCode code("a++ + Count() + 99999999999");
  for (int round = 1; round <= 3; ++round) {
    EXPECT_THROW(sample.translator.Translate(code), ConvertError);
    EXPECT_EQ(sample.translator.Symbols().Find("a")->Stored.Integer(), 3 + round);
    EXPECT_EQ(sample.calls, round);
  }
}

TEST(ExpressionCodeTest, ANameThatComesIntoBeingIsReadAtTheNextRun) {
  Sample sample;
  ExpressionCode code("v + 1");
  EXPECT_PRED2(StartsWith, sample.Run(code), "error " + std::string(kUnknownIdentifier) + "\"v\"");
  sample.translator.CreateVar(ValueType::Integer, "v");
  sample.translator.SetVar("v", 41);
  EXPECT_EQ(sample.Run(code), "value Integer 42; a=3; b=-7; x=2.5; t=True; s=abc; v=41; calls 0");
}

// A variable removed and made again is a new entry: the form reads the new
// one, whatever its type.
TEST(ExpressionCodeTest, AVariableMadeAgainIsTheOneRead) {
  Sample sample;
  sample.translator.CreateVar(ValueType::Integer, "v");
  sample.translator.SetVar("v", 1);
  ExpressionCode code("v + v");
  EXPECT_PRED2(StartsWith, sample.Run(code), "value Integer 2");
  for (int round = 0; round < 3; ++round) {
    sample.translator.DropVar("v");
    sample.translator.CreateVar(ValueType::String, "v");
    sample.translator.SetVar("v", "ab");
    EXPECT_PRED2(StartsWith, sample.Run(code), "value String abab");
    sample.translator.DropVar("v");
    sample.translator.CreateVar(ValueType::Integer, "v");
    sample.translator.SetVar("v", round);
    EXPECT_PRED2(StartsWith, sample.Run(code), "value Integer " + std::to_string(2 * round));
  }
}

// Whether a word is a variable or a function decides how the text reads:
// a function takes the "(" after it, a variable leaves it to the grammar.
TEST(ExpressionCodeTest, ANameOfAnotherKindMakesTheTextReadAgain) {
  Sample sample;
  sample.translator.CreateVar(ValueType::Integer, "v");
  ExpressionCode code("a v");
  ExpressionCode call("v()");
  EXPECT_PRED2(StartsWith, sample.Run(code), "error " + std::string(kEndExpected));
  sample.translator.CreateFunction("v", ValueType::Integer, "", [](std::span<const Value>) {
    return Value::OfInteger(5);
  });
  EXPECT_PRED2(StartsWith, sample.Run(code), "error " + std::string(kBadCall));
  EXPECT_PRED2(StartsWith, sample.Run(call), "value Integer 5");
  sample.translator.CreateFunction("v", ValueType::String, "", [](std::span<const Value>) {
    return Value::OfString("five");
  });
  EXPECT_PRED2(StartsWith, sample.Run(call), "value String five");
  sample.translator.DropVar("a");
  sample.translator.CreateVar(ValueType::Integer, "a");
  EXPECT_PRED2(StartsWith, sample.Run(code), "error " + std::string(kBadCall));
}

// Values and variables may change between runs without the table
// changing: the form reads them as they are when it runs.
TEST(ExpressionCodeTest, ValuesAreThoseOfTheMomentOfTheRun) {
  Sample sample;
  ExpressionCode code("s := s + Pad(s, 1)");
  for (const char* expected : {"abca", "abcaa", "abcaaa"}) {
    sample.translator.Translate(code);
    EXPECT_EQ(sample.translator.Symbols().Find("s")->Stored.String(), expected);
  }
  sample.translator.SetVar("s", "z");
  sample.translator.Translate(code);
  EXPECT_EQ(sample.translator.Symbols().Find("s")->Stored.String(), "zz");
}

}  // namespace
}  // namespace arbolet
