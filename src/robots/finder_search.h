#pragma once
// The search of a file-search request over the node's file areas. What it
// finds is gathered in a separate area base, which stands in for the node's
// while the finder script writes the answer: one area per area that holds a
// match, of the same name and directories, holding copies of the matching
// entries with what the disk says of their files.

#include "config/area_base.h"
#include "robots/finder_terms.h"

namespace arbolet {

// Tests every file entry of every area of `base` (in base order) and adds
// each one that `matcher` matches and whose file is in one of its area's
// directories to `result`: the first directory (in DLPath order) that holds
// the file gives the copy its size and time. An entry whose file is on no
// disk is left out. The areas of `result` are made on first use: the
// source's name and directories, Sorted Yes, AloneCmt No, no list file.
// Whatever raises on the way leaves in `result` what was found before.
void FindFiles(const AreaBase& base, const FinderMatcher& matcher, AreaBase& result);

}  // namespace arbolet
