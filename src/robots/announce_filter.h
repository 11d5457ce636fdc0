#pragma once
// The step of a GEN run that keeps new files from being announced twice: it
// takes the area base, already cut down to the new files, and leaves in it
// only the files that the announcement store has not recorded yet,
// recording them as it goes. A file counts as announced from this step on,
// whatever happens to the reports afterwards.

#include <cstdint>

#include "config/area_base.h"
#include "filebase/area_statistics.h"
#include "robots/announce_store.h"

namespace arbolet {

// Logs catalogue text 353 at level 1; purges the store's records older than
// `new_files_age` days before `now` (local seconds); then, for every area
// in base order (virtual ones included) and every entry in list order,
// removes the entry when the store holds its key and records it otherwise.
// Last, as the new-files reduction ends, recomputes the statistics and
// removes the virtual areas and the areas left without files
// (RemoveVirtualAndEmptyAreas, whose statistics it returns).
BaseStatistics FilterAnnounced(AnnounceStore& store, AreaBase& base, int new_files_age, std::int64_t now);

// The same on the program's store (loaded when it is not in memory), with
// the current configuration's NewFilesAge and the current local time.
BaseStatistics FilterAnnounced(AreaBase& base);

}  // namespace arbolet
