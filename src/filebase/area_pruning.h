#pragma once
// The last step of cutting the area base down to the files a new-files list
// or report shows: once entries have been taken out of the areas, the
// statistics are counted again and the areas that have nothing to show go.

#include "config/area_base.h"
#include "filebase/area_statistics.h"

namespace arbolet {

// Recomputes the statistics (ComputeStatistics), then removes from the base
// every virtual area and every area left without file entries (comment
// entries do not count), keeping the order of the others. Returns the
// statistics as counted before the removal: the kept areas' counts and the
// totals are those of the base as it is left, while a group's sums still
// include its removed virtual areas.
//
// The removed areas are destroyed, so echoes that receive into them point
// at nothing afterwards: the base is a model for lists and reports from
// here on, to be discarded and never saved.
BaseStatistics RemoveVirtualAndEmptyAreas(AreaBase& base);

}  // namespace arbolet
