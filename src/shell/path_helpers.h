#pragma once
// Joining and checking the paths that the configuration names. The separator
// is "/"; there are no drive letters, so ":" is an ordinary character in a
// local path. Names that come from other systems go through NamePart first.

#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

// The directory with "/" appended; unchanged when empty or already ending
// with "/".
std::string AddSeparator(std::string_view directory);
// AddSeparator(directory) followed by the file-name part of `name` (after its
// last "/"): a directory part inside the name is dropped.
std::string JoinPath(std::string_view directory, std::string_view name);
// JoinPath of the program directory and the name.
std::string ProgramFile(std::string_view name);
// The name with `extension` (dot included) appended when its file-name part
// has no dot.
std::string DefaultExt(std::string_view name, std::string_view extension);
// The file-name part of a path, cut before its first dot: "arc.tar.gz" gives
// "arc".
std::string BaseName(std::string_view path);

// The file-name part of a name from another system (a TIC, an archive, a
// netmail): the text after the last "/", "\" or ":". Nothing when that part
// is empty, "." or "..", so that such a name can never lead outside the
// directory it is placed in.
std::optional<std::string> NamePart(std::string_view foreign_name);

enum class DirectoryCheck {
  kRequire,  // reading the configuration: a missing directory is an error
  kAsk,      // a dialog: offer to create a missing directory
};

// Accepts an empty directory or one that exists. A missing one raises Error
// with catalogue text 553 (kRequire), or (kAsk) asks with catalogue text 551
// in a warning box with Yes, No and Cancel and on Yes creates it, raising
// Error with catalogue text 552 when that fails. Returns false only when the
// sysop declined to create it.
bool CheckDirectory(std::string_view directory, DirectoryCheck check);
// Accepts an empty name or one whose full path's directory exists; else
// raises Error with catalogue text 553 formatted with the name.
void CheckFileDirectory(std::string_view name);
// An empty name stays empty; a name without a directory part is taken from
// the program directory. The file must exist, else Error with catalogue text
// 554 formatted with the name as passed in.
std::string ResolveProgramFile(std::string_view name);

}  // namespace arbolet
