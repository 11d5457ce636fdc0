// Flag files, the same on every system: the names and the notes to the
// directory listings, and the removal under the directory's lock. The calls
// themselves are the system's (flag_calls.h).
#include "platform/flag_file.h"

#include <cerrno>

#include "platform/flag_calls.h"
#include "platform/system_file.h"
#include "platform/system_path.h"

namespace arbolet::platform {

FlagCreation CreateFlagFile(std::string_view path, FlagIdentity* created) {
  const auto system = SystemPath(path);
  if (!system) return FlagCreation::kRefused;
  NoteBeforeChange(*system);
  const FlagCreation creation = CreateFlagExclusively(*system, created);
  if (creation == FlagCreation::kCreated) NoteAdded(*system);
  return creation;
}

std::optional<FlagIdentity> FlagIdentityOf(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return std::nullopt;
  return LookAtFlag(*system);
}

FlagRemoval RemoveFlagFileIf(std::string_view path, const std::function<bool(const FlagIdentity&)>& meant) {
  const auto system = SystemPath(path);
  if (!system) return FlagRemoval::kFailed;
  const FlagsLock lock(SplitPath(*system).Directory);
  if (!lock.Held()) return FlagRemoval::kFailed;
  const auto flag = LookAtFlag(*system);
  if (!flag) return FlagRemoval::kMissing;
  if (!meant(*flag)) return FlagRemoval::kNotMeant;
  NoteBeforeChange(*system);
  if (!DeleteSystemFile(*system)) return errno == ENOENT ? FlagRemoval::kMissing : FlagRemoval::kFailed;
  NoteRemoved(*system);
  return FlagRemoval::kRemoved;
}

}  // namespace arbolet::platform
