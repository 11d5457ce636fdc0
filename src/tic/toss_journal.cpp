#include "tic/toss_journal.h"

#include <cstdio>

#include "platform/disk_sync.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tic/tic_names.h"

namespace arbolet {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::string Hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

bool ReadHex(std::string_view text, std::uint32_t& value) {
  if (text.size() != 8) return false;
  value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return true;
}

std::string PlacementRecord(const TossJournal::Placement& placement) {
  return "PLACE\t" + placement.TicName + "\t" + Hex(placement.TicCrc) + "\t" + placement.Target + "\t" +
         placement.Final + "\r\n";
}

std::string DoneRecord(std::string_view tic_name, std::uint32_t tic_crc) {
  return "DONE\t" + std::string(tic_name) + "\t" + Hex(tic_crc) + "\r\n";
}

}  // namespace

TossJournal::TossJournal(std::string path) : path_(std::move(path)) {
  if (!platform::FileExists(path_)) return;
  const std::string contents = platform::ReadWholeFile(path_);
  std::size_t start = 0;
  while (start < contents.size()) {
    const std::size_t end = contents.find("\r\n", start);
    // A record without its line end was cut short by the end of a run.
    if (end == std::string::npos) break;
    const std::vector<std::string_view> fields = Fields(std::string_view(contents).substr(start, end - start));
    start = end + 2;
    std::uint32_t crc = 0;
    if (fields[0] == "PLACE" && fields.size() == 5 && ReadHex(fields[2], crc)) {
      placements_.push_back({std::string(fields[1]), crc, std::string(fields[3]), std::string(fields[4])});
    } else if (fields[0] == "DONE" && fields.size() == 3 && ReadHex(fields[2], crc)) {
      if (Placement* placement = FindMutable(fields[1], crc)) placement->Done = true;
    } else if (fields[0] == "OUT" && fields.size() == 2) {
      forwarded_.emplace_back(fields[1]);
    }
  }
  inherited_ = !placements_.empty() || !forwarded_.empty();
}

TossJournal::~TossJournal() {
  if (descriptor_ >= 0) platform::CloseDescriptor(descriptor_);
}

TossJournal::Placement* TossJournal::FindMutable(std::string_view tic_name, std::uint32_t tic_crc) {
  // The last record of a TIC is the one that counts: a later run placed it
  // again.
  for (auto it = placements_.rbegin(); it != placements_.rend(); ++it)
    if (it->TicCrc == tic_crc && SameText(it->TicName, tic_name)) return &*it;
  return nullptr;
}

const TossJournal::Placement* TossJournal::Find(std::string_view tic_name, std::uint32_t tic_crc) const {
  return const_cast<TossJournal*>(this)->FindMutable(tic_name, tic_crc);
}

void TossJournal::Append(const std::string& record) {
  const bool first = descriptor_ < 0 && !platform::FileExists(path_);
  if (descriptor_ < 0) descriptor_ = platform::OpenForAppending(path_);
  if (descriptor_ < 0 || !platform::AppendBytes(descriptor_, record))
    throw IoError(path_ + ": " + platform::LastErrorText());
  // That a journal exists must survive a power loss: it tells the next run
  // to look for moved files by their CRC where a record was lost.
  if (first) {
    platform::SyncFile(path_);
    platform::SyncDirectory(DirectoryOf(path_));
  }
}

void TossJournal::RecordPlacement(const Placement& placement) {
  // Appended, not synced: the system keeps what a killed process wrote, and
  // after a power loss the next run knows a moved file by its CRC.
  Append(PlacementRecord(placement));
  placements_.push_back(placement);
}

void TossJournal::RecordDone(std::string_view tic_name, std::uint32_t tic_crc) {
  Append(DoneRecord(tic_name, tic_crc));
  if (Placement* placement = FindMutable(tic_name, tic_crc)) placement->Done = true;
}

void TossJournal::RecordForwardedTic(std::string_view tic_path) {
  Append("OUT\t" + std::string(tic_path) + "\r\n");
  forwarded_.emplace_back(tic_path);
}

void TossJournal::Close(const std::function<bool(const Placement&)>& keep) {
  if (descriptor_ >= 0) {
    platform::CloseDescriptor(descriptor_);
    descriptor_ = -1;
  }
  std::string kept;
  for (const Placement& placement : placements_) {
    // A TIC placed again by a later run has a later record.
    if (Find(placement.TicName, placement.TicCrc) != &placement || !keep(placement)) continue;
    kept += PlacementRecord(placement);
    if (placement.Done) kept += DoneRecord(placement.TicName, placement.TicCrc);
  }
  if (!kept.empty()) {
    platform::ReplaceFileContents(path_, kept);
  } else if (platform::FileExists(path_) && !platform::DeleteFileForced(path_)) {
    throw IoError(path_ + ": " + platform::LastErrorText());
  }
}

}  // namespace arbolet
