/*
 * Keeps the announced records in a sorted set and notes in Modified whether it changed. A call
 * that really adds or removes a record sets the flag; one that finds nothing to do leaves it as it
 * was. RecordIfNew and Forget look in two places, under the whole name and, through CutRecordOf,
 * under its first 12 characters.
 */
#include "robots/announce_store.h"

#include <algorithm>

#include "shell/time_helpers.h"

namespace arbolet {

AnnounceStore::AnnounceStore(std::int32_t limit) : limit_(std::max<std::int32_t>(limit, 0)) {}

bool AnnounceStore::Contains(const AnnouncedFile& key) const { return records_.contains(key); }

bool AnnounceStore::Insert(AnnouncedFile record) {
  const auto place = records_.lower_bound(record);
  if (place != records_.end() && CompareAnnouncedKeys(*place, record) == 0) return false;
  // One step is enough, since the limit is never below the count: with 50 of 50 places taken, the
  // next record makes the limit 100.
  if (records_.size() >= static_cast<std::size_t>(limit_)) limit_ += kDelta;
  records_.insert(place, std::move(record));
  Modified = true;
  return true;
}

bool AnnounceStore::Remove(const AnnouncedFile& key) {
  if (records_.erase(key) == 0) return false;
  Modified = true;
  return true;
}

AnnounceStore::Records::const_iterator AnnounceStore::CutRecordOf(const AnnouncedFile& record) const {
  if (record.Name.size() <= kCutNameLength) return records_.end();
  // Date 0 serves because the key leaves the date out.
  const auto found = records_.find(AnnouncedFile{record.Name.substr(0, kCutNameLength), 0, record.AreaCrc});
  if (found == records_.end() || !found->Cut || found->Date != record.Date) return records_.end();
  return found;
}

bool AnnounceStore::RecordIfNew(AnnouncedFile record) {
  if (Contains(record) || CutRecordOf(record) != records_.end()) return false;
  return Insert(std::move(record));
}

void AnnounceStore::Forget(const FileArea& area, const FileEntry& entry) {
  const AnnouncedFile key = MakeAnnouncedFile(area, entry);
  if (const auto cut = CutRecordOf(key); cut != records_.end()) {
    records_.erase(cut);
    Modified = true;
  }
  Remove(key);
}

void AnnounceStore::Purge(std::int64_t now, int new_files_age) {
  const std::int64_t today = StartOfDay(now);
  const auto removed = std::erase_if(records_, [&](const AnnouncedFile& record) {
    // Hours do not count: with an age of 10, a record of 23:00 ten days back stays.
    return (today - StartOfDay(record.Date)) / kSecondsPerDay > new_files_age;
  });
  if (removed > 0) Modified = true;
}

}  // namespace arbolet
