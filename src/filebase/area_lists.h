#pragma once
// An area's description list: reading it from the area's FileList once,
// writing it back, looking entries up and inserting them by the area's
// effective Sorted and UseAloneCmt (the area's own value, or the
// configuration's when the area says Default), sorting, dropping entries of
// missing files and finding the files on disk. Everything follows the
// current configuration (CurrentConfig) and logs through the current log.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "config/file_area.h"
#include "config/file_entry.h"

namespace arbolet {

bool EffectiveSorted(const FileArea& area);
bool EffectiveUseAloneCmt(const FileArea& area);

// Reads the list file into the area's entries, once: nothing when the list
// was read before. Without a list path, logs catalogue text 801 at level 5
// and reads nothing. A missing file is logged with text 802 at level 4 and
// leaves the list empty (it is created when written). Otherwise every entry
// is tidied and the runs sorted. A line with an unclosed quote is logged
// with the file and the line number (text 555, level 5) and raises
// ListQuoteError (text 555) to the caller with the entries before that line
// in the list; the list is then marked so that it is never written back.
void ReadList(FileArea& area);

// Writes the entries back when the list was read and ReadOnly is not set,
// replacing the file atomically; the backups (BAK_Level) are rotated once
// the new list is complete, just before it takes the old one's place. A
// list whose new bytes are the old ones is left as it is, backups and all.
// The entries are brought into the form the file holds (see
// description_list_writer.h): lines cut, names no list can hold left out.
// Without a list path, logs text 801 at level 5. A list whose reading
// stopped at a bad line is not written: the bad line is logged again
// (text 555 with the file and line number, level 5) and the file stays as
// it is. Raises IoError when the file or a backup cannot be written; the old
// list is then in place. True when the file now holds the entries (written,
// or left as it was because it held them already).
bool WriteList(FileArea& area);

// The entry listed under `name` (SameText), the first in list order; null
// when there is none. It is found whatever the comments between the runs of
// a sorted list.
FileEntry* FindEntry(const FileArea& area, std::string_view name);
// The entry listed under `name` byte for byte, or null.
FileEntry* FindEntryExactly(const FileArea& area, std::string_view name);

// Appends the entry (an area that is not sorted or uses alone comments), or
// inserts it at its place in name order in the last run of files (before a
// closing comment); in the second case an entry of a name already listed
// (in any letter case, or byte for byte when case twins are allowed) is not
// inserted: it is destroyed and the result is null. Otherwise the result is
// the inserted entry.
FileEntry* InsertEntry(FileArea& area, std::unique_ptr<FileEntry> entry,
                       DescriptionList::CaseTwins twins = DescriptionList::CaseTwins::kRefused);

// Sorts the runs of file entries between comments, when the area is sorted.
void SortRuns(FileArea& area);

// Removes the entries whose files were not found, logging each with
// catalogue text 803 at level 1.
void DropMissing(FileArea& area);

// Looks every entry's file up in the area's directories, once per reading
// of the list (text 804 at level 1 first): the first directory that holds a
// regular file of that name (in any letter case; hidden files do not
// count) gives the entry its size, time and other name. Entries whose files
// are found nowhere stay as they are.
void LocateFiles(FileArea& area);

// The same lookup for one entry; the full path of its file, or nothing when
// no directory holds it (the entry then stays as it is). The path names the
// file as its directory holds it, so that it also serves programs that look
// names up letter for letter.
std::optional<std::string> LocateEntry(const FileArea& area, FileEntry& entry);

// The first directory of the area joined with `name`. Raises Error with
// catalogue text 805 when the area has no directory.
std::string FilePath(const FileArea& area, std::string_view name);

}  // namespace arbolet
