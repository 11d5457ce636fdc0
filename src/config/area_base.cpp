/*
 * Loads, searches, changes and writes back the node's areas and echoes, and holds the one base
 * that the process shares. LoadAreaBase fills that base on first use; CloseAreaBase takes it out,
 * saves what changed and destroys it. Areas stay in the order they were added and are searched one
 * by one, while echoes are kept sorted by tag so that FindEcho can search by halves. Modified
 * covers areas and echoes; the magic list carries a flag of its own and is saved separately.
 */
#include "config/area_base.h"

#include <algorithm>

#include "config/area_control_file.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Only an IoError becomes empty text; any other exception reaches the caller of Load.
std::string ReadIfPossible(std::string_view path) {
  try {
    return platform::ReadWholeFile(path);
  } catch (const IoError&) {
    return {};
  }
}

// Hands out the owning pointer itself, so LoadAreaBase can fill it and CloseAreaBase can empty it.
std::unique_ptr<AreaBase>& BaseReference() {
  static std::unique_ptr<AreaBase> base;
  return base;
}

}  // namespace

void AreaBase::Load(const Config& config) {
  const std::string& path = config.FileAreaCtl;
  if (path.empty()) throw Error(GetText(811));
  const std::string loading = FormatText(812, {path});
  {
    ScopedStatus status(loading);
    LogLine(loading, 3);
    const std::string contents = ReadIfPossible(path);
    StartProgress(static_cast<std::int64_t>(contents.size()));
    ReadAreaControlFile(*this, contents, path, [](std::size_t position) {
      Progress(static_cast<std::int64_t>(position));
    });
  }
  // Waits until the whole file is read, because it goes through the finished echoes.
  RemoveUndefinedLinks(config);
}

void AreaBase::Save(const Config& config) {
  const std::string& text = GetText(815);
  LogLine(text, 3);
  platform::ReplacementFile file(config.FileAreaCtl);
  ScopedStatus status(text);
  file.Write(AreaControlFileText(*this));
  file.Commit();
  // Reached only after Commit; when writing raises, the flag stays set and the changes still count
  // as unsaved.
  Modified = false;
}

FileArea* AreaBase::FindArea(std::string_view name) const {
  for (const auto& area : areas_)
    if (SameText(area->Name, name)) return area.get();
  return nullptr;
}

FileArea* AreaBase::FindAreaByDirectory(std::string_view directory) const {
  const std::string wanted = AddSeparator(directory);
  // The directory of that very name first: another one that differs in
  // letter case is another directory, found only when there is no such one.
  FileArea* other_case = nullptr;
  for (const auto& area : areas_) {
    // An exact match wins even after a match in other letters: with "/pub/" in the first area and
    // "/Pub/" in the second, a search for "/Pub" returns the second.
    if (area->DLPath.contains(wanted)) return area.get();
    if (!other_case)
      for (const std::string& held : area->DLPath)
        if (SameText(held, wanted)) other_case = area.get();
  }
  return other_case;
}

FileEcho* AreaBase::FindEcho(std::string_view tag) const {
  const auto at = std::lower_bound(echoes_.begin(), echoes_.end(), tag,
                                   [](const std::unique_ptr<FileEcho>& echo, std::string_view key) {
                                     return CompareNoCase(echo->EchoTag, key) < 0;
                                   });
  // lower_bound stops at the first tag that is not below the wanted one. With A and C held, a
  // search for B lands on C, so equality needs its own check.
  if (at == echoes_.end() || CompareNoCase((*at)->EchoTag, tag) != 0) return nullptr;
  return at->get();
}

FileArea& AreaBase::AddArea(std::unique_ptr<FileArea> area) {
  Modified = true;
  areas_.push_back(std::move(area));
  // The vector holds pointers, so this reference outlives a later growth of the vector.
  return *areas_.back();
}

FileEcho* AreaBase::AddEcho(std::unique_ptr<FileEcho> echo) {
  if (FindEcho(echo->EchoTag)) return nullptr;
  // No equal tag is held at this point, so the place found is the only one that keeps the order
  // FindEcho depends on.
  const auto at =
      std::upper_bound(echoes_.begin(), echoes_.end(), echo->EchoTag,
                       [](const std::string& tag, const std::unique_ptr<FileEcho>& other) {
                         return CompareNoCase(tag, other->EchoTag) < 0;
                       });
  Modified = true;
  return echoes_.insert(at, std::move(echo))->get();
}

