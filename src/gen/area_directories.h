#pragma once
// The directories of all the node's areas as the file system resolves them
// (every link, "." and ".." taken out): the only places that a link lying
// in an area may lead to. A link elsewhere would publish whatever it points
// at, /etc/passwd as well as another node's files, and offer it for file
// requests.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace arbolet {

class AreaBase;

class AreaDirectories {
 public:
  // The base must outlive this; its directories are resolved on first need,
  // since most areas hold no link at all.
  explicit AreaDirectories(const AreaBase& base) : base_(base) {}

  // Whether the file `resolved_path` (a path without links) lies directly
  // in one of the areas' directories.
  bool Holds(std::string_view resolved_path) const;

 private:
  const AreaBase& base_;
  mutable std::optional<std::unordered_set<std::string>> resolved_;
};

}  // namespace arbolet
