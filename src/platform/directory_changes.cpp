// Making and removing a directory, the same on every system: the name is
// found in any letter case and the listings are told; the calls are the
// system's (system_file.h, file_kind.h).
#include <cerrno>

#include "platform/directory_cache.h"
#include "platform/file_kind.h"
#include "platform/file_system.h"
#include "platform/system_file.h"
#include "platform/system_path.h"

namespace arbolet::platform {

bool CreateDirectory(std::string_view path) {
  const auto target = TargetPath(path);
  if (!target) return false;
  const FileKind kind = KindOf(*target);
  if (kind == FileKind::kDirectory) return true;
  if (kind != FileKind::kNone) {
    errno = EEXIST;
    return false;
  }
  NoteBeforeChange(*target);
  if (!MakeDirectory(*target)) return errno == EEXIST && DirectoryExists(path);
  NoteAdded(*target);
  return true;
}

bool RemoveDirectory(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  DirectoryCache::Instance().ForgetDirectory(*system);
  NoteBeforeChange(*system);
  if (!RemoveEmptyDirectory(*system)) return false;
  NoteRemoved(*system);
  return true;
}

}  // namespace arbolet::platform
