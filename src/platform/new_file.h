#pragma once
// A new file that must never take the place of one of the same name, and
// that other programs must never see half written: a stored message in a
// netmail folder that a tosser writes to as well. The file is written whole
// under a temporary name beside its own and then linked to its name, which
// fails when that name is taken, however late another program took it.

#include <string_view>

namespace arbolet::platform {

enum class NewFileResult {
  kCreated,
  kNameTaken,  // a file of that name exists (in any letter case); nothing written
  kFailed,     // the system refused (LastErrorText says why); nothing left behind
};

// Writes `bytes` as the new file `path` (CP866).
NewFileResult CreateNewFile(std::string_view path, std::string_view bytes);

}  // namespace arbolet::platform
