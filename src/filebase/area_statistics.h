#pragma once
// Counts of the area base: files and bytes per area, per group tag and in
// all. Comment entries do not count; missing files count as files but add
// no bytes; virtual areas count in their group but not in the totals.

#include <cstdint>
#include <string>
#include <vector>

#include "config/area_base.h"

namespace arbolet {

struct GroupStatistics {
  std::string Group;  // the areas' Group tag
  std::uint64_t Files = 0;
  std::uint64_t Bytes = 0;
};

struct BaseStatistics {
  // In CompareNoCase order of the tag, one per tag.
  std::vector<GroupStatistics> Groups;
  std::uint64_t Files = 0;
  std::uint64_t Bytes = 0;
};

// Counts every area's entries into its FileCount and ByteTotal and returns
// the groups and the totals.
BaseStatistics ComputeStatistics(AreaBase& base);

}  // namespace arbolet
