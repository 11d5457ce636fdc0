#pragma once
// Paths in the system's character set, and how a CP866 path finds the file
// that a directory really holds: each component as given when it exists,
// else the one equal to it under the CP866 case table. Internal to the
// platform layer; the public operations of file_system.h are built on it.
//
// Functions that return nothing leave the reason in errno.

#include <optional>
#include <string>
#include <string_view>

namespace arbolet::platform {

// The system form of a CP866 path; nothing (EILSEQ) when a character has no
// form in the system's set, (EINVAL) when the path holds a zero byte, or
// (ENOENT) when it is empty.
std::optional<std::string> SystemPath(std::string_view cp866);

struct PathParts {
  std::string Directory;  // empty for a bare name (the current directory)
  std::string Name;
};
// Splits off the last component (trailing separators ignored); the
// directory of "/a" is "/".
PathParts SplitPath(const std::string& path);
std::string JoinSystemPath(const std::string& directory, const std::string& name);

// `root` (a drive, or empty) and the components of `rest` ("/" between
// them), with empty and "." components left out and each ".." taking the
// one before it away (never the root); `root` + "/" when none is left.
std::string NormalizedPath(const std::string& root, std::string_view rest);

// The existing file or directory, or nothing (ENOENT). A dangling symbolic
// link exists: its name is in the directory.
std::optional<std::string> ResolveSystemPath(const std::string& path);

// The path under which a file about to be created or replaced goes: the
// directories resolved, and the name of an existing file that equals the
// last component without regard to case, else the name as given.
std::string TargetSystemPath(const std::string& path);

// CP866 shorthands of the two above.
std::optional<std::string> ExistingPath(std::string_view cp866);
std::optional<std::string> TargetPath(std::string_view cp866);

// The CP866 form of a system path that came from CP866 names and
// directory entries with a CP866 form (so it converts exactly).
std::string Cp866Path(const std::string& system_path);

// Directory listings follow the program's own changes through these.
void NoteAdded(const std::string& system_path);
void NoteRemoved(const std::string& system_path);
void NoteBeforeChange(const std::string& system_path);

}  // namespace arbolet::platform
