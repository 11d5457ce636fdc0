/*
 * Finds a group's sums by binary search over the tag-ordered vector and, for GroupOf, inserts a
 * missing group where the search ended, so the order the search depends on is kept.
 */
#include "script/group_statistics.h"

#include <algorithm>
#include <string>

#include "text/case_table.h"

namespace arbolet {

namespace {

std::vector<GroupStatistics>::const_iterator LowerBound(const std::vector<GroupStatistics>& groups,
                                                        std::string_view tag) {
  return std::lower_bound(groups.begin(), groups.end(), tag,
                          [](const GroupStatistics& group, std::string_view key) {
                            return CompareNoCase(group.Group, key) < 0;
                          });
}

}  // namespace

const GroupStatistics* FindGroup(const BaseStatistics& statistics, std::string_view tag) {
  const auto at = LowerBound(statistics.Groups, tag);
  // The search stops at the first tag not below the wanted one, which may be a later tag or the
  // end, so equality is tested separately.
  if (at == statistics.Groups.end() || CompareNoCase(at->Group, tag) != 0) return nullptr;
  return &*at;
}

GroupStatistics& GroupOf(BaseStatistics& statistics, std::string_view tag) {
  const auto at = LowerBound(statistics.Groups, tag);
  const auto index = at - statistics.Groups.begin();
  if (at != statistics.Groups.end() && CompareNoCase(at->Group, tag) == 0)
    return statistics.Groups[static_cast<std::size_t>(index)];
  // Insertion can move the elements, so pointers and references obtained earlier from FindGroup or
  // GroupOf must not be kept across it.
  return *statistics.Groups.insert(statistics.Groups.begin() + index,
                                   GroupStatistics{std::string(tag), 0, 0});
}

}  // namespace arbolet
