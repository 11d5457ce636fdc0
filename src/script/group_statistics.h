#pragma once
// Looking up and adding the per-group sums of the statistics that a script
// runs with. The groups stay in CompareNoCase order of their tags, one per
// tag, as ComputeStatistics makes them.

#include <string_view>

#include "filebase/area_statistics.h"

namespace arbolet {

// The sums of the group with that tag (CompareNoCase), or null.
const GroupStatistics* FindGroup(const BaseStatistics& statistics, std::string_view tag);
// The sums of the group, added with zero sums at its place when missing.
GroupStatistics& GroupOf(BaseStatistics& statistics, std::string_view tag);

}  // namespace arbolet