std::unique_ptr<FileEcho> AreaBase::TakeEcho(const FileEcho& echo) {
  // Compares addresses, not tags: a different echo object with the same tag is not taken.
  const auto at =
      std::find_if(echoes_.begin(), echoes_.end(),
                   [&](const std::unique_ptr<FileEcho>& held) { return held.get() == &echo; });
  if (at == echoes_.end()) return nullptr;
  // Ownership moves out first, as erase would otherwise destroy the echo.
  std::unique_ptr<FileEcho> taken = std::move(*at);
  echoes_.erase(at);
  Modified = true;
  return taken;
}

void AreaBase::RemoveUndefinedLinks(const Config& config) {
  const auto unknown = [&](const FtnAddress& address) {
    return config.FindLink(address) == nullptr;
  };
  for (const auto& echo : echoes_) {
    // The sum makes both removals run; with a logical or, a removed uplink would leave the
    // downlinks unchecked.
    if (std::erase_if(echo->Uplinks, unknown) + std::erase_if(echo->Downlinks, unknown) != 0)
      Modified = true;
  }
}

void AreaBase::LoadMagicList(const Config& config) {
  const std::string& path = config.MagicFiles;
  // A missing file leaves magic_ null, so a later call looks for it again.
  if (magic_ || path.empty()) return;
  const std::string loading = FormatText(820, {path});
  LogLine(loading, 3);
  // The list is optional (the defaults name one that nobody made): without
  // it the files simply have no magic names, which is worth a warning only.
  if (!platform::ResolveExisting(path)) {
    LogLine(FormatText(402, {path}), 4);
    return;
  }
  ScopedStatus status(loading);
  try {
    magic_ = std::make_unique<MagicList>(MagicList::Parse(platform::ReadWholeFile(path)));
    return;
  } catch (const IoError&) {
    // A list that is there but cannot be read would be written back empty:
    // that is an error, and it stops the run.
  }
  ReportError(FormatText(402, {path}));
}

void AreaBase::SaveMagicList(const Config& config) {
  if (!magic_ || !magic_->Modified) return;
  const std::string& path = config.MagicFiles;
  LogLine(GetText(821), 3);
  // One reading of the clock serves both texts, so date and time cannot fall on different sides of
  // midnight.
  const platform::LocalTime now = platform::Now();
  const std::string text =
      magic_->Text(platform::ShortDateText(now) + " " + platform::LongTimeText(now));
  try {
    platform::ReplaceFileContents(path, text);
  } catch (const IoError&) {
    throw Error(FormatText(950, {path}));
  }
  magic_->Modified = false;
}

AreaBase* CurrentAreaBase() { return BaseReference().get(); }

AreaBase& LoadAreaBase() {
  std::unique_ptr<AreaBase>& reference = BaseReference();
  if (!reference) {
    const Config* config = CurrentConfig();
    if (!config) throw Error("LoadAreaBase: no configuration");
    // Loaded into a local first: if Load raises, the shared pointer stays null and the next call
    // starts afresh.
    auto base = std::make_unique<AreaBase>();
    base->Load(*config);
    reference = std::move(base);
    if (const Log* log = CurrentLog(); log && log->HasWarnings()) ShowLogWindow();
  }
  return *reference;
}

bool CloseAreaBase() {
  // From here on CurrentAreaBase returns null, and the local owner destroys the base on every way
  // out.
  std::unique_ptr<AreaBase> base = std::move(BaseReference());
  const Config* config = CurrentConfig();
  if (!base || !config) return true;
  bool written = true;
  if (base->Modified) {
    // A batch run never reaches the question. Any answer but Yes skips the save and still counts
    // as success.
    const bool save = config->Batch || MessageBox(GetText(825), MessageKind::kConfirmation,
                                                  kButtonYes | kButtonNo) == MessageResult::kYes;
    try {
      if (save) base->Save(*config);
    } catch (const Abort&) {
      // Counts as a failed write but adds no log line here.
      written = false;
    } catch (const Error& error) {
      // The mark "!!" of level 6 is kept for this failure alone.
      LogLine(GetText(816), 6);
      LogLine(error.Text(), 5);
      written = false;
    }
  }
  // Tried on its own, even when the base was not saved or its save failed.
  try {
    base->SaveMagicList(*config);
  } catch (const Abort&) {
    written = false;
  } catch (const Error& error) {
    LogLine(error.Text(), 5);
    written = false;
  }
  return written;
}

}  // namespace arbolet
