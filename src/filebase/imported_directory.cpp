/*
 * Brings a directory to the form in which it is stored, finds the area that already holds it, and
 * builds a new area for it. ImportedDirectory has to come first, because ImportedArea relies on
 * the separator it puts at the end.
 */
#include "filebase/imported_directory.h"

#include <optional>

#include "config/area_base.h"
#include "config/stored_text.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr std::string_view kListName = "files.bbs";

std::optional<std::string> Resolved(std::string_view directory) {
  // Drops the closing slash before links are resolved; the size test keeps the root "/" from
  // becoming empty.
  if (directory.size() > 1 && directory.back() == '/') directory.remove_suffix(1);
  return platform::ResolveLinks(directory);
}

}  // namespace

std::string ImportedDirectory(std::string_view directory) {
  if (const std::optional<std::string> fault = StoredTextProblem(directory, {.Required = true}))
    throw Error(*fault);
  if (!platform::IsAbsolutePath(directory)) throw Error(GetText(1290));
  const std::optional<std::string> existing = platform::ResolveExisting(platform::FullPath(directory));
  if (!existing || !platform::DirectoryExists(*existing)) throw Error(GetText(452));
  std::string normal = AddSeparator(*existing);
  // The directory and its list are what the area control file will carry.
  for (const std::string& stored : {normal, normal + std::string(kListName)})
    if (const std::optional<std::string> fault = StoredTextProblem(stored)) throw Error(*fault);
  return normal;
}

FileArea* AreaOfDirectory(const AreaBase& base, const std::string& directory) {
  if (FileArea* area = base.FindAreaByDirectory(directory)) return area;
  const std::optional<std::string> place = Resolved(directory);
  // Two empty optionals compare equal, so without this return an unresolvable directory would
  // match any held one that cannot be resolved either.
  if (!place) return nullptr;
  for (const auto& area : base.Areas())
    for (const std::string& held : area->DLPath)
      if (Resolved(held) == place) return area.get();
  return nullptr;
}

std::unique_ptr<FileArea> ImportedArea(std::string name, const std::string& directory) {
  auto area = std::make_unique<FileArea>(std::move(name));
  area->DLPath.insert(directory);
  // "/files/new/" gives "/files/new/files.bbs"; without the closing slash it would be
  // "/files/newfiles.bbs".
  area->FileList = directory + std::string(kListName);
  return area;
}

}  // namespace arbolet
