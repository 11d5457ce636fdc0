/*
 * Asks the system for a file's short alias and picks by FileNameApi which name is listed and which
 * is kept beside it; the picking itself touches no disk.
 */
#include "filebase/disk_names.h"

#include "platform/file_system.h"
#include "shell/path_helpers.h"

namespace arbolet {

DiskNames ChooseDiskNames(std::string_view name, const std::optional<std::string>& short_alias,
                          std::uint8_t file_name_api) {
  // A value above 2 acts like 2, and without an alias the setting makes no difference.
  if (!short_alias || file_name_api >= 2) return {std::string(name), {}};
  if (file_name_api == 0) return {*short_alias, std::string(name)};
  return {std::string(name), *short_alias};
}

DiskNames DiskNamesOf(std::string_view directory, std::string_view name,
                      std::uint8_t file_name_api) {
  std::string alias;
  std::optional<std::string> short_alias;
  if (platform::ShortName(JoinPath(directory, name), alias)) short_alias = alias;
  return ChooseDiskNames(name, short_alias, file_name_api);
}

}  // namespace arbolet
