/*
 * Drives the translator with expression texts and checks the typed result, the variables
 * afterwards, the error text, the position and the logged caret. The texts go in as plain strings,
 * so it is the path that computes while reading that runs here. A sample translator with known
 * variables and functions feeds the tests, and its helpers turn an outcome, value or error, into
 * one string that tables of cases can compare. Since expressions change variables and those
 * changes outlive an error, table rows each start from a new sample, while tests about state left
 * behind reuse one translator on purpose. The last group installs a temporary log and reads its
 * file back.
 */
#include "script/translator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shell/log.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

// The expected texts are compared byte for byte in the CP866 encoding. Many of these words contain
// a Latin "p" in place of the Cyrillic letter that looks the same, so retyping one on a Russian
// keyboard would make the comparisons fail.
constexpr std::string_view kUnknownOperator = "Неpаспознаваемый опеpатоp"_oem;
constexpr std::string_view kUnclosed = "Незакpытый литеpал"_oem;
// Ends in a space because the translator puts the offending word after it in double quotes; the
// tests append that part themselves.
constexpr std::string_view kUnknownIdentifier = "Неизвестный идентификатоp: "_oem;
constexpr std::string_view kBadCall = "Непpавильный вызов функции"_oem;
// Expected where a value cannot be turned into the type it must have, as in "a := 'x'" or a
// function returning the wrong type, and also for a Bool on the left of a String, as in "TRUE +
// 'x'".
constexpr std::string_view kErrorB = "Непpиводимые типы в выpажении"_oem;
constexpr std::string_view kUnknownToken = "Непонятный токен"_oem;
// Expected for the other mixed pairs of a binary operator, such as "5 + TRUE". The order of the
// operands matters: "'x' + TRUE" gives this text, "TRUE + 'x'" the one for kErrorB.
constexpr std::string_view kErrorA = "Несовместимые типы в выpажении"_oem;
constexpr std::string_view kArgumentType = "Несоответствие типов фактического и фоpмального паpаметpа"_oem;
constexpr std::string_view kArgumentCount = "Несоответствие числа фактических и фоpмальных паpаметpов"_oem;
constexpr std::string_view kRightParenthesis = "Ожидалась пpавая скобка"_oem;
constexpr std::string_view kVariableExpected = "Ожидалось имя пеpеменной"_oem;
constexpr std::string_view kEndExpected = "Ожидался конец выpажения"_oem;
constexpr std::string_view kIncrementType = "Опеpатоp пpименим только пеpеменной пеpечислимого типа"_oem;
constexpr std::string_view kOperandOverflow = "Пеpеполнение стека опеpандов тpанслятоpа"_oem;
constexpr std::string_view kOperatorOverflow = "Пеpеполнение стека опеpаций тpанслятоpа"_oem;
constexpr std::string_view kMisplaced = "Такого опеpатоpа тут быть не должно"_oem;
constexpr std::string_view kOperandType = "Тип опеpанда не подходит опеpатоpу"_oem;
// Raised when the left operand carries no variable. A literal never had one, and "++a" or "a++"
// leaves a plain value, whereas "(a)" keeps its variable and can be assigned.
constexpr std::string_view kNotLvalue = "В левой части опеpатоpа пpисваивания не LVALUE"_oem;

