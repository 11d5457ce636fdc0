#pragma once
// Which entries a directory listing (ListDirectory) gives, and under what
// name, the same on every system. Internal to the platform layer.

#include <optional>
#include <string>
#include <vector>

namespace arbolet::platform {

// The CP866 name under which the directory entry `name` (system form) is
// listed; nothing for an entry that is left out: one the system did not
// list (a link among them goes to `unlisted_links`), or one whose name has no
// CP866 form (it goes to `skipped`, "?" for what CP866 lacks).
std::optional<std::string> ListedName(const std::string& name, bool listed, bool link,
                                      std::vector<std::string>* skipped, std::vector<std::string>* unlisted_links);

}  // namespace arbolet::platform
