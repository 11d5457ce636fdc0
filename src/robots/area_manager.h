#pragma once
// The area manager: the answer to one subscription request that a link sent
// by netmail to the node's file-echo robot. The request's password is
// checked against the link's, its body lines are read one by one (commands
// such as %List, subscription lines +TAG and -TAG), the echoes' link lists
// and the links' flags change in the configuration and the area base, and
// everything that must be written because of it is collected in an
// AfixAnswer: the reply, the lines for uplinks, the notices. Nothing reaches
// the disk here; the mode (afix_mode.h) writes the answer in an order that
// a killed run cannot turn into a false promise.
//
// Requests come from anyone on the network, so the work of one is bounded:
// at most kMaxRequestLines lines are handled, and none once the reply holds
// kMaxReplyLines lines; the reply says how many were left. %List, %Query,
// %Avail and %Help are each answered once per request.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ftn/ftn_address.h"
#include "robots/echo_notice.h"

namespace arbolet {

class AreaBase;
class Config;
class Message;

inline constexpr std::size_t kMaxRequestLines = 200;
inline constexpr std::size_t kMaxReplyLines = 2000;

// A line (+TAG or -TAG) for an uplink's robot.
struct UplinkLine {
  FtnAddress Uplink;
  std::string Line;
};

struct AfixAnswer {
  // The reply's body, greeting and tear line included.
  std::vector<std::string> Reply;
  // LOC, and the link's flavour attribute when the link is known.
  std::uint32_t ReplyAttributes = 0;
  // In the order they were asked for.
  std::vector<UplinkLine> UplinkLines;
  std::vector<EchoNotice> Notices;
};

// Whether `message` is a request for the robot: netmail to the primary
// address (all four fields) whose RCV bit is clear and whose To matches one
// of the robot names. The robot's own messages (From "Arbolet" at the
// primary address: replies to a sysop at the node, requests to uplinks) are
// never requests, so no reply is ever answered.
bool IsAfixRequest(const Config& config, const Message& message);

// The flavour attribute of a link: HLD, DIR, IMM, CRA, or none (Normal).
std::uint32_t FlavourAttribute(std::uint8_t flavour);

// The area base, loaded on its first need.
using AreaBaseSource = std::function<AreaBase&()>;

class AreaManager {
 public:
  // Both must outlive the manager; `base` is asked for only by the lines
  // that need the echoes.
  AreaManager(Config& config, AreaBaseSource base);

  // Handles the request `request` (IsAfixRequest): logs what the request
  // is, changes the model as its lines ask (setting Modified of the
  // configuration and of the base) and returns what must be written. A
  // request from an address that is no link, or with another password than
  // the link's, changes nothing and is answered with one line that says so.
  // Raises what loading the base raises.
  AfixAnswer Answer(const Message& request);

 private:
  Config& config_;
  AreaBaseSource base_;
};

}  // namespace arbolet
