/*
 * Finds the entry behind a path whose letters may differ in case from the names on disk. The
 * directory part is resolved first, by recursion, and the last name is tried as given before the
 * directory cache is asked for another spelling. ResolveSystemPath needs an existing entry and
 * otherwise leaves the reason in errno; TargetSystemPath falls back to the given name, so that a
 * new file can be made there.
 */
#include "platform/system_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/code_page.h"
#include "platform/directory_cache.h"

namespace arbolet::platform {
namespace {

bool Exists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

bool IsSpecialName(const std::string& name) { return name.empty() || name == "." || name == ".."; }

}  // namespace

// For "a//b/" end stops at 4, slash is 2 and directory_end drops to 1, which gives "a" and "b".
// "/" gives "/" and an empty name.
PathParts SplitPath(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  if (end == 0 || slash == std::string::npos) return {"", path.substr(0, end)};
  std::size_t directory_end = slash;
  while (directory_end > 0 && path[directory_end - 1] == '/') --directory_end;
  std::string directory = directory_end == 0 ? "/" : path.substr(0, directory_end);
  return {std::move(directory), path.substr(slash + 1, end - slash - 1)};
}

std::string JoinSystemPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  if (directory.back() == '/') return directory + name;
  return directory + '/' + name;
}

std::optional<std::string> ResolveSystemPath(const std::string& path) {
  if (path.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (Exists(path)) return path;
  // Only a missing component can be a matter of spelling; a refusal such as EACCES is passed on.
  if (errno != ENOENT && errno != ENOTDIR) return std::nullopt;
  const PathParts parts = SplitPath(path);
  if (parts.Name.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (IsSpecialName(parts.Name)) {
    // "." and ".." need no lookup of their own, only their directory.
    auto directory = ResolveSystemPath(parts.Directory.empty() ? "." : parts.Directory);
    if (!directory) return std::nullopt;
    std::string candidate = JoinSystemPath(*directory, parts.Name);
    if (Exists(candidate)) return candidate;
    return std::nullopt;
  }
  std::string directory = parts.Directory;
  if (!directory.empty()) {
    auto resolved = ResolveSystemPath(directory);
    if (!resolved) return std::nullopt;
    // An unchanged directory would only repeat the test made at the start.
    if (*resolved != directory) {
      directory = std::move(*resolved);
      std::string candidate = JoinSystemPath(directory, parts.Name);
      if (Exists(candidate)) return candidate;
    }
  }
  const auto cp866 = FromSystem(parts.Name);
  const auto actual = cp866 ? DirectoryCache::Instance().Find(directory, *cp866) : std::nullopt;
  if (!actual) {
    errno = ENOENT;
    return std::nullopt;
  }
  return JoinSystemPath(directory, *actual);
}

std::string TargetSystemPath(const std::string& path) {
  const PathParts parts = SplitPath(path);
  if (IsSpecialName(parts.Name)) return path;
  std::string directory = parts.Directory;
  // An unresolved directory keeps its given spelling, so the failure shows when the caller uses
  // the path.
  if (!directory.empty()) directory = ResolveSystemPath(directory).value_or(directory);
  std::string candidate = JoinSystemPath(directory, parts.Name);
  if (Exists(candidate)) return candidate;
  if (const auto cp866 = FromSystem(parts.Name))
    if (const auto actual = DirectoryCache::Instance().Find(directory, *cp866))
      return JoinSystemPath(directory, *actual);
  return candidate;
}

}  // namespace arbolet::platform
