#include "filebase/list_backups.h"

#include "platform/file_system.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Empties the backup place of `level`: its copy moves one level up, or goes
// when `level` is the highest.
void MakeRoom(std::string_view list_path, int level, int highest_level) {
  const std::string backup = BackupPath(list_path, level);
  if (!platform::FileExists(backup)) return;
  if (level >= highest_level) {
    platform::DeleteFileForced(backup);
    return;
  }
  MakeRoom(list_path, level + 1, highest_level);
  const std::string higher = BackupPath(list_path, level + 1);
  if (!platform::MoveFileReplacing(backup, higher))
    throw IoError(higher + ": " + platform::LastErrorText());
}

}  // namespace

std::string BackupPath(std::string_view list_path, int level) {
  const std::size_t name_start = list_path.rfind('/') + 1;  // 0 without a directory
  std::size_t dot = list_path.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) dot = list_path.size();
  return std::string(list_path.substr(0, dot)) + ".BA" + std::to_string(level);
}

void RotateBackups(std::string_view list_path, int highest_level) {
  if (highest_level <= 0 || !platform::FileExists(list_path)) return;
  MakeRoom(list_path, 1, highest_level);
  // A copy, not a move: the list stays in place until the new one is renamed
  // over it, so a crash in between never leaves the area without its list.
  const std::string first = BackupPath(list_path, 1);
  if (!platform::CopyFileReplacing(list_path, first))
    throw IoError(first + ": " + platform::LastErrorText());
}

}  // namespace arbolet
