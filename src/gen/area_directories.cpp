/*
 * Tells whether a resolved file path lies directly in an area directory by looking its parent up
 * in a set, built on the first call and reused by later ones.
 */
#include "gen/area_directories.h"

#include "config/area_base.h"
#include "platform/file_system.h"

namespace arbolet {

namespace {

std::string_view WithoutSeparator(std::string_view path) {
  if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

}  // namespace

bool AreaDirectories::Holds(std::string_view resolved_path) const {
  if (!resolved_) {
    resolved_.emplace();
    for (const auto& area : base_.Areas())
      for (const std::string& directory : area->DLPath)
        if (std::optional<std::string> resolved =
                platform::ResolveLinks(WithoutSeparator(directory)))
          resolved_->insert(std::move(*resolved));
  }
  const std::size_t slash = resolved_path.rfind('/');
  if (slash == std::string_view::npos) return false;
  // "/x.txt" has its slash at 0, where the cut would leave an empty parent instead of "/".
  const std::string directory(slash == 0 ? std::string_view("/") : resolved_path.substr(0, slash));
  return resolved_->contains(directory);
}

}  // namespace arbolet
