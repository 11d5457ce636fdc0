// The components of a full path put in order, the same on every system:
// where its root ends and which character separates are the system's
// (FullPath).
#include <vector>

#include "platform/system_path.h"

namespace arbolet::platform {

std::string NormalizedPath(const std::string& root, std::string_view rest) {
  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full = root;
  for (const std::string_view part : parts) (full += '/') += part;
  return full == root ? root + "/" : full;
}

}  // namespace arbolet::platform
