#include "filebase/describe.h"

#include <optional>
#include <string>

#include "filebase/description_sources.h"
#include "filebase/file_entry_operations.h"
#include "platform/file_system.h"
#include "shell/path_helpers.h"

namespace arbolet {

namespace {

// The file as the directory holds it: the entry's name may differ from it in
// letter case, and the external programs need the real one.
std::string FileIn(std::string_view directory, std::string_view name) {
  const std::string joined = JoinPath(directory, name);
  return platform::ResolveExisting(joined).value_or(joined);
}

// The sources in their order, given the files of the entry's display name
// and of its FileName as the directory holds them.
void DescribeFiles(const Config& config, const std::string& display_file, const std::string& file,
                   FileEntry& entry, ArchiveLibrary& library) {
  // An old description must not survive, even when no source finds a new one.
  entry.Lines.clear();
  entry.ResetCursor();
  const bool handled = DescribeFromLibrary(config, library, display_file, entry);
  if (!handled && HasNoDescription(entry)) DescribeFromArchiver(config, file, entry);
  if (HasNoDescription(entry)) DescribeFromTool(config, file, entry);
  if (HasNoDescription(entry)) SetDefaultDescription(entry);
}

}  // namespace

void Describe(std::string_view directory, FileEntry& entry) {
  Describe(directory, entry, SystemArchiveLibrary());
}

void Describe(std::string_view directory, FileEntry& entry, ArchiveLibrary& library) {
  const Config& config = EntryConfig();
  const std::string file = FileIn(directory, entry.FileName);
  const std::string display_file =
      entry.DisplayName() == entry.FileName ? file : FileIn(directory, entry.DisplayName());
  DescribeFiles(config, display_file, file, entry, library);
}

void DescribeFound(std::string_view directory, std::string_view disk_name, FileEntry& entry) {
  const Config& config = EntryConfig();
  const std::string file = JoinPath(directory, disk_name);
  DescribeFiles(config, file, file, entry, SystemArchiveLibrary());
}

}  // namespace arbolet
