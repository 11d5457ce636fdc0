#pragma once
// The description of a list entry as the browser's editor holds it: its
// lines, each followed by CR LF; and the editor's text put back into the
// entry.

#include <string>
#include <string_view>

#include "config/file_entry.h"

namespace arbolet::ui {

std::string DescriptionText(const FileEntry& entry);

// Replaces the entry's lines by the lines of `text` (ended by CR LF, a lone
// CR or a lone LF; each cut to 255 characters), added through the
// bad-string filter, then tidied. A file entry left without a description
// gets the default one. A comment entry stays a comment when the list is
// read back: each of its lines starts with one to twelve blanks (a line
// without a leading blank gets one, more than twelve are cut to twelve),
// and an emptied comment keeps no lines at all.
void CommitDescription(FileEntry& entry, std::string_view text);

}  // namespace arbolet::ui
