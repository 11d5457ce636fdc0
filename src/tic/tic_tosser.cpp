#include "tic/tic_tosser.h"

#include <algorithm>
#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "filebase/program_runner.h"
#include "ftn/crc32.h"
#include "platform/disk_sync.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "robots/echo_notice.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "shell/time_helpers.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tic/auto_create_echo.h"
#include "tic/tic_reject.h"

namespace arbolet {
namespace {

constexpr int kLogFileOnly = 1;
constexpr int kInformation = 3;
constexpr int kWarning = 4;
constexpr int kAreaBaseFailure = 6;
// A TIC may arrive before its file; after this long the file is not coming.
constexpr std::int64_t kWaitForFile = 7 * 86400;

// The extension of a file name, dot included; empty without one.
std::string ExtensionOf(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool IsOlderThan(const std::string& path, std::int64_t seconds) {
  const auto info = platform::GetFileInfo(path);
  return info && platform::NowSeconds() - info->Seconds >= seconds;
}

// The area's list must be in memory before its file is moved: a list that
// cannot be read would lose the description.
void PrepareList(FileArea& area) {
  ReadList(area);
  if (area.Entries.Fault()) throw Error(FormatText(1127, {area.FileList}));
}

}  // namespace

struct TicTosser::Item {
  std::string TicPath;
  std::string TicName;
  std::uint32_t TicCrc = 0;
  TicFile Tic;
  FileEcho* Echo = nullptr;
  // Where the file is, and where it goes when it takes its FullName.
  std::string Target;
  std::string Final;
  std::vector<FtnAddress> Receivers;
  // An earlier run forwarded it and ran its hook; only its description
  // may be missing from the disk.
  bool ForwardedBefore = false;
  // Part of its work did not reach the disk: its TIC stays for the next run.
  bool Failed = false;
};

struct TicTosser::Queue {
  FtnAddress Address;
  std::vector<Item*> Items;
  std::vector<QueuedFile> Files;
};

TicTosser::TicTosser(Config& config, AreaBase& base, TossJournal& journal, TicNameRandom random,
                     BusyFlagRetry retry)
    : config_(config), base_(base), journal_(journal), random_(std::move(random)), retry_(std::move(retry)) {}

TicTosser::~TicTosser() = default;

void TicTosser::ProcessTic(const std::string& tic_path) {
  const std::string tic_name = FileNameOf(tic_path);
  LogLine(FormatText(1087, {tic_name}), kInformation);
  try {
    Intake(tic_path, tic_name);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    LogLine(e.Text(), kWarning);
  } catch (const std::exception& e) {
    LogLine(e.what(), kWarning);
  }
  LogLine(GetText(1104), kLogFileOnly);
}

void TicTosser::Reject(const std::string& tic_path, std::string_view reason) const {
  RejectTic(tic_path, config_.BadTicPath, reason);
}

void TicTosser::SaveBaseNow() {
  // Written at once, so that a run that ends before its end finds the new
  // echo or uplink, instead of making the echo a second directory.
  try {
    base_.Save(config_);
  } catch (const Error& e) {
    LogLine(e.Text(), kAreaBaseFailure);
  }
}

// Steps 3 to 6: the sender, its password and the echo.
FileEcho* TicTosser::FindSendersEcho(const TicFile& tic, const std::string& tic_path, const Link*& link) {
  FileEcho* echo = nullptr;
  if (Compare(tic.To, tic.From) != 0) {
    link = config_.FindLink(tic.From);
    if (!link) Reject(tic_path, GetText(1091));
    if (!SameText(tic.Pw, link->Password)) Reject(tic_path, GetText(1092));
    if (!tic.Area) Reject(tic_path, GetText(1093));
    echo = base_.FindEcho(*tic.Area);
    if (echo) {
      if (echo->State == EchoState::kDown) Reject(tic_path, GetText(1110));
      if (echo->State == EchoState::kAwaiting) {
        echo->State = EchoState::kAlive;
        base_.Modified = true;
      }
    } else if (link->Has(kAutoCreate)) {
      if (!IsSafeDirectoryTag(*tic.Area)) Reject(tic_path, FormatText(1121, {*tic.Area}));
      echo = &AutoCreateEcho(config_, base_, *tic.Area, *link);
      SaveBaseNow();
    }
  } else {
    // An own TIC needs the hatch password; without one configured, nothing
    // may pass as this node's own.
    if (config_.HatchPw.empty() || !SameText(tic.Pw, config_.HatchPw)) Reject(tic_path, GetText(1090));
    LogLine(GetText(1089), kLogFileOnly);
    if (tic.Area) echo = base_.FindEcho(*tic.Area);
  }
  if (!echo) Reject(tic_path, FormatText(1094, {tic.Area.value_or("")}));
  if (link && !echo->Uplinks.contains(link->Address)) {
    const std::string address = link->Address.ToText();
    if (!link->Has(kAutoLink)) Reject(tic_path, FormatText(1097, {address, echo->EchoTag}));
    echo->Uplinks.insert(link->Address);
    base_.Modified = true;
    LogLine(FormatText(1095, {address, echo->EchoTag}), kLogFileOnly);
    SaveBaseNow();
    PostEchoNotice(config_, {"New uplink", FormatText(1096, {address}), echo->EchoTag});
  }
  return echo;
}

// Names from another system must stay inside the directories they are
// placed in.
void TicTosser::CheckNames(const TicFile& tic, const std::string& tic_path) const {
  const struct {
    std::string_view Keyword;
    const std::optional<std::string>& Value;
    bool (*Safe)(std::string_view);
  } names[] = {
      {"File", tic.File, IsSafeFileName},
      {"FullName", tic.FullName, IsSafeFileName},
      {"Replaces", tic.Replaces, IsSafeFileName},
      {"Magic", tic.Magic, IsSafeMagicName},
  };
  for (const auto& name : names)
    if (name.Value && !name.Safe(*name.Value)) Reject(tic_path, FormatText(1120, {name.Keyword, *name.Value}));
  // A TIC that names a TIC (itself or another one of the inbound) as its
  // file would carry that TIC off into an area.
  if (MatchWildcard("*.tic", *tic.File)) Reject(tic_path, FormatText(1120, {"File", *tic.File}));
}

std::uint32_t TicTosser::TicCrc(const std::string& tic_path) const { return FileCrc32(tic_path); }

void TicTosser::Intake(const std::string& tic_path, const std::string& tic_name) {
  auto item = std::make_unique<Item>();
  item->TicPath = tic_path;
  item->TicName = tic_name;
  item->Tic = ReadTic(tic_path, config_.PrimaryAddr);
  TicFile& tic = item->Tic;
  if (Compare(tic.To, config_.PrimaryAddr) != 0) Reject(tic_path, GetText(1088));
  const Link* link = nullptr;
  FileEcho* echo = FindSendersEcho(tic, tic_path, link);
  item->Echo = echo;
  if (!tic.File) Reject(tic_path, GetText(1098));
  CheckNames(tic, tic_path);
  item->TicCrc = TicCrc(tic_path);

  const std::string source = JoinPath(config_.Inbound, *tic.File);
  if (!platform::FileExists(source)) {
    if (Recover(*item, source)) {
      AfterPlacing(*item);
      items_.push_back(std::move(item));
      return;
    }
    if (IsOlderThan(tic_path, kWaitForFile)) Reject(tic_path, FormatText(1099, {source}));
    LogLine(FormatText(1124, {source}), kWarning);
    return;
  }

  std::uint32_t file_crc = 0;
  try {
    file_crc = FileCrc32(source);
  } catch (const Error& e) {
    if (echo->Has(kUseCRC)) Reject(tic_path, FormatText(1100, {e.Text()}));
    LogLine(FormatText(1100, {e.Text()}), kWarning);
  }
  if (echo->Has(kUseCRC) && file_crc != tic.Crc) Reject(tic_path, FormatText(1101, {HexText(file_crc, 8, HexLetters::kUpper)}));

  if (!echo->Area) {
    if (config_.Passthrough.empty()) Reject(tic_path, GetText(1102));
    item->Target = item->Final = JoinPath(config_.Passthrough, *tic.File);
  } else {
    item->Target = FilePath(*echo->Area, *tic.File);
    item->Final = tic.FullName ? FilePath(*echo->Area, *tic.FullName) : item->Target;
    PrepareList(*echo->Area);
  }

  // A file that an earlier run began to move is no duplicate of itself.
  if (!journal_.Find(tic_name, item->TicCrc)) {
    std::vector<std::string> places = {item->Target};
    if (!SameText(item->Final, item->Target)) places.push_back(item->Final);
    for (const std::string& place : places) {
      if (!platform::FileExists(place)) continue;
      std::uint32_t place_crc = 0;
      try {
        place_crc = FileCrc32(place);
      } catch (const Error& e) {
        LogLine(FormatText(1077, {e.Text()}), kWarning);
        continue;
      }
      if (place_crc != file_crc) continue;
      if (echo->Has(kKeepDupes)) Reject(tic_path, FormatText(1078, {place}));
      LogLine(FormatText(1073, {source}), kLogFileOnly);
      // The TIC goes first: a run that ends between the two leaves a stray
      // file, never a TIC that waits for a file that will not come.
      if (!platform::DeleteFileForced(tic_path)) LogLine(FormatText(1075, {tic_path}), kWarning);
      if (!platform::DeleteFileForced(source)) LogLine(GetText(1074), kWarning);
      throw Error(GetText(1076));
    }
  }

  Place(*item, source);
  AfterPlacing(*item);
  items_.push_back(std::move(item));
}

bool TicTosser::Recover(Item& item, const std::string& source) {
  if (!journal_.Inherited()) return false;
  if (const TossJournal::Placement* placement = journal_.Find(item.TicName, item.TicCrc)) {
    if (platform::FileExists(placement->Target)) {
      item.Target = placement->Target;
      item.Final = placement->Final;
    } else if (platform::FileExists(placement->Final)) {
      item.Target = item.Final = placement->Final;
    } else {
      return false;
    }
    item.ForwardedBefore = placement->Done;
  } else {
    // The run before ended without its record reaching the disk: the file
    // is known by the CRC its TIC gives.
    const TicFile& tic = item.Tic;
    if (tic.Crc == 0) return false;
    std::vector<std::string> places;
    if (item.Echo->Area) {
      if (tic.FullName) places.push_back(FilePath(*item.Echo->Area, *tic.FullName));
      places.push_back(FilePath(*item.Echo->Area, *tic.File));
    } else if (!config_.Passthrough.empty()) {
      places.push_back(JoinPath(config_.Passthrough, *tic.File));
    }
    const auto found = std::find_if(places.begin(), places.end(), [&](const std::string& place) {
      try {
        return platform::FileExists(place) && FileCrc32(place) == tic.Crc;
      } catch (const Error&) {
        return false;
      }
    });
    if (found == places.end()) return false;
    item.Target = item.Final = *found;
    journal_.RecordPlacement({item.TicName, item.TicCrc, item.Target, item.Final});
  }
  LogLine(FormatText(1128, {source, item.Target}), kInformation);
  if (item.Echo->Area) PrepareList(*item.Echo->Area);
  return true;
}

void TicTosser::Place(Item& item, const std::string& source) {
  LogLine(FormatText(1079, {*item.Tic.File, item.Echo->EchoTag}), kLogFileOnly);
  journal_.RecordPlacement({item.TicName, item.TicCrc, item.Target, item.Final});
  // A file that did not reach the area is neither described nor forwarded:
  // it stays in the inbound with its TIC for the next run.
  if (!platform::MoveFileReplacing(source, item.Target))
    throw Error(FormatText(1080, {platform::LastErrorCode(), item.Target}));
}

// Steps 13 to 17 once the file is in place.
void TicTosser::AfterPlacing(Item& item) {
  TicFile& tic = item.Tic;
  if (FileArea* area = item.Echo->Area) {
    if (item.Target != item.Final) {
      if (platform::MoveFileReplacing(item.Target, item.Final)) {
        LogLine(FormatText(1112, {FileNameOf(item.Target), FileNameOf(item.Final)}), kLogFileOnly);
        item.Target = item.Final;
      } else {
        LogLine(FormatText(1125, {item.Target, item.Final}), kWarning);
      }
    }
    // Without short names the file keeps the name it has on disk: that is
    // the name the list shows and the name the mailer sends.
    tic.File = FileNameOf(item.Target);
    Describe(*area, tic, item.Target);
    if (tic.Replaces && !item.Echo->Has(kIgnoreReplaces)) ApplyReplaces(*area, tic, item.Target);
    if (tic.Magic) ApplyMagic(*tic.Magic, item.Target);
    if (std::find(changed_areas_.begin(), changed_areas_.end(), area) == changed_areas_.end())
      changed_areas_.push_back(area);
    base_.Modified = true;
  }
  tic.Stamp = NowSeconds();
  PlanReceivers(item);
}

void TicTosser::Describe(FileArea& area, const TicFile& tic, const std::string& placed) {
  const std::string name = FileNameOf(placed);
  if (FindEntry(area, name))
    area.Entries.RemoveIf([&name](const FileEntry& entry) { return SameText(entry.FileName, name); });
  std::unique_ptr<FileEntry> entry = NewEntry(name);
  AddLine(*entry, tic.Desc);
  for (const std::string& line : tic.LDesc) AddLine(*entry, line);
  Tidy(*entry);
  if (const auto info = platform::GetFileInfo(placed)) {
    entry->Size = info->Size;
    entry->Time = info->Time;
  }
  InsertEntry(area, std::move(entry));
}

// The replaced file goes once the new one is in place, and never the new
// one itself.
void TicTosser::ApplyReplaces(FileArea& area, const TicFile& tic, const std::string& placed) {
  const std::string& replaced = *tic.Replaces;
  if (replaced.find_first_of("*?") != std::string::npos) {
    LogLine(FormatText(1083, {replaced}), kWarning);
    return;
  }
  if (SameText(replaced, FileNameOf(placed))) return;
  const std::string path = FilePath(area, replaced);
  if (platform::FileExists(path)) {
    if (!platform::DeleteFileForced(path)) {
      LogLine(FormatText(1082, {path}), kWarning);
      return;
    }
    LogLine(FormatText(1081, {path}), kLogFileOnly);
  }
  // Also when the file was gone already (a run that ended before its list
  // was written deleted it): its entry is stale either way.
  area.Entries.RemoveIf([&replaced](const FileEntry& entry) { return SameText(entry.FileName, replaced); });
}

void TicTosser::ApplyMagic(const std::string& magic, const std::string& placed) {
  if (config_.MagicFiles.empty()) return;
  if (!base_.Magic()) {
    // The list starts with the first magic name a TIC brings.
    if (!platform::FileExists(config_.MagicFiles)) {
      const platform::LocalTime now = platform::Now();
      platform::ReplaceFileContents(config_.MagicFiles,
                                    MagicList().Text(platform::ShortDateText(now) + " " + platform::LongTimeText(now)));
    }
    base_.LoadMagicList(config_);
  }
  MagicList* list = base_.Magic();
  if (!list) return;
  const std::string name = ToUpper(magic);
  if (MagicRecord* record = list->Find(name)) {
    if (record->At && record->Target != placed) {
      record->Target = placed;
      list->Modified = true;
    }
    return;
  }
  list->Put({name, placed, true});
}

void TicTosser::PlanReceivers(Item& item) {
  if (item.ForwardedBefore) return;
  TicFile& tic = item.Tic;
  for (const FtnAddress& downlink : item.Echo->Downlinks) {
    if (tic.SeenBy.contains(downlink) || downlink == tic.Origin) continue;
    const Link* link = config_.FindLink(downlink);
    if (!link || link->Has(kPause)) continue;
    tic.SeenBy.insert(downlink);
    item.Receivers.push_back(downlink);
  }
}

void TicTosser::Finish() {
  if (journal_.Inherited()) RemoveOrphanTics();
  Forward();
  RunHooks();
  for (const auto& item : items_) {
    if (item->Failed || item->ForwardedBefore) continue;
    try {
      journal_.RecordDone(item->TicName, item->TicCrc);
    } catch (const Error& e) {
      // Without the record a later run forwards the file again; nothing is
      // lost.
      LogLine(e.Text(), kWarning);
    }
  }
  WriteBack();
  DeleteTics();
  journal_.Close([this](const TossJournal::Placement& placement) {
    return platform::FileExists(JoinPath(config_.Inbound, placement.TicName));
  });
}

// TICs for links that a run wrote but never queued (it ended between the
// two): the files are queued again with new TICs.
void TicTosser::RemoveOrphanTics() {
  try {
    for (const std::string& path : UnqueuedPaths(config_, journal_.ForwardedTics()))
      if (platform::DeleteFileForced(path)) LogLine(FormatText(1129, {path}), kLogFileOnly);
  } catch (const Error& e) {
    LogLine(e.Text(), kWarning);
  }
}

void TicTosser::Forward() {
  std::vector<Queue> queues;
  for (const auto& item : items_) {
    if (item->Failed || item->ForwardedBefore) continue;
    for (const FtnAddress& receiver : item->Receivers) {
      auto queue = std::find_if(queues.begin(), queues.end(),
                                [&receiver](const Queue& q) { return q.Address == receiver; });
      if (queue == queues.end()) queue = queues.insert(queues.end(), Queue{receiver, {}, {}});
      queue->Items.push_back(item.get());
    }
  }
  if (queues.empty()) return;
  if (config_.OutTicPath.empty()) {
    ReportError(GetText(1130));
    for (Queue& queue : queues)
      for (Item* item : queue.Items) item->Failed = true;
    return;
  }
  // Every TIC first, synced together, then each link's flow file once: a
  // flow file never names a TIC that is not on the disk.
  for (Queue& queue : queues) {
    for (Item* item : queue.Items) {
      if (item->Failed) continue;
      try {
        const std::string path = WriteNewTic(
            item->Tic, config_, queue.Address, config_.OutTicPath, random_, platform::Durability::kLater,
            [this](const std::string& name) { journal_.RecordForwardedTic(name); });
        queue.Files.push_back({item->Target, path});
      } catch (const Abort&) {
        throw;
      } catch (const Error& e) {
        ReportError(FormatText(1072, {e.Text()}));
        item->Failed = true;
      }
    }
  }
  platform::FlushFileSystem(config_.OutTicPath);
  for (Queue& queue : queues) {
    if (QueueFiles(config_, queue.Files, queue.Address, retry_)) continue;
    for (Item* item : queue.Items) item->Failed = true;
    for (const QueuedFile& file : queue.Files) platform::DeleteFileForced(file.TicPath);
  }
}

void TicTosser::RunHooks() {
  for (const auto& item : items_) {
    if (item->Failed || item->ForwardedBefore) continue;
    const std::string name = FileNameOf(item->Target);
    const std::optional<std::string> command = FindCommand(item->Echo->Hooks, name);
    if (!command) continue;
    LogLine(FormatText(1084, {*command}), kInformation);
    const std::int32_t result =
        RunProgram(*command, {item->Target, name, ExtensionOf(name)}, ProgramWindow::kMinimized);
    if (result < 0)
      LogLine(FormatText(1085, {-result}), kWarning);
    else if (result > 0)
      LogLine(FormatText(1086, {result}), kWarning);
  }
}

void TicTosser::WriteBack() {
  for (FileArea* area : changed_areas_)
    if (!TryReporting([&] { WriteList(*area); })) failed_areas_.insert(area);
  if (base_.Modified) {
    try {
      base_.Save(config_);
    } catch (const Error& e) {
      LogLine(e.Text(), kAreaBaseFailure);
    }
  }
  if (!TryReporting([&] { base_.SaveMagicList(config_); })) {
    for (const auto& item : items_)
      if (item->Tic.Magic && item->Echo->Area) item->Failed = true;
  }
}

// A TIC goes only when all it changed is on the disk: the renames of its
// file synced, its description written.
void TicTosser::DeleteTics() {
  std::vector<std::string> directories = {config_.Inbound};
  for (const auto& item : items_) {
    std::string directory = DirectoryOf(item->Target);
    if (std::find(directories.begin(), directories.end(), directory) == directories.end())
      directories.push_back(std::move(directory));
  }
  for (const std::string& directory : directories) platform::SyncDirectory(directory);
  for (const auto& item : items_) {
    if (item->Failed || failed_areas_.contains(item->Echo->Area)) continue;
    if (!platform::DeleteFileForced(item->TicPath)) LogLine(FormatText(1075, {item->TicPath}), kWarning);
  }
}

}  // namespace arbolet
