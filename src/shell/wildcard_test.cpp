#include "shell/wildcard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/case_table.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

struct MatchCase {
  std::string_view pattern;
  std::string_view name;
  bool matches;
};

TEST(MatchWildcard, GivesTheResultsOfTheMaskRules) {
  const MatchCase cases[] = {
      {"FILE?.ZIP", "file1.zip", true},
      {"A?", "A", true},  // "?" matches nothing once the name is used up
      {"A??", "A", true},
      {"A?C", "AC", false},
      {"?A", "A", false},
      {"*.*", "README", false},  // "." is an ordinary character
      {"*.*", "a.b", true},
      {"", "anything", true},
      {"", "", true},
      {"*", "", true},
      {"A*", "A", true},  // a final "*" matches the empty rest
      {"A*?", "A", false},  // the rest after "*" is never tried past the end
      {"**", "", false},
      {"**", "x", true},
      {"*?", "", false},
      {"*?", "x", true},
      {"a*b*c", "AxxBxxC", true},
      {"a*b*c", "AxxBxx", false},
      {"*z", "abz", true},
      {"*z", "abzq", false},
      {"readme", "README", true},  // no wildcard: SameText
      {"readme", "README.TXT", false},
      {"FIDO*", "fidonews.zip", true},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.matches)
        << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
}

TEST(MatchWildcard, FoldsCyrillicThroughTheCaseTable) {
  EXPECT_TRUE(MatchWildcard("ФАЙЛ?.*"_oem, "файл1.zip"_oem));
  EXPECT_TRUE(MatchWildcard("*Ё"_oem, "ёё"_oem));
  EXPECT_FALSE(MatchWildcard("*Ў"_oem, "ў"_oem));  // ў has no capital in the table
}

// The rules as they were first written down: a recursion over the pattern
// and the name that tries every split after a "*". Exponential, so only for
// short inputs.
bool LiteralMatch(const std::string& p, const std::string& n, std::size_t i, std::size_t j) {
  while (i < p.size() || j < n.size()) {
    if (i >= p.size()) return false;
    if (p[i] == '*') {
      if (i == p.size() - 1) return true;
      for (std::size_t k = j; k < n.size(); ++k)
        if (LiteralMatch(p, n, i + 1, k)) return true;
      return false;
    }
    if (p[i] != '?' && (j >= n.size() || p[i] != n[j])) return false;
    ++i;
    ++j;
  }
  return true;
}

bool LiteralMatchWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return true;  // before the plain comparison, or it would never apply
  if (pattern.find_first_of("*?") == std::string_view::npos) return SameText(pattern, name);
  return LiteralMatch(ToUpper(pattern), ToUpper(name), 0, 0);
}

TEST(MatchWildcard, AgreesWithTheLiteralRecursionOnRandomInputs) {
  std::mt19937 random(20261222);
  const std::string pattern_letters = "aAb*?.";
  const std::string name_letters = "aAb.";
  std::uniform_int_distribution<std::size_t> length(0, 9);
  for (int round = 0; round < 50000; ++round) {
    std::string pattern(length(random), ' ');
    for (char& c : pattern) c = pattern_letters[random() % pattern_letters.size()];
    std::string name(length(random), ' ');
    for (char& c : name) c = name_letters[random() % name_letters.size()];
    ASSERT_EQ(MatchWildcard(pattern, name), LiteralMatchWildcard(pattern, name))
        << "pattern \"" << pattern << "\" name \"" << name << "\"";
  }
}

// Names of 255 bytes and more: the rows of the match change from the stack
// to the heap at 256 bytes, and both answer alike.
TEST(MatchWildcard, NamesAroundTheStackRowsAgreeWithTheLiteralRecursion) {
  std::mt19937 random(20270101);
  const std::string pattern_letters = "ab*?";
  for (std::size_t n = 250; n <= 262; ++n) {
    for (int round = 0; round < 200; ++round) {
      std::string name(n, 'a');
      name[random() % n] = 'b';
      std::string pattern(1 + random() % 5, ' ');
      for (char& c : pattern) c = pattern_letters[random() % pattern_letters.size()];
      ASSERT_EQ(MatchWildcard(pattern, name), LiteralMatchWildcard(pattern, name))
          << "pattern \"" << pattern << "\" name of " << n << " bytes";
    }
    EXPECT_TRUE(MatchWildcard(std::string(n, '?'), std::string(n, 'x'))) << n;
    EXPECT_FALSE(MatchWildcard(std::string(n, '?') + "x", std::string(n, 'x'))) << n;
  }
}

// With the literal recursion this would try an astronomical number of splits.
TEST(MatchWildcard, ManyStarsAgainstALongNameAnswer) {
  const std::string name(255, 'a');
  EXPECT_FALSE(MatchWildcard(std::string(40, '*') + "b", name));
  EXPECT_TRUE(MatchWildcard(std::string(40, '*') + "a", name));
  EXPECT_FALSE(MatchWildcard("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
  EXPECT_FALSE(MatchWildcard(std::string(300, '?') + "*x", name));
}

}  // namespace
}  // namespace arbolet
