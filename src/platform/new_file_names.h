#pragma once
// Where a new file goes, the same on every system. Internal to the platform
// layer's new files (new_file.h).

#include <optional>
#include <string>
#include <string_view>

#include "platform/new_file.h"

namespace arbolet::platform {

// The system path of the new file `path` (CP866); nothing, with `result`
// set, when it cannot be made: kNameTaken when a file of that name exists in
// any letter case, kFailed (errno set) when the name has no system form.
std::optional<std::string> FreeTarget(std::string_view path, NewFileResult& result);

// The system paths of a copy's source (found in any letter case) and of its
// new file; nothing, with `result` set as above (kFailed for a source that
// is not there), when either is missing.
struct CopyPaths {
  std::string Source;
  std::string Target;
};
std::optional<CopyPaths> SourceAndFreeTarget(std::string_view source, std::string_view destination,
                                             NewFileResult& result);

}  // namespace arbolet::platform
