#pragma once
// Areas from a directory tree: every directory below a root becomes a file
// area named by its path under the root, its components joined with "\"
// ("soft\dos"), with the directory as its download directory and its
// "files.bbs" there.

#include <string_view>

#include "filebase/import_counts.h"

namespace arbolet {

class AreaBase;

// Walks the tree below `root` (an absolute directory) depth first, each
// directory's subdirectories in name order, and adds an area for every
// subdirectory that no area names or holds yet; the base is marked
// modified when one is added. Skipped, and counted so: a directory that an
// area already names or holds (logged with text 453 at level 1, so a
// second import adds nothing and says so quietly), and a symbolic link to a
// directory, which is neither added nor followed (text 1288), since a link
// back up the tree would lead round for ever. Refused, counted, and logged
// with text 453 and the reason at level 4: a name or directory that the
// area control file cannot carry (too long to store is refused, never cut),
// a name that has no CP866 form, a directory that cannot be listed (its
// subdirectories are then not reached). The directories below a refused or
// skipped one are walked all the same. Ends with the counts in the log.
ImportCounts ImportAreaTree(AreaBase& base, std::string_view root);

}  // namespace arbolet
