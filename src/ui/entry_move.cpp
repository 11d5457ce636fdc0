/*
 * Carries one list entry, and its file when there is one, from one area to another. MoveEntry puts
 * its refusals first, then moves the file, and only then takes the entry out of the source list
 * and hands it to the target. RequireWhole and RequireFree turn a state that forbids the move into
 * an Error. Both lists are written last.
 */
#include "ui/entry_move.h"

#include <memory>
#include <string>

#include "filebase/area_lists.h"
#include "filebase/description_list_reader.h"
#include "platform/file_system.h"
#include "platform/new_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "text/error.h"

namespace arbolet::ui {

namespace {

void RequireWhole(const FileArea& area) {
  if (const auto& fault = area.Entries.Fault())
    throw Error(FormatText(1263, {area.Name, static_cast<std::int64_t>(fault->LineNumber)}));
}

// A file or directory of that name, in any letter case, stands there.
void RequireFree(const std::string& directory, const std::string& name) {
  if (platform::GetFileInfo(JoinPath(directory, name))) throw Error(FormatText(1265, {directory, name}));
}

}  // namespace

void MoveEntry(const Config& config, FileArea& source, std::size_t index, FileArea& target) {
  if (&target == &source) throw Error(GetText(203));
  if (config.ReadOnly) throw Error(GetText(1264));
  FileEntry& entry = source.Entries.At(index);
  // A comment block has no file to move: the call ends without an error and changes nothing.
  if (entry.IsComment()) return;
  RequireWhole(source);
  // Without a list the entry would live in memory only, its file moved.
  if (target.FileList.empty()) throw Error(FormatText(801, {target.Name}));
  try {
    ReadList(target);
  } catch (const ListQuoteError&) {
    // Logged by the reader with the line; the sysop is told what it means.
  }
  // The error swallowed above stops the move here, as the fault the reader left in the list.
  RequireWhole(target);
  // FileName and DisplayName can differ, so a clash with either one refuses the move.
  if (FindEntry(target, entry.FileName) || FindEntry(target, entry.DisplayName())) throw Error(GetText(204));
  const std::string destination = FilePath(target, entry.DisplayName());
  // DLPath must not be empty here, as begin() of an empty container may not be dereferenced; an
  // area without a directory has to be refused before this line.
  const std::string& directory = *target.DLPath.begin();
  RequireFree(directory, entry.DisplayName());
  if (entry.FileName != entry.DisplayName()) RequireFree(directory, entry.FileName);

  LogLine(FormatText(205, {entry.DisplayName(), target.Name}), 1);
  if (!entry.IsMissing()) {
    const std::optional<std::string> path = LocateEntry(source, entry);
    if (!path) throw Error(GetText(206));
    // The name can be taken after RequireFree looked, so the move reports that case as well. Each
    // throw here comes before Take, which leaves the entry in the source list.
    switch (platform::MoveToNewFile(*path, destination)) {
      case platform::NewFileResult::kCreated: break;
      case platform::NewFileResult::kNameTaken: throw Error(FormatText(1265, {directory, entry.DisplayName()}));
      case platform::NewFileResult::kFailed: throw Error(FormatText(207, {destination}));
    }
  }
  std::unique_ptr<FileEntry> moved = source.Entries.Take(index);
  FileEntry* placed = InsertEntry(target, std::move(moved));
  if (placed && !placed->IsMissing()) LocateEntry(target, *placed);
  // The target goes first: if this write throws, the source list on disk still names the entry, so
  // it is not lost from both.
  WriteList(target);
  WriteList(source);
}

}  // namespace arbolet::ui
