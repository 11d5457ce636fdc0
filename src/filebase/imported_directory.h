#pragma once
// Directories named by the files of other programs, made into the form the
// area base holds and compared with the directories it holds already. A
// directory from elsewhere is taken only when it is absolute, exists, and
// can be written to the area control file with its description list's
// name; it is normalised ("." and ".." and doubled separators gone, the
// letters of the name the file system holds, the separator at the end)
// before it is compared, so two spellings of one directory make one area.

#include <memory>
#include <string>
#include <string_view>

namespace arbolet {

class AreaBase;
struct FileArea;

// `directory` in that form. Raises Error with the reason, for the log: text
// 1290 (not absolute), 452 (no such directory), or what StoredTextProblem
// says of the directory or of its "files.bbs" (a path too long to store is
// refused, never cut).
std::string ImportedDirectory(std::string_view directory);

// The area that holds `directory` (normalised as above) among its download
// directories: in these letters, in others, or as another path to the same
// place (symbolic links resolved); null when none does.
FileArea* AreaOfDirectory(const AreaBase& base, const std::string& directory);

// A new area named `name` whose only download directory is `directory`
// (normalised as above), with its "files.bbs" there. The list is read from
// the directory when it is first needed, so a list that is there already
// is kept.
std::unique_ptr<FileArea> ImportedArea(std::string name, const std::string& directory);

}  // namespace arbolet
