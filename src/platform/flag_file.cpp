// Looking at a flag and removing it, the same on every system: the lock and
// the identity of a file are the system's (flag_lock.h).
#include <cerrno>

#include "platform/flag_file.h"
#include "platform/flag_lock.h"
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
