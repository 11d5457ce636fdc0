/*
 * Runs the per-area list steps over a whole area base and ties magic records to the entries they
 * name. An entry only points at its record, which stays in the base's magic list. Lists have to be
 * read before linking, because targets are looked up among the entries in memory. A reread
 * replaces an area's entries, so their links are made anew.
 */
#include "filebase/area_base_lists.h"

#include <functional>

#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"

namespace arbolet {

namespace {

// Progress moves only after a step returns, so a step that throws leaves the bar at the areas done
// before it, and the scoped status closes the box.
void ForEveryArea(AreaBase& base, int text, const std::function<void(FileArea&)>& step) {
  const std::string& title = GetText(text);
  LogLine(title, 3);
  ScopedStatus status(title);
  StartProgress(static_cast<std::int64_t>(base.Areas().size()));
  std::int64_t done = 0;
  for (const auto& area : base.Areas()) {
    step(*area);
    Progress(++done);
  }
}

// The directory part of a path, with its separator, and the name after it.
std::pair<std::string_view, std::string_view> SplitTarget(std::string_view target) {
  // "/a/b/x.zip" splits into "/a/b/" and "x.zip". Both are views into the target, which must
  // outlive them.
  const std::size_t slash = target.rfind('/');
  if (slash == std::string_view::npos) return {{}, target};
  return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

}  // namespace

void ReadAllLists(AreaBase& base) { ForEveryArea(base, 817, ReadList); }

void WriteAllLists(AreaBase& base, const std::function<void(FileArea&)>& written) {
  if (EntryConfig().ReadOnly) return;
  ForEveryArea(base, 818, [&](FileArea& area) {
    // WriteList comes first in the condition, so lists are written even when no callback is given.
    if (WriteList(area) && written) written(area);
  });
}

void DropMissingAll(AreaBase& base) {
  LogLine(GetText(819), 3);
  for (const auto& area : base.Areas()) DropMissing(*area);
}

void LinkMagicNames(AreaBase& base) {
  base.LoadMagicList(EntryConfig());
  const MagicList* magic = base.Magic();
  if (!magic) return;
  LogLine(GetText(824), 3);
  for (const auto& record : magic->Records()) {
    const auto [directory, name] = SplitTarget(record->Target);
    FileArea* area = directory.empty() ? nullptr : base.FindAreaByDirectory(directory);
    FileEntry* entry = area && !name.empty() ? FindEntry(*area, name) : nullptr;
    if (entry)
      entry->Magic = record.get();
    else
      LogLine(FormatText(823, {record->Name, record->Target}), 4);
  }
}

void RereadList(AreaBase& base, FileArea& area) {
  area.Entries = DescriptionList();
  // ReadList returns at once while this flag is set, so it is cleared first.
  area.ListRead = false;
  area.Located = false;
  ReadList(area);
  if (const MagicList* magic = base.Magic()) {
    for (const auto& record : magic->Records()) {
      const auto [directory, name] = SplitTarget(record->Target);
      // A record is passed over without a log line unless the base finds this very area for its
      // directory.
      if (directory.empty() || name.empty() || base.FindAreaByDirectory(directory) != &area) continue;
      if (FileEntry* entry = FindEntry(area, name)) entry->Magic = record.get();
    }
  }
  LocateFiles(area);
}

AreaBase& LoadAreaBaseWithLists() {
  AreaBase& base = LoadAreaBase();
  ReadAllLists(base);
  LinkMagicNames(base);
  if (const Log* log = CurrentLog(); log && log->HasWarnings()) ShowLogWindow();
  return base;
}

}  // namespace arbolet
