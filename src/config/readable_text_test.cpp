/*
 * Holds the refusal rules against the reader itself. One test lists texts with the catalogue
 * reason expected at each place, one looks at the Error that CheckReadable raises, and one sends
 * random texts through a real save and load of the configuration. In the last, a rule that accepts
 * a text which the file then changes shows up as an unequal value.
 */
#include "config/readable_text.h"

#include <gtest/gtest.h>

#include "config/config.h"
#include "config/config_test_support.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::RandomTexts;
using testing_support::TempDir;
using testing_support::TestLog;

class ReadableText : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::OpenBuiltCatalogue();
    setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
    SetBaseAddress({});
  }
  // The variable and the base address belong to the process, not to this object, so both are put
  // back for the tests that follow.
  void TearDown() override {
    unsetenv("ARBOLET_HOME");
    SetBaseAddress({});
  }

  // The configuration as a save and a load give it back.
  Config RoundTrip(Config& config) {
    const std::string path = home_.File("arbolet.Cfg");
    config.Save(path);
    // Loading into a fresh Config keeps a value that the file lost from being covered by the one
    // that was saved.
    Config back;
    back.Load(path);
    return back;
  }

  TempDir home_;
  TestLog log_;
};

// The field rule stops at 35 characters while the others take 255, so the cases can tell a limit
// taken from the rule from a fixed one.
constexpr TextRule kValue{TextPlace::kValue, false, 255, "PktPassword"};
constexpr TextRule kItem{TextPlace::kItem, false, 255, ""};
constexpr TextRule kField{TextPlace::kField, true, 35, {}};
constexpr TextRule kQuoted{TextPlace::kQuoted, true, 255, {}};

TEST_F(ReadableText, EachTextThatWouldComeBackOtherwiseIsRefusedWithItsReason) {
  struct Case {
    std::string text;
    TextRule rule;
    std::optional<std::string> reason;
  };
  const std::string long_text(256, 'x');
  // A ";" counts only at the start or after a blank, hence "*.txt;*.doc" passes and "pass ;word"
  // does not. "[Links]" is refused as an item, which has its line to itself, but not as a value,
  // which follows its keyword.
  const Case cases[] = {
      {"secret", kValue, std::nullopt},
      {"", kValue, std::nullopt},
      {"", kItem, GetText(1311)},
      {"", kField, GetText(1311)},
      {"", kQuoted, GetText(1311)},
      {long_text, kValue, FormatText(1316, {255})},
      {std::string(36, 'a'), kField, FormatText(1316, {35})},
      {std::string(35, 'a'), kField, std::nullopt},
      {"tab\there", kValue, FormatText(1312, {9})},
      {"line\nfeed", kQuoted, FormatText(1312, {10})},
      {"del\x7f", kItem, FormatText(1312, {127})},
      {" lead", kValue, GetText(1313)},
      {"trail ", kItem, GetText(1313)},
      {" kept in quotes ", kQuoted, std::nullopt},
      {"pass ;word", kValue, GetText(1314)},
      {";#item", kItem, GetText(1314)},
      {"*.txt;*.doc", kItem, std::nullopt},
      {"a ; b, c", kQuoted, std::nullopt},
      {"Bob, Alice", kField, GetText(1315)},
      {"Bob's files", kField, std::nullopt},
      {"'quoted", kField, GetText(1319)},
      {"\"quoted", kField, GetText(1319)},
      {"[Links]", kItem, GetText(1317)},
      {"[Links]", kValue, std::nullopt},
      {"'quoted ; value'", kValue, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UnreadableReason(c.text, c.rule), c.reason) << c.text;
}

TEST_F(ReadableText, CheckReadableNamesTheFieldInItsError) {
  try {
    CheckReadable("PktPassword", " x", kValue);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(1310, {"PktPassword", GetText(1313)}));
  }
  EXPECT_NO_THROW(CheckReadable("PktPassword", "x", kValue));
}

// Whatever the rules accept comes back from the file as it went in: in a
// keyword value, an item, a Poster's unquoted field and a link's password.
TEST_F(ReadableText, EveryAcceptedTextComesBackFromTheFile) {
  RandomTexts random(20261222);
  // Accepted texts by place: value, item, field, quoted. Rules that refused everything would pass
  // the comparisons below, so the counts are checked at the end.
  int accepted[4] = {};
  for (int round = 0; round < 400; ++round) {
    const std::string text = random.Coin() ? random.AnyText() : random.Text();
    Config config;
    config.PrimaryAddr = {2, 5020, 1, 0};
    // Each place decides for itself, and those that accept the text share one Config, so a single
    // save and load tests up to four places.
    const bool value = !UnreadableReason(text, kValue);
    const bool item = !UnreadableReason(text, kItem);
    // Allows 255 characters where kField allows 35, so longer texts go through a record line too.
    const TextRule field{TextPlace::kField, true, 255, {}};
    const bool in_field = !UnreadableReason(text, field);
    const bool quoted = !UnreadableReason(text, kQuoted);
    if (value) config.PktPassword = text;
    if (item) config.Forget.push_back(text);
    if (in_field) config.Posters.push_back({"R50.FILES", text, {2, 5020, 1, 5}, "All", {2, 5020, 1, 0}, "New", "", "NewRep.Scr"});
    if (quoted) config.Links.push_back({{2, 5020, 2, 0}, 0, kHold, text});
    Config back;
    try {
      back = RoundTrip(config);
    } catch (const Error& e) {
      // When the save or the load throws, the round fails with the places that held the text, and
      // there is nothing left to compare.
      ADD_FAILURE() << "[" << text << "] value " << value << " item " << item << " field " << in_field << " quoted " << quoted;
      continue;
    }
    if (value) {
      ++accepted[0];
      EXPECT_EQ(back.PktPassword, text);
    }
    if (item) {
      ++accepted[1];
      EXPECT_EQ(back.Forget, std::vector<std::string>{text});
    }
    if (in_field) {
      ++accepted[2];
      // Ends the test if the record is gone, because the next line reads element 0.
      ASSERT_EQ(back.Posters.size(), 1u) << text;
      EXPECT_EQ(back.Posters[0].From, text);
    }
    if (quoted) {
      ++accepted[3];
      ASSERT_EQ(back.Links.size(), 1u) << text;
      EXPECT_EQ(back.Links[0].Password, text);
    }
  }
  // The texts were of both kinds: every place accepted some.
  for (int count : accepted) EXPECT_GT(count, 20);
}

}  // namespace
}  // namespace arbolet
