#pragma once
// The notices of the TIC run: netmail to the node's own sysop and to the
// links that asked for notices, when a link created a new echo or became an
// uplink of one.

#include <string_view>

namespace arbolet {

class Config;

// Logs catalogue text 1059 at information level and posts one message to
// the sysop (the primary address) and one to every link with Notify and
// without Pause, each from "Arbolet" to "Sysop" with `subject`, in a packet
// in the inbound directory (outbound/message_poster.h). The body: text 1058,
// an empty line, `text`, `tag`, an empty line and the tear line
// "--- Arbolet 2.20/[Linux]". A message that cannot be written goes to the
// error report; the others are posted all the same.
void PostNotice(const Config& config, std::string_view subject, std::string_view text, std::string_view tag);

}  // namespace arbolet
