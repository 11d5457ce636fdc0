/*
 * Recounts the base, then erases areas, in that order because the filter reads the FileCount just
 * set.
 */
#include "filebase/area_pruning.h"

#include <vector>

namespace arbolet {

BaseStatistics RemoveVirtualAndEmptyAreas(AreaBase& base) {
  BaseStatistics statistics = ComputeStatistics(base);
  std::erase_if(base.Areas(), [](const std::unique_ptr<FileArea>& area) {
    return area->Virtual || area->FileCount == 0;
  });
  return statistics;
}

}  // namespace arbolet
