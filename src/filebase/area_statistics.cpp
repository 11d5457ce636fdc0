/*
 * Counts files and bytes in one pass, adding each area's sums to its group and, unless the area is
 * virtual, to the totals.
 */
#include "filebase/area_statistics.h"

#include <algorithm>

#include "text/case_table.h"

namespace arbolet {

namespace {

GroupStatistics& GroupOf(std::vector<GroupStatistics>& groups, const std::string& tag) {
  // Binary search works because new groups are inserted at the place found. Tags that differ only
  // in case share a group under the first spelling met.
  const auto at = std::lower_bound(groups.begin(), groups.end(), tag,
                                   [](const GroupStatistics& group, const std::string& key) {
                                     return CompareNoCase(group.Group, key) < 0;
                                   });
  if (at != groups.end() && CompareNoCase(at->Group, tag) == 0) return *at;
  return *groups.insert(at, GroupStatistics{tag, 0, 0});
}

}  // namespace

BaseStatistics ComputeStatistics(AreaBase& base) {
  BaseStatistics statistics;
  for (const auto& area : base.Areas()) {
    // Fetched anew for each area, since inserting a group can move the others.
    GroupStatistics& group = GroupOf(statistics.Groups, area->Group);
    area->FileCount = 0;
    area->ByteTotal = 0;
    for (const auto& entry : area->Entries.All()) {
      if (entry->IsComment()) continue;
      ++area->FileCount;
      if (!entry->IsMissing()) area->ByteTotal += entry->Size;
    }
    if (!area->Virtual) {
      statistics.Files += area->FileCount;
      statistics.Bytes += area->ByteTotal;
    }
    group.Files += area->FileCount;
    group.Bytes += area->ByteTotal;
  }
  return statistics;
}

}  // namespace arbolet
