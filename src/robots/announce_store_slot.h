#pragma once
// The program's one announcement store. A GEN run loads it when it first
// needs it (to forget a replaced file, or to filter the new files), changes
// it in memory and saves it at its end, which also empties the slot. A run
// that ends with an error before saving leaves the store in the slot, and
// the next GEN run of the same program run goes on with it.

#include "robots/announce_store.h"

namespace arbolet {

// The store in memory, or null until LoadAnnounceStore and after
// SaveAnnounceStore.
AnnounceStore* CurrentAnnounceStore();

// Makes sure the store is in memory and returns it. The store file is the
// program file ".Ann". A file that cannot be opened is logged (text 355 at
// level 4); one that cannot be read (wrong signature or version, damaged)
// is reported through ReportError (text 352 with the reason) and gives an
// empty store that is not Modified, so it replaces the file only when the
// run records something. Without a file, or one that could not be opened,
// the store is a new empty one (text 388 at level 3). Raises nothing but
// the catalogue's Abort.
AnnounceStore& LoadAnnounceStore();

// When a store is in memory: writes it when it is Modified, replacing the
// file atomically (a crash leaves the old file or the new one), and then
// discards it in either case. A file that cannot be written is logged
// (text 357 at level 4) and the old file stays as it was, so the files
// recorded in this run are announced again next time. Raises nothing but
// the catalogue's Abort.
void SaveAnnounceStore();

}  // namespace arbolet
