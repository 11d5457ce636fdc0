/*
 * Builds and checks the paths by which the shell finds its files. The text functions work on the
 * platform's separator and touch no disk, except that ProgramFile asks for the program's
 * directory; NamePart alone accepts the separators of other systems. The checking functions ask
 * the platform layer and throw Error with a catalogue text when something required is missing.
 */
#include "shell/path_helpers.h"

#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr char kSeparator = platform::kSeparator;

// A path that ends in a separator gives an empty name.
std::string_view FileNamePart(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  return last == std::string_view::npos ? path : path.substr(last + 1);
}

bool HasDirectoryPart(std::string_view name) {
  return name.find(kSeparator) != std::string_view::npos;
}

}  // namespace

// An empty directory stays empty, so JoinPath("", "a.txt") remains the relative "a.txt" and does
// not move to the root.
std::string AddSeparator(std::string_view directory) {
  if (directory.empty() || directory.back() == kSeparator) return std::string(directory);
  return std::string(directory) + kSeparator;
}

// Any directory in `name` is dropped: with "/" as separator, "out" and "in/a.txt" give
// "out/a.txt".
std::string JoinPath(std::string_view directory, std::string_view name) {
  return AddSeparator(directory) + std::string(FileNamePart(name));
}

std::string ProgramFile(std::string_view name) {
  return JoinPath(platform::ProgramDirectory(), name);
}

// Only the file name is searched, so a dot in a directory does not count: "my.dir/list" still gets
// the extension. A name ending in a dot is left as it is.
std::string DefaultExt(std::string_view name, std::string_view extension) {
  if (FileNamePart(name).find('.') != std::string_view::npos) return std::string(name);
  return std::string(name) + std::string(extension);
}

// Cuts at the first dot: "a.tar.gz" gives "a", and ".cfg" gives an empty string.
std::string BaseName(std::string_view path) {
  const std::string_view file_name = FileNamePart(path);
  return std::string(file_name.substr(0, file_name.find('.')));
}

// Splits at either slash or a colon on every platform: "C:\IN\A.ZIP" gives "A.ZIP". Names that end
// in a separator or in "." or ".." as last part give nothing.
std::optional<std::string> NamePart(std::string_view foreign_name) {
  const std::size_t last = foreign_name.find_last_of("/\\:");
  const std::string_view part =
      last == std::string_view::npos ? foreign_name : foreign_name.substr(last + 1);
  if (part.empty() || part == "." || part == "..") return std::nullopt;
  return std::string(part);
}

bool CheckDirectory(std::string_view directory, DirectoryCheck check) {
  if (directory.empty() || platform::DirectoryExists(directory)) return true;
  if (check == DirectoryCheck::kRequire) throw Error(FormatText(553, {directory}));
  // A run without an operator gets No here, so the directory is not created and the result is
  // false.
  const MessageResult answer = MessageBox(FormatText(551, {directory}), MessageKind::kWarning,
                                          kButtonYes | kButtonNo | kButtonCancel);
  if (answer != MessageResult::kYes) return false;
  if (!platform::CreateDirectory(directory)) throw Error(FormatText(552, {directory}));
  return true;
}

void CheckFileDirectory(std::string_view name) {
  if (name.empty()) return;
  const std::string full = platform::FullPath(name);
  const std::size_t last = full.rfind(kSeparator);
  // For a file directly under the root, such as "/a.txt", the part before the separator is empty,
  // so the root itself is checked.
  const std::string directory = last == 0 ? std::string(1, kSeparator) : full.substr(0, last);
  if (last == std::string::npos || !platform::DirectoryExists(directory))
    throw Error(FormatText(553, {name}));
}

std::string ResolveProgramFile(std::string_view name) {
  if (name.empty()) return {};
  // A bare name is looked up beside the program; one with a separator is used exactly as given.
  std::string path = HasDirectoryPart(name) ? std::string(name) : ProgramFile(name);
  if (!platform::FileExists(path)) throw Error(FormatText(554, {name}));
  return path;
}

}  // namespace arbolet
