/*
 * Checks the classification and both parsers against tables of literal lines. Each test walks its
 * rows and prints the line that failed, so a new case needs just a new row. The parsers are called
 * directly, without classifying the line first.
 */
#include "robots/request_line.h"

#include <gtest/gtest.h>

#include <string>

namespace arbolet {
namespace {

// The near misses fix the limits of each form: "-- " is one minus short of a tear line, " *
// Origin:" lacks the closing blank, and " +FILES" has its sign in second place.
TEST(RequestLine, KindsOfLines) {
  const struct {
    // A std::string and not a C string, so that a row can hold a zero byte. As a C string the last
    // row would end before its first character and be classified as empty.
    std::string line;
    RequestLineKind kind;
  } rows[] = {
      {"", RequestLineKind::kSkipped},
      {"\x01PATH: 5020/2", RequestLineKind::kSkipped},
      {"\x01", RequestLineKind::kSkipped},
      {"--- GoldED+/LNX 1.1.5", RequestLineKind::kSkipped},
      {"---", RequestLineKind::kSkipped},
      {" * Origin: The node (2:5020/2)", RequestLineKind::kSkipped},
      {"----", RequestLineKind::kSubscription},  // not a tear line: a minus line
      {"-- ", RequestLineKind::kSubscription},
      {" * Origin:", RequestLineKind::kOther},
      {"%LIST", RequestLineKind::kCommand},
      {"%", RequestLineKind::kCommand},
      {"+FILES", RequestLineKind::kSubscription},
      {"-R50.*", RequestLineKind::kSubscription},
      {" +FILES", RequestLineKind::kOther},
      {"Hello", RequestLineKind::kOther},
      {std::string("\0+", 2), RequestLineKind::kOther},
  };
  for (const auto& row : rows) EXPECT_EQ(ClassifyRequestLine(row.line), row.kind) << "\"" << row.line << "\"";
}

// The word keeps its "%" and its letter case, so a caller has to compare it with that in mind.
TEST(RequestLine, CommandsSplitIntoTheirWordAndArgument) {
  const struct {
    const char* line;
    const char* word;
    const char* argument;
  } rows[] = {
      {"%Notify On", "%Notify", "On"},
      {"%notify   off  ", "%notify", "off"},
      {"%List", "%List", ""},
      {"%Rescan  R50.* now", "%Rescan", "R50.* now"},
      {"%", "%", ""},
  };
  for (const auto& row : rows) {
    const RequestCommand command = ParseCommand(row.line);
    EXPECT_EQ(command.Word, row.word) << row.line;
    EXPECT_EQ(command.Argument, row.argument) << row.line;
  }
}

// "---" would be skipped by ClassifyRequestLine, but the parser looks at the first byte alone: it
// takes one minus off and names "--". A lone "+" gives an empty tag that is no mask.
TEST(RequestLine, SubscriptionsNameTheirTagOrMask) {
  const struct {
    const char* line;
    SubscriptionOperation operation;
    const char* tag;
    bool mask;
  } rows[] = {
      {"+FILES", SubscriptionOperation::kAdd, "FILES", false},
      {"-files", SubscriptionOperation::kRemove, "files", false},
      {"+ FILES  all of them", SubscriptionOperation::kAdd, "FILES", false},
      {"-R50.*", SubscriptionOperation::kRemove, "R50.*", true},
      {"+R50.??", SubscriptionOperation::kAdd, "R50.??", true},
      {"+\tFILES", SubscriptionOperation::kAdd, "FILES", false},
      {"+", SubscriptionOperation::kAdd, "", false},
      {"---", SubscriptionOperation::kRemove, "--", false},
  };
  for (const auto& row : rows) {
    const Subscription subscription = ParseSubscription(row.line);
    EXPECT_EQ(subscription.Operation, row.operation) << row.line;
    EXPECT_EQ(subscription.Tag, row.tag) << row.line;
    EXPECT_EQ(subscription.IsMask, row.mask) << row.line;
  }
}

}  // namespace
}  // namespace arbolet
