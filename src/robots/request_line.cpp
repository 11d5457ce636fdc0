/*
 * Sorts a request line by its opening bytes, and takes command and subscription lines apart into
 * words. A caller classifies the line first and then picks the matching parser. Nothing is kept
 * between calls, and words are counted from 1.
 */
#include "robots/request_line.h"

#include "shell/text_helpers.h"

namespace arbolet {

namespace {

bool StartsWith(std::string_view line, std::string_view start) {
  return line.substr(0, start.size()) == start;
}

}  // namespace

RequestLineKind ClassifyRequestLine(std::string_view line) {
  // This test comes first, or "---" and "--- " would count as minus lines. "----" matches neither
  // form and goes on to be a subscription.
  if (line.empty() || line[0] == '\x01' || line == "---" || StartsWith(line, "--- ") ||
      StartsWith(line, " * Origin: "))
    return RequestLineKind::kSkipped;
  if (line[0] == '%') return RequestLineKind::kCommand;
  if (line[0] == '+' || line[0] == '-') return RequestLineKind::kSubscription;
  return RequestLineKind::kOther;
}

RequestCommand ParseCommand(std::string_view line) {
  RequestCommand command;
  command.Word = ExtractWord(line, 1, " ");
  // Cutting from the second word on keeps inner blanks: "%Rescan  R50.* now" gives "R50.* now".
  if (const auto second = WordPosition(line, 2, " ")) command.Argument = TrimControls(line.substr(*second));
  return command;
}

Subscription ParseSubscription(std::string_view line) {
  Subscription subscription;
  if (!line.empty() && line[0] == '-') subscription.Operation = SubscriptionOperation::kRemove;
  // An empty line is cut at 0, since substr throws for a start past the end.
  subscription.Tag = ExtractWord(line.substr(line.empty() ? 0 : 1), 1, " \t");
  subscription.IsMask = subscription.Tag.find_first_of("*?") != std::string::npos;
  return subscription;
}

}  // namespace arbolet
