// The names of new files, the same on every system: where a new file (and
// the source of a copy) is, and the sweep of the half-written ones that
// killed runs left. Writing the file and putting it under its name are the
// system's (new_file.cpp and its Win32 twin).
#include "platform/new_file_names.h"

#include "platform/system_path.h"
#include "platform/temporary_file.h"

namespace arbolet::platform {

std::optional<std::string> FreeTarget(std::string_view path, NewFileResult& result) {
  result = NewFileResult::kFailed;
  const auto system = SystemPath(path);
  if (!system) return std::nullopt;
  // A name that another program wrote in other letters is taken all the same.
  if (ResolveSystemPath(*system)) {
    result = NewFileResult::kNameTaken;
    return std::nullopt;
  }
  return TargetSystemPath(*system);
}

std::optional<CopyPaths> SourceAndFreeTarget(std::string_view source, std::string_view destination,
                                             NewFileResult& result) {
  result = NewFileResult::kFailed;
  auto from = ExistingPath(source);
  if (!from) return std::nullopt;
  auto target = FreeTarget(destination, result);
  if (!target) return std::nullopt;
  return CopyPaths{std::move(*from), std::move(*target)};
}

void RemoveLeftNewFiles(std::string_view directory) {
  if (const auto system = SystemPath(directory)) RemoveStaleTemporaries(*system);
}

}  // namespace arbolet::platform
