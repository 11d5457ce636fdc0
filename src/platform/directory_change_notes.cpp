// The program's own changes reach the directory listings through these, the
// same on every system: only how a path splits into its directory and name
// is the system's (SplitPath).
#include "platform/directory_cache.h"
#include "platform/system_path.h"

namespace arbolet::platform {

void NoteAdded(const std::string& system_path) {
  const PathParts parts = SplitPath(system_path);
  DirectoryCache::Instance().Added(parts.Directory, parts.Name);
}

void NoteRemoved(const std::string& system_path) {
  const PathParts parts = SplitPath(system_path);
  DirectoryCache::Instance().Removed(parts.Directory, parts.Name);
}

void NoteBeforeChange(const std::string& system_path) {
  DirectoryCache::Instance().BeforeChange(SplitPath(system_path).Directory);
}

}  // namespace arbolet::platform
