// Between CP866 paths and the system's, the same on every system: the
// character set is code_page's, and how a path finds what a directory holds
// is the system's (ResolveSystemPath, TargetSystemPath).
#include <cerrno>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/system_path.h"

namespace arbolet::platform {

std::optional<std::string> SystemPath(std::string_view cp866) {
  if (cp866.empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  if (cp866.find('\0') != std::string_view::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  auto system = ToSystemExact(cp866);
  if (!system) errno = EILSEQ;
  return system;
}

std::optional<std::string> ExistingPath(std::string_view cp866) {
  const auto system = SystemPath(cp866);
  if (!system) return std::nullopt;
  return ResolveSystemPath(*system);
}

std::optional<std::string> TargetPath(std::string_view cp866) {
  const auto system = SystemPath(cp866);
  if (!system) return std::nullopt;
  return TargetSystemPath(*system);
}

std::string Cp866Path(const std::string& system_path) {
  if (auto cp866 = FromSystem(system_path)) return std::move(*cp866);
  return FromSystemLossy(system_path);
}

std::optional<std::string> ResolveExisting(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return std::nullopt;
  return Cp866Path(*system);
}

}  // namespace arbolet::platform
