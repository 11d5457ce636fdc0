/*
 * Pins down how FTN addresses are read, printed and compared. Reading and the short form depend on
 * a shared base address, so the tests that need one set it through a scope object that puts the
 * former value back. Accepted and rejected texts go through both the throwing parser and the one
 * that returns false, which must agree. The last test looks at the base without setting it, so it
 * also relies on earlier tests having restored it.
 */
#include "ftn/ftn_address.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {
namespace {

// Sets the base address for one test and puts the old one back.
class BaseAddressScope {
 public:
  // The initializer reads the old base before the body replaces it.
  explicit BaseAddressScope(FtnAddress base) : saved_(BaseAddress()) { SetBaseAddress(base); }
  // Runs as well when a failed ASSERT leaves the test early.
  ~BaseAddressScope() { SetBaseAddress(saved_); }

 private:
  FtnAddress saved_;
};

// The three nonzero fields all differ, so a field taken from the base can be told from a zero or
// from its neighbour.
constexpr FtnAddress kBase{9, 100, 20, 0};

struct ParseCase {
  const char* text;
  // In force while the text is parsed; supplies the fields the text leaves out.
  FtnAddress base;
  FtnAddress expected;
};

// With the base 9:100/20, "101/7" takes only the 9 and ".3" takes everything but the point, giving
// 9:100/20.3. What follows "@" does not change the result.
TEST(FtnAddressParse, AcceptedShapes) {
  const ParseCase cases[] = {
      {"9:101/7", kBase, {9, 101, 7, 0}},
      {"101/7", kBase, {9, 101, 7, 0}},
      {"7", kBase, {9, 100, 7, 0}},
      {"/7", kBase, {9, 100, 7, 0}},
      {"7.3", kBase, {9, 100, 7, 3}},
      {".3", kBase, {9, 100, 20, 3}},
      {"9:101/7.3@anynet", kBase, {9, 101, 7, 3}},
      {"9:101/7@anynet", kBase, {9, 101, 7, 0}},
      {"101/7@anynet", kBase, {9, 101, 7, 0}},
      {"/7@anynet", kBase, {9, 100, 7, 0}},
      {"/7.2", kBase, {9, 100, 7, 2}},
      {"7.3@anynet", kBase, {9, 100, 7, 3}},
      {".3@anynet", kBase, {9, 100, 20, 3}},
      {"9:101/7@", kBase, {9, 101, 7, 0}},
      {"65535:65535/65535.65535", kBase, {65535, 65535, 65535, 65535}},
      {"0:0/0", kBase, {0, 0, 0, 0}},
      {"007", kBase, {9, 100, 7, 0}},
      // The point is inherited like every omitted field.
      {"9:101/7", {9, 100, 20, 9}, {9, 101, 7, 9}},
      {"7", {}, {0, 0, 7, 0}},
      {"2:5020/1.4", {}, {2, 5020, 1, 4}},
  };
  for (const ParseCase& c : cases) {
    // Made anew for each row because the rows bring different bases.
    BaseAddressScope scope(c.base);
    FtnAddress parsed;
    ASSERT_NO_THROW(parsed = FtnAddress::Parse(c.text)) << c.text;
    EXPECT_EQ(parsed, c.expected) << c.text << " gave " << parsed.ToText();
    // Nonzero values to start with, so a field that TryParse failed to write would show, as in the
    // row "0:0/0".
    FtnAddress tried{1, 2, 3, 4};
    EXPECT_TRUE(FtnAddress::TryParse(c.text, tried)) << c.text;
    EXPECT_EQ(tried, c.expected) << c.text;
  }
}

// "7@anynet" is refused although "/7@anynet" and "7.3@anynet" are accepted. The row of twenty
// nines exceeds 64 bits, so a reader that let its sum wrap would be caught.
TEST(FtnAddressParse, RejectedShapesRaiseTheOneConversionText) {
  const char* const cases[] = {
      "",          "9:101",    "9:/7",        "7@anynet", "9:101/7.3.1", "9:101/7 ",
      " 9:101/7",  "70000",    "65536",       "9:101/65536", "9:101/7.65536", ":101/7",
      "9:101/",    "9:101/.3", "/",           ".",        "7.",          "9:101:7",
      "9/101/7",   "abc",      "9:101/7x",    "7,3",      "@anynet",     "/7 ",
      "9:101/7.3x", "-7",      "99999999999999999999",
  };
  BaseAddressScope scope(kBase);
  for (const char* text : cases) {
    try {
      FtnAddress::Parse(text);
      // Reached only when Parse returned without an exception.
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.Text(), "Коpявый адpес"_oem) << text;
    }
    // A failed TryParse must leave its output alone: Message::TakeOriginLine passes its own orig_
    // straight in.
    FtnAddress untouched{1, 2, 3, 4};
    EXPECT_FALSE(FtnAddress::TryParse(text, untouched)) << text;
    EXPECT_EQ(untouched, (FtnAddress{1, 2, 3, 4})) << text;
  }
}

