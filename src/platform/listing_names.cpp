// The names a directory listing gives, the same on every system.
#include "platform/listing_names.h"

#include "platform/code_page.h"
#include "platform/system_path.h"

namespace arbolet::platform {

std::optional<std::string> ListedName(const std::string& name, bool listed, bool link,
                                      std::vector<std::string>* skipped, std::vector<std::string>* unlisted_links) {
  if (!listed) {
    if (link && unlisted_links) unlisted_links->push_back(Cp866Path(name));
    return std::nullopt;
  }
  auto cp866 = FromSystem(name);
  if (!cp866 && skipped) skipped->push_back(FromSystemLossy(name));
  return cp866;
}

}  // namespace arbolet::platform
