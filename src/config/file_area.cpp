#include "config/file_area.h"

#include "platform/file_system.h"
#include "shell/path_helpers.h"

namespace arbolet {

namespace {

// The directory that holds the directory of `file`, with its separator:
// "/files/soft/files.bbs" gives "/files/". Empty when there is none.
std::string GrandparentDirectory(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  if (slash == std::string_view::npos) return {};
  const std::string_view directory = file.substr(0, slash);
  const std::size_t up = directory.rfind('/');
  if (up == std::string_view::npos) return {};
  return std::string(directory.substr(0, up + 1));
}

}  // namespace

void AddDirectory(DirectorySet& directories, std::string directory) {
  if (directories.contains(directory)) return;
  // "SOFT/" where only "Soft/" exists is found as "Soft/": the same
  // directory again. Both names existing side by side are two directories.
  const auto resolve = [](std::string_view path) {
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return platform::ResolveExisting(path);
  };
  const std::optional<std::string> resolved = resolve(directory);
  for (const std::string& held : directories)
    if (SameText(held, directory) && resolve(held) == resolved) return;
  directories.insert(std::move(directory));
}

std::unique_ptr<FileArea> NewAreaLike(const FileArea& model) {
  auto area = std::make_unique<FileArea>();
  area->FList_Format = model.FList_Format;
  area->Copy_Local = model.Copy_Local;
  area->Scan_NewFiles = model.Scan_NewFiles;
  area->Group = model.Group;
  area->Scan = model.Scan;
  area->Sorted = model.Sorted;
  area->AloneCmt = model.AloneCmt;
  area->DL_Security = model.DL_Security;
  area->UL_Security = model.UL_Security;
  area->List_Security = model.List_Security;
  area->Show_Security = model.Show_Security;

  const std::string directory = GrandparentDirectory(model.FileList);
  // An empty directory is no download directory: it would never load again.
  if (!directory.empty()) area->DLPath.insert(directory);
  area->ULPath = directory;
  area->FileList = JoinPath(directory, "files.bbs");
  return area;
}

}  // namespace arbolet
