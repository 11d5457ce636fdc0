#include "robots/announce_filter.h"

#include "config/config.h"
#include "filebase/area_pruning.h"
#include "robots/announce_store_slot.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/time_helpers.h"

namespace arbolet {

namespace {

constexpr int kFilteringText = 353;

}  // namespace

BaseStatistics FilterAnnounced(AnnounceStore& store, AreaBase& base, int new_files_age, std::int64_t now) {
  LogLine(GetText(kFilteringText), 1);
  store.Purge(now, new_files_age);
  for (const auto& area : base.Areas()) {
    // One call answers both questions: a file announced before leaves the
    // model, a new one is recorded.
    area->Entries.RemoveIf(
        [&](const FileEntry& entry) { return !store.RecordIfNew(MakeAnnouncedFile(*area, entry)); });
  }
  return RemoveVirtualAndEmptyAreas(base);
}

BaseStatistics FilterAnnounced(AreaBase& base) {
  return FilterAnnounced(LoadAnnounceStore(), base, CurrentConfig()->NewFilesAge, NowSeconds());
}

}  // namespace arbolet
