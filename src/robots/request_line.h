#pragma once
// One body line of a request to the area manager, as the robot reads it.
// The lines come from anyone on the network, so reading one never fails:
// every line is one of the kinds below, and a command or a subscription is
// taken apart into words whatever it holds.

#include <string>
#include <string_view>

namespace arbolet {

enum class RequestLineKind {
  kSkipped,       // empty, a kludge (byte 1), a tear line, an origin line
  kCommand,       // "%" and a command word
  kSubscription,  // "+" or "-" and a tag or a mask
  kOther,         // anything else: echoed and passed over
};

// Skipped without trace: an empty line, a line that starts with the byte 1,
// "--- " (or is "---" alone: a tear line) or " * Origin: ".
RequestLineKind ClassifyRequestLine(std::string_view line);

struct RequestCommand {
  std::string Word;      // the first blank-delimited word, "%" included
  std::string Argument;  // the rest of the line, without outer blanks and controls
};
RequestCommand ParseCommand(std::string_view line);

enum class SubscriptionOperation { kAdd, kRemove };

struct Subscription {
  SubscriptionOperation Operation = SubscriptionOperation::kAdd;
  // The first word after the sign ("+ FILES  all of them" names FILES);
  // empty when there is none.
  std::string Tag;
  // The tag holds "*" or "?" and is matched against the echoes' tags.
  bool IsMask = false;
};
// The line must be of kind kSubscription.
Subscription ParseSubscription(std::string_view line);

}  // namespace arbolet
