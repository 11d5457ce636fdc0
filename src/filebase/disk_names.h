#pragma once
// Which of a disk file's two names is the name it is listed by, and which is
// kept as its other name, by the configuration's FileNameApi:
//
//   FileNameApi  file with a short alias            file without one
//   0            FileName = alias, LongName = name  FileName = name
//   1            FileName = name, LongName = alias  FileName = name
//   2            FileName = name                    FileName = name
//
// POSIX gives no short aliases, so there every file is one without; Windows
// gives them to names that are no 8.3 names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

struct DiskNames {
  std::string FileName;
  std::string LongName;  // empty when the file has no other name
};

DiskNames ChooseDiskNames(std::string_view name, const std::optional<std::string>& short_alias,
                          std::uint8_t file_name_api);

// The names of the file `name` in `directory`, asking the system for its
// short alias.
DiskNames DiskNamesOf(std::string_view directory, std::string_view name,
                      std::uint8_t file_name_api);

}  // namespace arbolet
