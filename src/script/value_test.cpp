/*
 * Checks the conversion, common type and printing rules of script values against tables of cases.
 * Failures are compared by their exact text: ErrorOf runs a call and gives back the error's text,
 * or "no error" when nothing was raised. Two of the tests go through every ordered pair of the
 * four types, so a fifth type would need new cases in both.
 */
#include "script/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/cp866_literal.h"
#include "text/error.h"
#include "text/test_error_text.h"

namespace arbolet {
namespace {

// kErrorA is what CommonType raises and kErrorB what Convert raises. They are written out again
// here, so a changed wording in translator_texts.h fails these tests.
constexpr std::string_view kErrorA = "Несовместимые типы в выpажении"_oem;
constexpr std::string_view kErrorB = "Непpиводимые типы в выpажении"_oem;

using testing_support::ErrorOf;

// The halves tell this rounding from others: 2.5 must give 3, where rounding to even gives 2, and
// -0.5 must give -1, where truncation gives 0. The last two cases round back onto the ends of the
// 32-bit range.
TEST(Value, FloatsBecomeIntegersRoundingHalvesAwayFromZero) {
  const struct {
    double From;
    std::int32_t To;
  } cases[] = {{2.5, 3},    {-2.5, -3},  {0.5, 1},          {-0.5, -1},
               {2.4999, 2}, {3.5, 4},    {-1.2, -1},        {0.0, 0},
               {2147483647.4, 2147483647}, {-2147483648.4, INT32_MIN}};
  for (const auto& c : cases) {
    const Value value = Convert(Value::OfFloat(c.From), ValueType::Integer);
    EXPECT_EQ(value.Type(), ValueType::Integer) << c.From;
    EXPECT_EQ(value.Integer(), c.To) << c.From;
  }
}

TEST(Value, FloatsWithoutANearbyIntegerDoNotConvert) {
  // The first two lie just past the limits: each is a half that rounds away from zero and so
  // leaves the range by one.
  const double cases[] = {2147483647.5, -2147483648.5, 1e300,
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double c : cases)
    EXPECT_EQ(ErrorOf([&] { Convert(Value::OfFloat(c), ValueType::Integer); }),
              "Invalid floating point operation")
        << c;
}

TEST(Value, OnlyNumbersConvertBetweenTypes) {
  using enum ValueType;
  const ValueType types[] = {Integer, Float, Bool, String};
  for (ValueType from : types) {
    for (ValueType to : types) {
      const bool convertible =
          from == to || (from != Bool && from != String && to != Bool && to != String);
      EXPECT_EQ(CanConvert(from, to), convertible);
      // CanConvert and Convert hold the same rule separately, so both are checked for each pair
      // and cannot drift apart unnoticed.
      const std::string outcome = ErrorOf([&] { Convert(Value::Zero(from), to); });
      EXPECT_EQ(outcome, convertible ? "no error" : std::string(kErrorB))
          << TypeName(from) << " to " << TypeName(to);
    }
  }
  EXPECT_EQ(Convert(Value::OfInteger(7), ValueType::Float).Float(), 7.0);
}

TEST(Value, CommonTypesFollowTheTable) {
  using enum ValueType;
  // Order matters in this table: Bool with String gives String, but String with Bool is an error.
  const struct {
    ValueType Left, Right;
    std::string Expected;
  } cases[] = {
      {Integer, Integer, "Integer"}, {Integer, Float, "Float"},     {Float, Integer, "Float"},
      {Float, Float, "Float"},       {Bool, Bool, "Bool"},          {String, String, "String"},
      {Bool, String, "String"},      {Integer, Bool, std::string(kErrorA)},
      {Integer, String, std::string(kErrorA)}, {Float, Bool, std::string(kErrorA)},
      {Float, String, std::string(kErrorA)},   {Bool, Integer, std::string(kErrorA)},
      {Bool, Float, std::string(kErrorA)},     {String, Integer, std::string(kErrorA)},
      {String, Float, std::string(kErrorA)},   {String, Bool, std::string(kErrorA)},
  };
  for (const auto& c : cases) {
    // Holds either the type's name or the error text, so one column of the table covers both
    // outcomes.
    std::string outcome;
    try {
      outcome = TypeName(CommonType(c.Left, c.Right));
    } catch (const Error& error) {
      outcome = error.Text();
    }
    EXPECT_EQ(outcome, c.Expected) << TypeName(c.Left) << " with " << TypeName(c.Right);
  }
}

TEST(Value, TextsAreThoseOfAnOutputLine) {
  // The Float cases sit around the points where "%g" changes notation: 0.0001 stays decimal,
  // 0.00001 turns into 1e-05. Negative zero keeps its sign.
  const struct {
    Value From;
    std::string_view Expected;
  } cases[] = {
      {Value::OfInteger(-42), "-42"},
      {Value::OfInteger(INT32_MIN), "-2147483648"},
      {Value::OfFloat(3.5), "3.5"},
      {Value::OfFloat(100000.0), "100000"},
      {Value::OfFloat(1e20), "1e+20"},
      {Value::OfFloat(0.0001), "0.0001"},
      {Value::OfFloat(0.00001), "1e-05"},
      {Value::OfFloat(-0.0), "-0"},
      {Value::OfBool(true), "True"},
      {Value::OfBool(false), "False"},
      {Value::OfString("Тест"_oem), "Тест"_oem},
  };
  for (const auto& c : cases) EXPECT_EQ(ValueText(c.From).View(), c.Expected) << c.Expected;
}

// The second case is the longest text that must pass uncut.
TEST(Value, StringsAreCutAt255Bytes) {
  EXPECT_EQ(Value::OfString(std::string(300, 'z')).String(), std::string(255, 'z'));
  EXPECT_EQ(Value::OfString(std::string(255, 'z')).String(), std::string(255, 'z'));
}

}  // namespace
}  // namespace arbolet
