#pragma once
// The numbered backups of a description list. The backup of level n is the
// list's path with its extension replaced by ".BA" and n ("files.bbs" gives
// "files.BA1", "files.BA2", ...; a name without an extension gets one).
// Rotating shifts every copy one level up and the list itself to level 1;
// the copy beyond the highest level is deleted.

#include <string>
#include <string_view>

namespace arbolet {

std::string BackupPath(std::string_view list_path, int level);

// Makes the list its level-1 backup after shifting the backups there are:
// level n goes to level n + 1 below `highest_level`, the one of
// `highest_level` is deleted. The list itself is copied, not moved, and
// stays in place for the new list to replace. Nothing when `highest_level` is 0 or below or
// the list does not exist. Raises IoError with the backup's path and the
// system's reason when a copy cannot be moved, so that a list is never
// replaced while its old contents have nowhere to go.
void RotateBackups(std::string_view list_path, int highest_level);

}  // namespace arbolet