TEST(FtnAddressParse, ConversionTextHasLatinLetters) {
  // The two "p" of the text are Latin, everything else is Cyrillic.
  const std::string_view text = "Коpявый адpес"_oem;
  // One byte per letter; the same text in UTF-8 would be longer. It is an ASSERT because the
  // indexing below needs the length.
  ASSERT_EQ(text.size(), 13u);
  EXPECT_EQ(text[2], 'p');
  EXPECT_EQ(text[10], 'p');
  // 0x8A is the capital Ka of CP866. Without the cast a signed char would compare as a negative
  // number.
  EXPECT_EQ(static_cast<unsigned char>(text[0]), 0x8Au);
}

TEST(FtnAddressText, FullFormPrintsPointOnlyWhenSet) {
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((FtnAddress{9, 100, 20, 0}).ToText(), "9:100/20");
  EXPECT_EQ((FtnAddress{9, 100, 20, 5}).ToText(), "9:100/20.5");
  EXPECT_EQ((FtnAddress{0, 0, 0, 0}).ToText(), "0:0/0");
  EXPECT_EQ((FtnAddress{65535, 65535, 65535, 65535}).ToText(), "65535:65535/65535.65535");
}

// Leading fields are dropped only while they match the base: 8:100/20 is printed in full because
// its zone differs, although net and node match.
TEST(FtnAddressText, ShortFormIsRelativeToTheBase) {
  struct Case {
    FtnAddress base;
    FtnAddress address;
    const char* expected;
  };
  const Case cases[] = {
      {kBase, {9, 100, 20, 0}, ""},
      {kBase, {9, 100, 20, 4}, ".4"},
      {kBase, {9, 100, 55, 0}, "55"},
      {kBase, {9, 101, 55, 0}, "101/55"},
      {kBase, {8, 100, 55, 0}, "8:100/55"},
      {kBase, {8, 100, 20, 0}, "8:100/20"},
      {kBase, {9, 101, 20, 2}, "101/20.2"},
      // The base's own point plays no part.
      {{9, 100, 20, 7}, {9, 100, 20, 0}, ""},
      {{9, 100, 20, 7}, {9, 100, 20, 3}, ".3"},
  };
  for (const Case& c : cases) {
    BaseAddressScope scope(c.base);
    EXPECT_EQ(c.address.ToShortText(), c.expected) << c.address.ToText();
  }
}

TEST(FtnAddressText, ShortFormParsesBackToTheSameAddress) {
  BaseAddressScope scope(kBase);
  // The base itself is left out, since its short form is the empty text, which Parse refuses. The
  // round trip also needs a base without a point: with base point 7, "55" would read back as node
  // 55, point 7.
  const FtnAddress addresses[] = {{9, 100, 20, 4}, {9, 100, 55, 0}, {9, 101, 55, 0}, {8, 100, 55, 3}};
  for (const FtnAddress& a : addresses) EXPECT_EQ(FtnAddress::Parse(a.ToShortText()), a) << a.ToText();
}

TEST(FtnAddressCompare, FieldByFieldMostSignificantFirst) {
  struct Case {
    FtnAddress a, b;
    int expected;
  };
  // The results are compared as exactly -1, 0 or 1, not just by sign.
  const Case cases[] = {
      {{9, 100, 20, 0}, {9, 100, 20, 1}, -1},
      {{9, 100, 20, 1}, {9, 101, 1, 0}, -1},
      {{9, 100, 20, 0}, {9, 101, 1, 0}, -1},
      {{9, 101, 1, 0}, {9, 100, 20, 1}, 1},
      {{9, 100, 20, 1}, {9, 100, 20, 1}, 0},
      {{1, 65535, 65535, 65535}, {2, 0, 0, 0}, -1},
      {{2, 0, 0, 0}, {1, 65535, 65535, 65535}, 1},
      // Unsigned: 65535 is the largest, not -1.
      {{9, 100, 65535, 0}, {9, 100, 1, 0}, 1},
      {{9, 100, 20, 0}, {9, 100, 20, 65535}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.a.ToText() << " vs " << c.b.ToText();
}

TEST(FtnAddressBase, AllZerosAtStart) {
  EXPECT_EQ(BaseAddress(), FtnAddress{});
}

}  // namespace
}  // namespace arbolet
