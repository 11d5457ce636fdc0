/*
 * Chooses the directory for the program's own files and, for an installed program, creates it on
 * first use. The choice only weighs the clues it is given and changes nothing on disk; its result
 * is then handed to the call that makes the directory. That call fills a directory under a
 * temporary name with the default files and renames it into place. Until the rename succeeds,
 * leaving the function by any return or exception removes the temporary directory.
 */
#include "platform/program_directory.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/file_system.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

// Stops at one character, so "/" stays the root instead of becoming empty, while "/usr/bin//"
// becomes "/usr/bin".
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
  return path;
}

std::string Joined(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
  return path + std::string(name);
}

bool HoldsOwnFile(const ProgramPlaceClues& clues, std::string_view extension) {
  return FileExists(Joined(clues.ExecutableDirectory, clues.Name + std::string(extension)));
}

bool EndsWithText(std::string_view name, std::string_view ending) {
  // The name must be longer than the ending: "a.scr" matches ".scr", a file named just ".scr" does
  // not. The size test also keeps the subtraction from wrapping round.
  return name.size() > ending.size() && SameText(name.substr(name.size() - ending.size()), ending);
}

// The reason comes from errno, so call this before anything else can change it.
IoError SystemFailure(std::string_view path) { return IoError(std::string(path) + ": " + LastErrorText()); }

// The directory being made under its temporary name; taken away again,
// with what was copied into it, unless it was renamed into place.
class DirectoryUnderConstruction {
 public:
  explicit DirectoryUnderConstruction(const ProgramPlace& place) : final_(place.Directory) {
    const auto system = SystemPath(final_);
    if (!system) throw SystemFailure(final_);
    std::string made;
    if (!MakeFreshDirectory(*system, made)) throw SystemFailure(final_);
    system_path_ = made;
    // The suffix is cut at the length of the system form, not of final_: a Cyrillic letter is one
    // byte in CP866 but two in UTF-8.
    path_ = final_ + made.substr(system->size());
  }
  ~DirectoryUnderConstruction() {
    if (placed_) return;
    try {
      // Deleting plain files is enough, as CopyMissingDefaults puts nothing else here.
      for (const FileInfo& file : ListDirectory(path_, Entries::kFilesOnly)) DeleteFileForced(Joined(path_, file.Name));
    } catch (const Error&) {
      // What cannot be listed cannot be removed either; the directory stays.
    }
    RemoveDirectory(path_);
  }
  DirectoryUnderConstruction(const DirectoryUnderConstruction&) = delete;
  DirectoryUnderConstruction& operator=(const DirectoryUnderConstruction&) = delete;

  const std::string& Path() const { return path_; }

  // False when another run put its own directory there first.
  bool Place() {
    const auto system = SystemPath(final_);
    if (!system) throw SystemFailure(final_);
    if (!RenameDirectory(system_path_, *system)) {
      // Losing the race leaves placed_ false, so the destructor clears away this run's copy and
      // the other directory stays.
      if ((errno == EEXIST || errno == ENOTEMPTY) && DirectoryExists(final_)) return false;
      throw SystemFailure(final_);
    }
    placed_ = true;
    // The rename went past the directory listings, so both names are reported to them.
    NoteRemoved(system_path_);
    NoteAdded(*system);
    return true;
  }

 private:
  std::string final_;
  std::string path_;         // CP866
  std::string system_path_;  // the same in the system's set
  bool placed_ = false;
};

}  // namespace

ProgramPlace ChooseProgramDirectory(const ProgramPlaceClues& clues) {
  if (clues.Variable && !clues.Variable->empty())
    return {WithoutTrailingSeparators(FullPath(*clues.Variable)), ProgramHome::kVariable};
  const std::string executable = WithoutTrailingSeparators(clues.ExecutableDirectory);
  if (HoldsOwnFile(clues, ".Res") || HoldsOwnFile(clues, ".Cfg")) return {executable, ProgramHome::kExecutable};
  if (clues.UserHome && !clues.UserHome->empty())
    return {Joined(WithoutTrailingSeparators(FullPath(*clues.UserHome)), kUserProgramDirectory), ProgramHome::kUser};
  return {executable, ProgramHome::kUnknown};
}

bool MakeUserProgramDirectory(const ProgramPlace& place, std::string_view defaults, std::string_view extension) {
  if (place.Home == ProgramHome::kUnknown)
    throw Error(std::string("Каталог программы неизвестен: задайте его в ARBOLET_HOME (или задайте HOME)"_oem));
  if (place.Home != ProgramHome::kUser || DirectoryExists(place.Directory)) return false;
  if (GetFileInfo(place.Directory)) {
    // The lookup succeeded and left no error to report, so the reason is set by hand.
    errno = ENOTDIR;
    throw SystemFailure(place.Directory);
  }
  DirectoryUnderConstruction made(place);
  CopyMissingDefaults(made.Path(), defaults, extension);
  return made.Place();
}

std::vector<std::string> CopyMissingDefaults(std::string_view directory, std::string_view defaults,
                                             std::string_view extension) {
  std::vector<std::string> copied;
  if (!DirectoryExists(defaults)) return copied;
  const std::string from(defaults);
  const std::string to(directory);
  for (const FileInfo& file : ListDirectory(from, Entries::kFilesOnly)) {
    if (!EndsWithText(file.Name, extension)) continue;
    const std::string copy = Joined(to, file.Name);
    // Found in any letter case: the sysop's AllFiles.scr stays his.
    if (GetFileInfo(copy)) continue;
    if (!CopyFileReplacing(Joined(from, file.Name), copy)) throw SystemFailure(copy);
    // Recorded only after the copy succeeded; when a later one throws, the caller gets no list.
    copied.push_back(file.Name);
  }
  return copied;
}

}  // namespace arbolet::platform
