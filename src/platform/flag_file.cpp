// Flag files, the same on every system: the names and the notes to the
// directory listings, and the removal under the directory's lock. The calls
// themselves are the system's (flag_calls.h).
#include <cerrno>

#include "platform/flag_file.h"
#include "platform/flag_calls.h"
#include "platform/system_file.h"
#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

FlagRemoval RemoveIfMeant(const std::string& system, const std::function<bool(const FlagIdentity&)>& meant) {
  const auto flag = LookAtFlag(system);
  if (!flag) return FlagRemoval::kMissing;
  if (!meant(*flag)) return FlagRemoval::kNotMeant;
  NoteBeforeChange(system);
  if (!DeleteSystemFile(system)) return errno == ENOENT ? FlagRemoval::kMissing : FlagRemoval::kFailed;
  NoteRemoved(system);
  return FlagRemoval::kRemoved;
}

}  // namespace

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
  FlagRemoval removal = FlagRemoval::kFailed;
  const bool locked = WhileFlagsLocked(SplitPath(*system).Directory, [&] { removal = RemoveIfMeant(*system, meant); });
  return locked ? removal : FlagRemoval::kFailed;
}

}  // namespace arbolet::platform
