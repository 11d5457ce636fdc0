#pragma once
// The description lists of the whole area base: reading and writing them
// all under the status box, dropping entries of missing files, and linking
// the magic names to the entries they stand for.

#include <functional>

#include "config/area_base.h"

namespace arbolet {

// Logs catalogue text 817 at level 3 and reads every area's list in base
// order under the status box (text 817) with a progress bar over the
// areas. An error of a list (ListQuoteError, IoError) goes to the caller;
// the lists before it are read.
void ReadAllLists(AreaBase& base);

// Nothing under ReadOnly; else as ReadAllLists with text 818 and WriteList,
// calling `written` (when given) for each area whose list is then on disk
// (WriteList returned true). An error of a list goes to the caller; `written`
// was called for the areas before it.
void WriteAllLists(AreaBase& base, const std::function<void(FileArea&)>& written = {});

// Logs text 819 at level 3 and drops the missing entries of every area.
void DropMissingAll(AreaBase& base);

// Loads the magic list; when there is one, logs text 824 at level 3 and
// points the entry that each record's target names (found by the target's
// directory among the areas' directories, and by its file name in that
// area's list) at the record. A record whose area or entry is not found is
// logged with text 823 at level 4.
void LinkMagicNames(AreaBase& base);

// Forgets the area's entries with every change made to them in memory and
// reads its list again from the file: the magic names that stand for its
// files are linked to the new entries, and the files looked up on disk. An
// error of the list (ListQuoteError) goes to the caller with the entries
// before the bad line in the list, which is then never written back.
void RereadList(AreaBase& base, FileArea& area);

// LoadAreaBase, ReadAllLists, LinkMagicNames, then the log window when the
// log has warnings.
AreaBase& LoadAreaBaseWithLists();

}  // namespace arbolet
