#pragma once
// The announcement store: the files that have already been announced, one
// record per file and area, so that a file that counts as new for many days
// is announced once. It lives in memory for one GEN run between loading and
// saving (robots/announce_store_slot.h) and on disk in its own binary file
// (robots/announce_store_format.h).
//
// Records are kept in key order (robots/announced_file.h) without duplicate
// keys; lookups, insertions and removals are logarithmic, so a run that
// records tens of thousands of new files takes no quadratic step. The store
// also keeps the capacity that its file records (the file's layout is that
// of a streamed collection): a new store has room for 50 records, a loaded
// one the room its file gives, and either grows by 50 when it is full and
// never shrinks.

#include <cstddef>
#include <cstdint>
#include <set>

#include "robots/announced_file.h"

namespace arbolet {

struct FileArea;
struct FileEntry;

class AnnounceStore {
 public:
  using Records = std::set<AnnouncedFile, AnnouncedKeyLess>;

  static constexpr std::int32_t kDelta = 50;

  // An empty store with room for 50 records, not Modified.
  AnnounceStore() = default;
  // An empty store with the capacity a store file recorded (not below 0).
  explicit AnnounceStore(std::int32_t limit);

  std::size_t Count() const { return records_.size(); }
  // The capacity as the file records it: never below Count.
  std::int32_t Limit() const { return limit_; }
  // In key order.
  const Records& All() const { return records_; }

  bool Contains(const AnnouncedFile& key) const;
  // Adds the record and sets Modified; when a record of that key is there,
  // nothing changes and the result is false.
  bool Insert(AnnouncedFile record);
  // Removes the record of that key and sets Modified; false when there is
  // none.
  bool Remove(const AnnouncedFile& key);

  // Inserts the record of a file unless the file was announced before: its
  // key is there, or, for a name longer than 12 characters, a record of an
  // older store holds its first 12 characters with the file's very date.
  // True when the record went in (the file is to be announced).
  bool RecordIfNew(AnnouncedFile record);

  // Removes the record made from `entry` of `area`, if there is one (and an
  // older store's record that stands for it), so that a file replaced on
  // disk is announced again. Sets Modified when it removed one.
  void Forget(const FileArea& area, const FileEntry& entry);

  // Removes every record dated more than `new_files_age` calendar days
  // before `now` (local seconds); a record of exactly that age, or dated in
  // the future, stays. Sets Modified when it removed any.
  void Purge(std::int64_t now, int new_files_age);

  // Set by every change; the store file is written only when it is set.
  bool Modified = false;

 private:
  // The older store's record that `record`, a long name, may be.
  Records::const_iterator CutRecordOf(const AnnouncedFile& record) const;

  Records records_;
  std::int32_t limit_ = kDelta;
};

}  // namespace arbolet