// "Integer 14", "Float 3.5", "Bool True", "String abc".
std::string Describe(const Value& value) {
  // The type name is part of the string so that a right number of the wrong type still fails:
  // "Integer 3" and "Float 3" differ although both values print as 3.
  return std::string(TypeName(value.Type())) + " " + std::string(ValueText(value).View());
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// A translator with a few variables of every type and functions with
// signatures of every kind:
//   a = 3, b = 4 (Integer), x = 2.5 (Float), t = true (Bool), s = 'abc'
//   Pad(S, I) -> S, Half(F) -> F, Name() -> S, Both(B, B) -> B, Broken() -> I
//   (Broken returns a text, which its result type cannot take).
struct Sample {
  // CreateVar has to come before SetVar for each name. The values are chosen to tell the cases
  // apart: 3 and 4 give different results under each arithmetic operator, and 2.5 shows whether a
  // fraction was kept or rounded.
  Sample() {
    translator.CreateVar(ValueType::Integer, "a");
    translator.CreateVar(ValueType::Integer, "b");
    translator.CreateVar(ValueType::Float, "x");
    translator.CreateVar(ValueType::Bool, "t");
    translator.CreateVar(ValueType::String, "s");
    translator.SetVar("a", 3);
    translator.SetVar("b", 4);
    translator.SetVar("x", 2.5);
    translator.SetVar("t", true);
    translator.SetVar("s", "abc");
    // Resizing both pads and cuts: Pad('x', 5) gives "x" and four spaces, Pad('abcdef', 3) gives
    // "abc". The count can be read as an Integer without a check because the translator converts
    // arguments to the signature's types before the call, so 5.4 arrives as 5.
    translator.CreateFunction("Pad", ValueType::String, "SI", [](std::span<const Value> args) {
      std::string text(args[0].String());
      text.resize(static_cast<std::size_t>(args[1].Integer()), ' ');
      return Value::OfString(text);
    });
    // The signature letter is in lower case here and in upper case elsewhere, which covers both
    // spellings. An Integer argument is converted first: Half(3) receives 3.0 and returns 1.5.
    translator.CreateFunction("Half", ValueType::Float, "f", [](std::span<const Value> args) {
      return Value::OfFloat(args[0].Float() / 2);
    });
    translator.CreateFunction("Name", ValueType::String, "",
                              [](std::span<const Value>) { return Value::OfString("nm"); });
    translator.CreateFunction("Both", ValueType::Bool, "BB", [](std::span<const Value> args) {
      return Value::OfBool(args[0].Bool() && args[1].Bool());
    });
    // The routine itself succeeds; the failure comes afterwards, when the translator converts the
    // returned String to the declared Integer.
    translator.CreateFunction("Broken", ValueType::Integer, "",
                              [](std::span<const Value>) { return Value::OfString("x"); });
  }

  // Returns the error's text, or a "no error" string with the value. A case that wrongly succeeds
  // therefore shows its value in the failure message, and tests can use the same call to expect
  // success.
  std::string ErrorOf(std::string_view text) {
    try {
      translator.Translate(text);
    } catch (const Error& error) {
      return error.Text();
    }
    return "no error, value " + Describe(translator.Result());
  }

  // The name must be that of an existing variable, since the found symbol is used without a check.
  std::string Var(std::string_view name) { return Describe(translator.Symbols().Find(name)->Stored); }

  Translator translator;
};

// Inheriting Sample gives each test its own translator and lets the test bodies call ErrorOf and
// Var directly.
class TranslatorTest : public ::testing::Test, public Sample {};

struct ValueCase {
  std::string_view Text;
  std::string_view Expected;
};

TEST_F(TranslatorTest, ExpressionsYieldTheirValues) {
  // Some rows need tracing. In "a := a++" the increment pushes 3 and makes a 4; the assignment
  // then rereads a, so the result is 4 while 3 is stored. In "a := (a := 5) + 1" the inner
  // assignment yields the old 3, the right side is 4, and the outer one finds 5. "'[' > 'a'" is
  // true because letters compare as capitals, and "A" comes before "[" in the character table.
  // Floats print with six significant digits, hence 1.23457e+06.
  const ValueCase cases[] = {
      // Priorities and grouping.
      {"2 + 3 * 4", "Integer 14"},
      {"2 * 3 + 4", "Integer 10"},
      {"10 - 4 - 3", "Integer 3"},
      {"100 / 10 / 5", "Integer 2"},
      {"(2 + 3) * 4", "Integer 20"},
      {"2+3*4", "Integer 14"},
      {"   7   ", "Integer 7"},
      // Numbers.
      {"007", "Integer 7"},
      {"2147483647", "Integer 2147483647"},
      {"3.", "Float 3"},
      {"3.25", "Float 3.25"},
      {"0.1 + 0.2", "Float 0.3"},
      {"1234567.0", "Float 1.23457e+06"},
      {"1.5 + 1", "Float 2.5"},
      {"7 / 2", "Integer 3"},
      {"7 / 2.0", "Float 3.5"},
      {"0 - 7 / 2", "Integer -3"},
      {"-7 / 2", "Integer -3"},
      {"7 / -2", "Integer -3"},
      {"1.0 / 0", "Float inf"},
      // Integer arithmetic wraps in 32 bits.
      {"2147483647 + 1", "Integer -2147483648"},
      {"0 - 2147483647 - 2", "Integer 2147483647"},
      {"65536 * 65536", "Integer 0"},
      {"-(0 - 2147483647 - 1)", "Integer -2147483648"},
      // Prefix operators.
      {"a * -b", "Integer -12"},
      {"-a * b", "Integer -12"},
      {"2 * -3 + 4", "Integer -2"},
      {"-(-a)", "Integer 3"},
      {"+a", "Integer 3"},
      {"- 2.5", "Float -2.5"},
      {"+x", "Float 2.5"},
      // NOT waits below comparisons: NOT (1 = 2).
      {"NOT 1 = 2", "Bool True"},
      {"t = NOT FALSE", "Bool True"},
      {"NOT t AND FALSE", "Bool False"},
      // Logic: AND binds tighter than OR and XOR.
      {"TRUE AND FALSE OR TRUE", "Bool True"},
      {"TRUE OR FALSE AND FALSE", "Bool True"},
      {"TRUE XOR TRUE", "Bool False"},
      {"true xor false", "Bool True"},
      {"12 AND 10", "Integer 8"},
      {"12 or 3", "Integer 15"},
      {"12 XOR 10", "Integer 6"},
      {"1 + 2 = 3 AND 2 < 3", "Bool True"},
      // Comparisons.
      {"1 = 1.0", "Bool True"},
      {"2 < 2.5", "Bool True"},
      {"0 - 1 < 1", "Bool True"},
      {"3 >= 3", "Bool True"},
      {"3 <> 3", "Bool False"},
      {"FALSE < TRUE", "Bool True"},
      {"TRUE <= FALSE", "Bool False"},
      {"'abc' = 'ABC'", "Bool True"},
      {"'abc' <> 'ABC'", "Bool False"},
      {"'abc' < 'abd'", "Bool True"},
      {"'ab' < 'abc'", "Bool True"},
      {"'b' > 'A'", "Bool True"},
      {"'[' > 'a'", "Bool True"},
      {"'абв' = 'АБВ'"_oem, "Bool True"},
      {"'ёж' = 'ЁЖ'"_oem, "Bool True"},
      // Strings.
      {"'Files: ' + 'x'", "String Files: x"},
      {"'it''s'", "String it's"},
      {"\"say \"\"hi\"\"\"", "String say \"hi\""},
      {"'a\"b'", "String a\"b"},
      {"''", "String "},
      {"'Привет'"_oem, "String Привет"_oem},
      {"s + s", "String abcabc"},
      // Variables in any letter case.
      {"A + B", "Integer 7"},
      {"S", "String abc"},
      // Function calls, with or without commas.
      {"Pad('x', 5)", "String x    "},
      {"Pad('x' 5)", "String x    "},
      {"Pad('x',5.4)", "String x    "},
      {"Pad('abcdef', 2 + 1)", "String abc"},
      {"Pad(Pad('ab', 3) + 'c' 5) + '|'", "String ab c |"},
      {"Pad('x', 1,)", "String x"},
      {"Half(3)", "Float 1.5"},
      {"Name()", "String nm"},
      {"Name( )", "String nm"},
      {"name ()", "String nm"},
      {"Both(TRUE, t)", "Bool True"},
      {"Both(TRUE FALSE) OR t", "Bool True"},
      // Increments leave a plain value.
      {"a++", "Integer 3"},
      {"++a", "Integer 4"},
      {"a--", "Integer 3"},
      {"--a", "Integer 2"},
      {"a++ + a", "Integer 7"},
      {"++a + a++", "Integer 8"},
      {"- ++a", "Integer -4"},
      // An assignment leaves the variable's old value.
      {"a := 9", "Integer 3"},
      {"(a) := 9", "Integer 3"},
      {"a + (b := 1)", "Integer 7"},
      {"-a := 1", "Integer -3"},
      {"s := 'new'", "String abc"},
      {"t := FALSE", "Bool True"},
      {"x := 1", "Float 2.5"},
      // ... as the assignment finds it, after what the right side changed.
      {"a := a++", "Integer 4"},
      {"a := (a := 5) + 1", "Integer 5"},
  };
  for (const ValueCase& c : cases) {
    // A new sample for each row, because rows such as "a++" would otherwise change the values that
    // later rows count on.
    Sample fresh;
    fresh.translator.Translate(c.Text);
    EXPECT_EQ(Describe(fresh.translator.Result()), c.Expected) << c.Text;
  }
}

struct EffectCase {
  std::string_view Text;
  std::string_view Variable;
  std::string_view Expected;
};

TEST_F(TranslatorTest, AssignmentsAndIncrementsChangeVariables) {
  // Storing a Float in an Integer rounds to the nearest, halves away from zero: 3.5 becomes 4 and
  // -2.5 becomes -3. "x := 7 / 2" stores 3 because the division is done on Integers before the
  // conversion. In "a := b := 5" the inner assignment yields b's old 4, so a gets 4 and b gets 5.
  const EffectCase cases[] = {
      {"a := 7 / 2", "a", "Integer 3"},
      {"x := 7 / 2", "x", "Float 3"},
      {"x := 7 / 2.0", "x", "Float 3.5"},
      {"a := 7 / 2.0", "a", "Integer 4"},
      {"a := 0 - 2.5", "a", "Integer -3"},
      {"a := 2.4", "a", "Integer 2"},
      {"a += 2", "a", "Integer 5"},
      {"a += 2.6", "a", "Integer 6"},
      {"a -= 1", "a", "Integer 2"},
      {"a *= 3", "a", "Integer 9"},
      {"a /= 2", "a", "Integer 1"},
      {"x += 1", "x", "Float 3.5"},
      {"x -= 0.5", "x", "Float 2"},
      {"x *= 2", "x", "Float 5"},
      {"x /= 2", "x", "Float 1.25"},
      {"s += 'def'", "s", "String abcdef"},
      {"s := 'x' + s", "s", "String xabc"},
      {"t := 1 > 2", "t", "Bool False"},
      {"a := b := 5", "a", "Integer 4"},
      {"a := b := 5", "b", "Integer 5"},
      {"a := b += 2", "a", "Integer 4"},
      {"a := b += 2", "b", "Integer 6"},
      {"a++", "a", "Integer 4"},
      {"++a", "a", "Integer 4"},
      {"a--", "a", "Integer 2"},
      {"--a", "a", "Integer 2"},
      {"++a + a++", "a", "Integer 5"},
      {"a := a++", "a", "Integer 3"},
      {"-a := 1", "a", "Integer 1"},
      {"a + (b := 1)", "b", "Integer 1"},
      {"A := 8", "a", "Integer 8"},
  };
  for (const EffectCase& c : cases) {
    Sample fresh;
    fresh.translator.Translate(c.Text);
    EXPECT_EQ(fresh.Var(c.Variable), c.Expected) << c.Text;
  }
}

// Holds strings rather than views because some rows are built at run time; a view of such a
// temporary would dangle once the table is initialised.
struct ErrorCase {
  std::string Text;
  std::string Expected;
};

TEST_F(TranslatorTest, FaultyExpressionsRaiseTheirTexts) {
  // Twenty-one values just fill the operand stack, so reading reaches the closing parenthesis and
  // the argument count is what fails. One value more overflows the stack before the call is
  // attempted.
  const std::string empty_call_arguments = "Pad(" + Repeat("1 ", 21) + ")";
  const std::string too_many_operands = "Pad(" + Repeat("1 ", 22) + ")";
  // Neighbouring rows show which check comes first. "s -= 1" fails on converting the right side,
  // while "s -= 'a'" passes that and fails on the operator. "a /= 0.4" divides by zero because 0.4
  // is rounded to the Integer 0 first. Dividing the smallest Integer by -1 is an error, although
  // negating it wraps. An unfinished "Name(" takes an operator stack entry just as "(" does, so
  // the 22nd of either overflows.
  const ErrorCase cases[] = {
      // Types that do not meet.
      {"'Files: ' + 5", std::string(kErrorA)},
      {"5 + 'x'", std::string(kErrorA)},
      {"5 + TRUE", std::string(kErrorA)},
      {"x = t", std::string(kErrorA)},
      {"'x' + TRUE", std::string(kErrorA)},
      {"TRUE + 'x'", std::string(kErrorB)},
      {"TRUE = s", std::string(kErrorB)},
      // Operators on types they do not take.
      {"t + t", std::string(kOperandType)},
      {"s - s", std::string(kOperandType)},
      {"s * s", std::string(kOperandType)},
      {"s / 'x'", std::string(kOperandType)},
      {"TRUE / FALSE", std::string(kOperandType)},
      {"1.5 AND 2", std::string(kOperandType)},
      {"s OR s", std::string(kOperandType)},
      {"-t", std::string(kOperandType)},
      {"-s", std::string(kOperandType)},
      {"+s", std::string(kOperandType)},
      {"NOT 1", std::string(kOperandType)},
      {"NOT s", std::string(kOperandType)},
      // Tokens.
      {"'abc", std::string(kUnclosed)},
      {"'it''s", std::string(kUnclosed)},
      {"\"abc'", std::string(kUnclosed)},
      {"1\t+ 2", std::string(kUnknownOperator)},
      {"1 ; 2", std::string(kUnknownOperator)},
      {"a : 1", std::string(kUnknownOperator)},
      {"a =:= 1", std::string(kMisplaced)},
      {"1.2.3", std::string(kUnknownOperator)},
      {"a.b", std::string(kUnknownOperator)},
      {std::string("привет"_oem), std::string(kUnknownOperator)},
      {"zzz", std::string(kUnknownIdentifier) + "\"zzz\""},
      {"a + Zz_9", std::string(kUnknownIdentifier) + "\"Zz_9\""},
      {"Pad", std::string(kBadCall)},
      {"Pad 'x'", std::string(kBadCall)},
      {"99999999999", "'99999999999' is not a valid integer value"},
      {"2147483648", "'2147483648' is not a valid integer value"},
      // Grammar.
      {"", std::string(kUnknownToken)},
      {"   ", std::string(kUnknownToken)},
      {"1 +", std::string(kUnknownToken)},
      {"(", std::string(kUnknownToken)},
      {"-", std::string(kUnknownToken)},
      {"Pad('x'", std::string(kUnknownToken)},
      {"- -a", std::string(kMisplaced)},
      {"NOT NOT t", std::string(kMisplaced)},
      {"a * / b", std::string(kMisplaced)},
      {"AND t", std::string(kMisplaced)},
      {")", std::string(kMisplaced)},
      {"Pad(,'x', 1)", std::string(kMisplaced)},
      {"(1", std::string(kRightParenthesis)},
      {"(1 2)", std::string(kRightParenthesis)},
      {"1 2", std::string(kEndExpected)},
      {"1 )", std::string(kEndExpected)},
      {"a++ b", std::string(kEndExpected)},
      {"1, 2", std::string(kEndExpected)},
      // Assignments and increments.
      {"++a := 1", std::string(kNotLvalue)},
      {"a++ := 1", std::string(kNotLvalue)},
      {"5 := 1", std::string(kNotLvalue)},
      {"a + 1 := 2", std::string(kNotLvalue)},
      {"Name() := 'x'", std::string(kNotLvalue)},
      {"(a + 0) := 1", std::string(kNotLvalue)},
      {"++5", std::string(kVariableExpected)},
      {"++", std::string(kVariableExpected)},
      {"++Name()", std::string(kVariableExpected)},
      {"x++", std::string(kIncrementType)},
      {"++s", std::string(kIncrementType)},
      {"--t", std::string(kIncrementType)},
      {"t := 1", std::string(kErrorB)},
      {"a := 'x'", std::string(kErrorB)},
      {"s := 1", std::string(kErrorB)},
      {"t += 1", std::string(kErrorB)},
      {"s -= 1", std::string(kErrorB)},
      {"t += TRUE", std::string(kOperandType)},
      {"t := t OR (t -= FALSE)", std::string(kOperandType)},
      {"s -= 'a'", std::string(kOperandType)},
      {"s *= 'a'", std::string(kOperandType)},
      {"s /= 'a'", std::string(kOperandType)},
      // Calls.
      {"Pad('x')", std::string(kArgumentCount)},
      {"Pad('x', 1, 2)", std::string(kArgumentCount)},
      {"Name(1)", std::string(kArgumentCount)},
      {empty_call_arguments, std::string(kArgumentCount)},
      {"Pad(1, 2)", std::string(kArgumentType)},
      {"Pad('x', 'y')", std::string(kArgumentType)},
      {"Half(TRUE)", std::string(kArgumentType)},
      {"Both(1, TRUE)", std::string(kArgumentType)},
      {"Broken()", std::string(kErrorB)},
      // Stacks.
      {too_many_operands, std::string(kOperandOverflow)},
      {Repeat("(", 22) + "1" + Repeat(")", 22), std::string(kOperatorOverflow)},
      {Repeat("Name(", 22), std::string(kOperatorOverflow)},
      // Arithmetic.
      {"1 / 0", "Division by zero"},
      {"a /= 0", "Division by zero"},
      {"a /= 0.4", "Division by zero"},
      {"a / (b - 4)", "Division by zero"},
      {"(0 - 2147483647 - 1) / -1", "Integer overflow"},
      {"a := 1.0 / 0", "Invalid floating point operation"},
      {"a := 0.0 / 0", "Invalid floating point operation"},
      {"a := 2147483647.5", "Invalid floating point operation"},
      {"Pad('x', 3000000000.0)", "Invalid floating point operation"},
  };
  for (const ErrorCase& c : cases) {
    Sample fresh;
    EXPECT_EQ(fresh.ErrorOf(c.Text), c.Expected) << c.Text;
  }
}

// Every binary operator on operands of each type: 7 and 2, 7.5 and 2.0,
// TRUE and FALSE, 'b' and 'A'. "-" marks the operator refusing the type.
TEST(TranslatorOperators, EveryBinaryOperatorOnEveryType) {
  // On Integers the logical words work bit by bit: 7 is 111 and 2 is 010 in binary, so AND gives
  // 2, OR gives 7 and XOR gives 5. The left operand is the greater in each column, which is why
  // the comparison rows read the same across the types.
  const struct {
    std::string_view Sign;
    std::string_view Integer, Float, Bool, String;
  } rows[] = {
      {"+", "Integer 9", "Float 9.5", "-", "String bA"},
      {"-", "Integer 5", "Float 5.5", "-", "-"},
      {"*", "Integer 14", "Float 15", "-", "-"},
      {"/", "Integer 3", "Float 3.75", "-", "-"},
      {"AND", "Integer 2", "-", "Bool False", "-"},
      {"OR", "Integer 7", "-", "Bool True", "-"},
      {"XOR", "Integer 5", "-", "Bool True", "-"},
      {"=", "Bool False", "Bool False", "Bool False", "Bool False"},
      {"<>", "Bool True", "Bool True", "Bool True", "Bool True"},
      {"<", "Bool False", "Bool False", "Bool False", "Bool False"},
      {">", "Bool True", "Bool True", "Bool True", "Bool True"},
      {"<=", "Bool False", "Bool False", "Bool False", "Bool False"},
      {">=", "Bool True", "Bool True", "Bool True", "Bool True"},
  };
  // The pairs stand in the order of the columns Integer, Float, Bool, String; the loop uses one
  // index for both, so the two orders must change together.
  const std::string_view operands[][2] = {{"7", "2"}, {"7.5", "2.0"}, {"TRUE", "FALSE"}, {"'b'", "'A'"}};
  for (const auto& row : rows) {
    const std::string_view expected[] = {row.Integer, row.Float, row.Bool, row.String};
    for (int type = 0; type < 4; ++type) {
      Sample sample;
      // The spaces are needed for the word operators: without them "TRUE", "AND" and "FALSE" would
      // run together into a single word.
      const std::string text = std::string(operands[type][0]) + " " + std::string(row.Sign) + " " +
                               std::string(operands[type][1]);
      const std::string outcome = sample.ErrorOf(text);
      const std::string want = expected[type] == "-" ? std::string(kOperandType)
                                                     : "no error, value " + std::string(expected[type]);
      EXPECT_EQ(outcome, want) << text;
    }
  }
}

// Every assignment on a variable of each type (a = 3, x = 2.5, t = TRUE,
// s = 'abc') with a right side of the same type; "-" marks a refusal.
TEST(TranslatorOperators, EveryAssignmentOnEveryType) {
  const struct {
    std::string_view Sign;
    std::string_view Integer, Float, Bool, String;
  } rows[] = {
      {":=", "Integer 2", "Float 2", "Bool False", "String d"},
      {"+=", "Integer 5", "Float 4.5", "-", "String abcd"},
      {"-=", "Integer 1", "Float 0.5", "-", "-"},
      {"*=", "Integer 6", "Float 5", "-", "-"},
      {"/=", "Integer 1", "Float 1.25", "-", "-"},
  };
  const std::string_view sides[][2] = {{"a", "2"}, {"x", "2.0"}, {"t", "FALSE"}, {"s", "'d'"}};
  const std::string_view old_values[] = {"Integer 3", "Float 2.5", "Bool True", "String abc"};
  for (const auto& row : rows) {
    const std::string_view expected[] = {row.Integer, row.Float, row.Bool, row.String};
    for (int type = 0; type < 4; ++type) {
      Sample sample;
      const std::string text =
          std::string(sides[type][0]) + " " + std::string(row.Sign) + " " + std::string(sides[type][1]);
      const std::string outcome = sample.ErrorOf(text);
      // A refused assignment must leave the variable as it was, so both the error and the stored
      // value are checked.
      if (expected[type] == "-") {
        EXPECT_EQ(outcome, std::string(kOperandType)) << text;
        EXPECT_EQ(sample.Var(sides[type][0]), old_values[type]) << text;
      } else {
        // The value of a successful assignment is the one the variable had before: "a += 2" yields
        // 3 and leaves 5 in a.
        EXPECT_EQ(outcome, "no error, value " + std::string(old_values[type])) << text;
        EXPECT_EQ(sample.Var(sides[type][0]), expected[type]) << text;
      }
    }
  }
}

// Unary operators on each type: "+", "-" take numbers, NOT takes Bool.
TEST(TranslatorOperators, EveryUnaryOperatorOnEveryType) {
  // "NOT " carries its own space because the sign is joined directly to the variable's name;
  // "NOTt" would be read as one identifier.
  const struct {
    std::string_view Sign;
    std::string_view Integer, Float, Bool, String;
  } rows[] = {
      {"+", "Integer 3", "Float 2.5", "-", "-"},
      {"-", "Integer -3", "Float -2.5", "-", "-"},
      {"NOT ", "-", "-", "Bool False", "-"},
  };
  const std::string_view names[] = {"a", "x", "t", "s"};
  for (const auto& row : rows) {
    const std::string_view expected[] = {row.Integer, row.Float, row.Bool, row.String};
    for (int type = 0; type < 4; ++type) {
      Sample sample;
      const std::string text = std::string(row.Sign) + std::string(names[type]);
      const std::string want = expected[type] == "-" ? std::string(kOperandType)
                                                     : "no error, value " + std::string(expected[type]);
      EXPECT_EQ(sample.ErrorOf(text), want) << text;
    }
  }
}

TEST_F(TranslatorTest, ABigIntegerLiteralRaisesAConversionError) {
  // Checks the exception's type, which comparing texts through ErrorOf cannot show.
  EXPECT_THROW(translator.Translate("4294967296"), ConvertError);
}

TEST_F(TranslatorTest, IncrementsWrapAroundIn32Bits) {
  translator.SetVar("a", INT32_MAX);
  // The step up from 2147483647 wraps to the smallest Integer, and the step down from there wraps
  // back. The second check looks at the variable, because the result of "a--" is the value before
  // the step.
  translator.Translate("++a");
  EXPECT_EQ(Describe(translator.Result()), "Integer -2147483648");
  translator.Translate("a--");
  EXPECT_EQ(Var("a"), "Integer 2147483647");
}

TEST_F(TranslatorTest, TwentyOneNestedParenthesesEvaluate) {
  // Twenty-one is the capacity of the operator stack, so this is the deepest nesting that works.
  // Halving 64 that many times gives 2^6 / 2^21 = 2^-15, printed as 3.05176e-05.
  translator.Translate(Repeat("(", 21) + "1" + Repeat(")", 21));
  EXPECT_EQ(Describe(translator.Result()), "Integer 1");
  translator.Translate(Repeat("Half(", 21) + "64" + Repeat(")", 21));
  EXPECT_EQ(Describe(translator.Result()), "Float 3.05176e-05");
}

TEST_F(TranslatorTest, StacksAreEmptyAgainAfterAnError) {
  // This text needs the whole operator stack, so a single entry left over from the failed
  // evaluation before it would make it overflow. The same translator has to serve all four steps
  // for the test to mean anything.
  const std::string deep = Repeat("(", 21) + "1" + Repeat(")", 21);
  EXPECT_EQ(ErrorOf(Repeat("(", 20) + "1 +"), std::string(kUnknownToken));
  EXPECT_EQ(ErrorOf(deep), "no error, value Integer 1");
  EXPECT_EQ(ErrorOf("Pad(" + Repeat("1 ", 22)), std::string(kOperandOverflow));
  EXPECT_EQ(ErrorOf(Repeat("1 + ", 10) + "1"), "no error, value Integer 11");
}

TEST_F(TranslatorTest, ChangesMadeBeforeAnErrorStay) {
  // Steps are carried out as they are read, so a is already 4 when the unknown word is met. In the
  // second text the parenthesised assignment has stored 7 before its old value, 4, fails to add to
  // a String.
  EXPECT_EQ(ErrorOf("a++ + zzz"), std::string(kUnknownIdentifier) + "\"zzz\"");
  EXPECT_EQ(Var("a"), "Integer 4");
  EXPECT_EQ(ErrorOf("(b := 7) + 'x'"), std::string(kErrorA));
  EXPECT_EQ(Var("b"), "Integer 7");
}

TEST_F(TranslatorTest, ConcatenationIsCutAt255Characters) {
  translator.SetVar("s", std::string(200, 'q'));
  // The sum would be 400 characters long. It leaves s at 200, so the "+=" below starts from the
  // same length and tests the cut on the stored variable as well.
  translator.Translate("s + s");
  EXPECT_EQ(translator.Result().String(), std::string(255, 'q'));
  translator.Translate("s += s");
  EXPECT_EQ(translator.Symbols().Find("s")->Stored.String(), std::string(255, 'q'));
}

TEST_F(TranslatorTest, OnlyTheFirst255CharactersOfATextAreRead) {
  // 127 times "1+" is 254 characters and the next "1" is the 255th, so "zzz" falls just outside.
  // If it were read, the text would fail instead of adding up to 128.
  const std::string text = Repeat("1+", 127) + "1" + "zzz";
  translator.Translate(text);
  EXPECT_EQ(Describe(translator.Result()), "Integer 128");
}

TEST_F(TranslatorTest, WordsTakeTheSignsBetweenTheLetters) {
  translator.CreateVar(ValueType::Integer, "a_[1]^`\\");
  translator.SetVar("A_[1]^`\\", 12);
  translator.Translate("a_[1]^`\\ + 1");
  EXPECT_EQ(Describe(translator.Result()), "Integer 13");
}

struct PositionCase {
  std::string_view Text;
  std::size_t Position;
};

TEST_F(TranslatorTest, ThePositionStandsAfterThePointOfTheError) {
  // Positions count from 1. "1 + zzz" has seven characters and fails after the last, hence 8. "-
  // -a" stops at 4, just past the second minus. "++a := 1" gives 9 because the missing variable is
  // noticed only when the assignment is applied, after its right side has been read.
  const PositionCase cases[] = {
      {"", 1},        {"1 + zzz", 8}, {"1\t+ 2", 2},  {"'abc", 5},     {"1 2", 4},
      {"Pad 'x'", 5}, {"(1", 3},      {"- -a", 4},   {"1 / 0", 6},     {"++a := 1", 9},
  };
  for (const PositionCase& c : cases) {
    Sample fresh;
    EXPECT_THROW(fresh.translator.Translate(c.Text), Error) << c.Text;
    EXPECT_EQ(fresh.translator.Position(), c.Position) << c.Text;
  }
}

// Reads the lines of a CP866 log file, without their line ends.
std::vector<std::string> FileLines(const std::string& path) {
  // Binary mode keeps the bytes as they are in the file; the carriage returns are removed by hand
  // below. A file that cannot be opened gives an empty list, not an error.
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  std::vector<std::string> lines;
  std::string line;
  for (std::istringstream in(content.str()); std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Adds a log of its own to the sample translator, so that what Evaluate writes on an error can be
// read back from disk.
class EvaluateTest : public TranslatorTest {
 protected:
  // The random number and the test's name keep test processes running at the same time from
  // sharing a file. The log is installed as the current one by plain pointer, so the fixture stays
  // its owner and must outlive that use.
  EvaluateTest()
      : path_((std::filesystem::temp_directory_path() /
               ("script_evaluate_" + std::to_string(std::random_device{}()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                  .generic_string()) {
    std::filesystem::remove(path_);
    log_ = std::make_unique<Log>(path_, true);
    SetCurrentLog(log_.get());
  }
  ~EvaluateTest() override {
    // The order matters: first the current log is unset so that nothing points to a destroyed
    // object, then the log is destroyed, and then its file is removed, since Windows may refuse to
    // delete a file that is still open.
    SetCurrentLog(nullptr);
    log_.reset();
    std::filesystem::remove(path_);
  }

  // Called while the log is still alive, so the tests depend on logged lines reaching the file
  // without waiting for the log to be destroyed.
  std::vector<std::string> Lines() { return FileLines(path_); }

  std::string path_;
  std::unique_ptr<Log> log_;
};

TEST_F(EvaluateTest, ReturnsTheValueAndLogsNothing) {
  // Compares counts instead of expecting an empty file, so lines written when the log was opened
  // would not disturb the test.
  const std::size_t before = Lines().size();
  EXPECT_EQ(Describe(translator.Evaluate("a * 2")), "Integer 6");
  EXPECT_EQ(Lines().size(), before);
}

TEST_F(EvaluateTest, AnErrorLogsTheTextAndACaretUnderItsPlace) {
  try {
    translator.Evaluate("1 + zzz - 2");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), std::string(kUnknownIdentifier) + "\"zzz\"");
  }
  const std::vector<std::string> lines = Lines();
  // Stops the test when there are fewer than two lines; otherwise the subtraction below would wrap
  // around and index far outside the vector.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "> 1 + zzz - 2");
  // The error is found after "zzz", at position 8, so seven full stops come before the caret. Both
  // lines carry the same "> " prefix, which keeps the caret aligned with the text above.
  EXPECT_EQ(lines[lines.size() - 1], "> .......^");
  EXPECT_EQ(log_->KeptLines().back(), "> .......^");
}

TEST_F(EvaluateTest, AnErrorAtTheStartPutsTheCaretFirst) {
  EXPECT_THROW(translator.Evaluate(""), Error);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "> ");
  // Position 1 gives a run of zero full stops, leaving the caret alone.
  EXPECT_EQ(lines[lines.size() - 1], "> ^");
}

TEST_F(EvaluateTest, TheErrorTravelsOnUnchanged) {
  // Logging must not replace the exception: the caller still receives the more specific
  // ConvertError. The number has eleven digits, so the position is 12 and eleven full stops
  // precede the caret.
  EXPECT_THROW(translator.Evaluate("99999999999"), ConvertError);
  const std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 1], "> ...........^");
}

}  // namespace
}  // namespace arbolet
