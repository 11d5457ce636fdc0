#pragma once
// The notices of the file-echo robots and of the TIC run: netmail to the
// node's own sysop and to the links that asked for notices, when an echo
// came or went, or a link became an uplink of one. They go out as packets
// in the inbound directory, for the node's tosser to route.

#include <string>
#include <string_view>

namespace arbolet {

class Config;

// One notice: its subject, the sentence it says, and the echo it is about.
struct EchoNotice {
  std::string Subject;
  std::string Text;
  std::string Tag;
};

// The tear line of every message the robots write: "--- Arbolet 2.20/[Linux]".
std::string RobotTearLine();

// Logs catalogue text 1059 at information level and posts one message to
// the sysop (the primary address) and one to every link with Notify and
// without Pause, each from "Arbolet" to "Sysop" with the notice's subject.
// The body: text 1058, an empty line, the notice's text, its tag, an empty
// line and the tear line. A message that cannot be written goes to the
// error report, and the others are posted all the same.
void PostEchoNotice(const Config& config, const EchoNotice& notice);

}  // namespace arbolet
