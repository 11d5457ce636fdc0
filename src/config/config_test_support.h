#pragma once
// What the tests of the configuration files share: a fixture for the main
// configuration file, paths of a chosen length, and random texts of the kinds the files must carry back (the
// values near the 255-character limit, quotes, ";", Cyrillic) and of the
// kinds they cannot (blanks at the ends, comments, line feeds, headers).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "ftn/ftn_address.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"

namespace arbolet::testing_support {

// A program directory (ARBOLET_HOME) for arbolet.Cfg, the built catalogue,
// a log to read back, and no base address before and after each test.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    SetBaseAddress({});
  }
  void TearDown() override {
    unsetenv("ARBOLET_HOME");
    SetBaseAddress({});
  }

  std::string Error(int number, std::initializer_list<FormatArg> args = {}) { return FormatText(number, args); }

  // "! arbolet.Cfg (n) message" followed by "> line".
  void ExpectLineError(int line_number, const std::string& message, const std::string& line) {
    const std::string head = "! " + home_.File("arbolet.Cfg") + " (" + std::to_string(line_number) + ") " + message;
    EXPECT_TRUE(log_.Has(head.substr(0, 255))) << head;
    // The log cuts its lines to 255 characters.
    EXPECT_TRUE(log_.Has(("> " + line).substr(0, 255))) << line;
  }

  TempDir home_;
  TestLog log_;
};

// `prefix` continued with "/" and components of "d" until it is `length`
// characters long (at least 2 more than `prefix`).
inline std::string PathOfLength(std::string prefix, std::size_t length) {
  while (prefix.size() < length) {
    const std::size_t left = length - prefix.size();
    prefix += "/" + std::string(left > 52 ? 50 : left - 1, 'd');
  }
  return prefix;
}

// A directory under `dir` whose path is `length` characters long, created.
inline std::string LongDirectory(const TempDir& dir, std::size_t length) {
  const std::string path = PathOfLength(dir.Path(), length);
  platform::CreateDirectories(path);
  return path;
}

class RandomTexts {
 public:
  explicit RandomTexts(std::uint32_t seed) : random_(seed) {}

  int Below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random_); }
  bool Coin() { return Below(2) == 0; }
  bool OneIn(int n) { return Below(n) == 0; }
  std::uint32_t Number() { return std::uniform_int_distribution<std::uint32_t>()(random_); }

  // 0..max, and a third of the time one of the last few below max: the
  // lengths near a limit.
  int Length(int max) { return OneIn(3) ? max - Below(std::min(max + 1, 6)) : Below(max + 1); }

  // A character that every value carries as it is: no blank, quote, ";",
  // "," or control character; Cyrillic of CP866 among them.
  char Plain() {
    static constexpr std::string_view kPool =
        "abzABZ09_-.*?!@#$%^&()+=<>/\\[]{}|~`:\x80\x8f\x9f\xa0\xaf\xe0\xef\xf0\xf1\xfc";
    return kPool[static_cast<std::size_t>(Below(static_cast<int>(kPool.size())))];
  }
  // 1..max plain characters.
  std::string Word(int max) {
    std::string word(static_cast<std::size_t>(1 + Below(max)), ' ');
    for (char& c : word) c = Plain();
    return word;
  }

  // A text of about `length` characters (at most that) that reads back
  // as itself from a keyword line or an item line: words, words with a ";"
  // inside, and, when `quotes` is set, quoted runs that hold blanks, ";"
  // and doubled quotes; one blank between them; never a header.
  std::string Text(int length, bool quotes = true) {
    std::string text;
    while (static_cast<int>(text.size()) < length) {
      if (!text.empty()) text += ' ';
      switch (Below(quotes ? 4 : 3)) {
        case 0: text += Word(5) + ";" + Word(5); break;
        case 3: text += Quoted(); break;
        default: text += Word(12); break;
      }
    }
    text.resize(static_cast<std::size_t>(std::max(length, 1)));
    while (text.size() > 1 && text.back() == ' ') text.pop_back();
    if (text.front() == '[' || text.front() == ' ') text.front() = 'w';
    return text;
  }
  // A text as above, up to 255 characters, often near the limit.
  std::string Text() { return Text(1 + Length(254)); }

  // Anything a sysop or an editor might try: the characters above with
  // blanks, tabs, quotes, ";", ",", brackets, now and then a line feed or a
  // carriage return, and blanks at the ends; up to 260 characters.
  std::string AnyText() {
    static constexpr std::string_view kOdd = "  \t;;,'\"[]";
    std::string text;
    const int length = Length(260);
    while (static_cast<int>(text.size()) < length) {
      if (OneIn(60)) text += OneIn(2) ? '\n' : '\r';
      else if (OneIn(4)) text += kOdd[static_cast<std::size_t>(Below(static_cast<int>(kOdd.size())))];
      else text += Plain();
    }
    if (OneIn(8)) text.insert(0, " ");
    if (OneIn(8)) text += ' ';
    return text;
  }

  // Zones, nets, nodes and points of any value; now and then 0.
  FtnAddress Address() {
    const auto number = [&] { return OneIn(5) ? std::uint16_t(0) : static_cast<std::uint16_t>(Below(65536)); };
    return {number(), number(), number(), Coin() ? std::uint16_t(0) : number()};
  }

 private:
  std::string Quoted() {
    std::string text = "'";
    const int length = Below(14);
    for (int i = 0; i < length; ++i) {
      switch (Below(6)) {
        case 0: text += ' '; break;
        case 1: text += ';'; break;
        case 2: text += "''"; break;
        default: text += Plain(); break;
      }
    }
    return text + "'";
  }

  std::mt19937 random_;
};

}  // namespace arbolet::testing_support
