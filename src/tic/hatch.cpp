#include "tic/hatch.h"

#include "config/area_base.h"
#include "config/config.h"
#include "ftn/crc32.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/new_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"
#include "shell/version.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/error.h"
#include "tic/tic_file.h"

namespace arbolet {
namespace {

constexpr int kInformation = 3;
constexpr int kWarning = 4;

// The hatch mark: from before the copy goes into the inbound until its TIC
// is there, a file in the program directory names the copy. A hatch killed
// in between leaves it behind, and the next HATCH or TIC run takes the copy
// back (UndoInterruptedHatch): no copy without its TIC waits in the inbound
// for ever, and the same file can be hatched again.
void WriteHatchMark(const std::string& mark, const std::string& copy, const std::string& path) {
  if (mark.empty()) return;
  if (platform::CreateNewFile(mark, copy + "\r\n") != platform::NewFileResult::kCreated)
    throw Error(FormatText(404, {path}));
}

void RemoveHatchMark(const std::string& mark) {
  if (!mark.empty()) platform::DeleteFileForced(mark);
}

// Whether a TIC in the inbound names the file `name`.
bool InboundTicNames(const Config& config, std::string_view name) {
  for (const platform::FileInfo& entry : platform::ListDirectory(config.Inbound, platform::Entries::kFilesOnly)) {
    if (!MatchWildcard("*.TIC", entry.Name)) continue;
    try {
      const TicFile tic = ReadTic(JoinPath(config.Inbound, entry.Name), config.PrimaryAddr,
                                  [](int, std::string_view) {});
      if (tic.File && CompareNoCase(*tic.File, name) == 0) return true;
    } catch (const Error&) {
      // A TIC that cannot be read names nothing.
    }
  }
  return false;
}

void CheckRecord(const Config& config, const AreaBase& base, const HatchRecord& record) {
  if (config.HatchPw.empty() || config.Inbound.empty()) throw Error(GetText(1131));
  if (!base.FindEcho(record.Tag)) throw Error(FormatText(1132, {record.Tag}));
  if (!platform::FileExists(record.Path)) throw Error(FormatText(402, {record.Path}));
  const std::string name = FileNameOf(record.Path);
  if (!IsSafeFileName(name)) throw Error(FormatText(1133, {name}));
  if (!record.Replaces.empty() && !IsSafeFileName(record.Replaces)) throw Error(FormatText(1133, {record.Replaces}));
  if (!record.Magic.empty() && !IsSafeMagicName(record.Magic)) throw Error(FormatText(1133, {record.Magic}));
}

TicFile HatchTic(const Config& config, const HatchRecord& record, const std::string& name, std::uint32_t crc) {
  TicFile tic;
  tic.Area = record.Tag;
  tic.File = name;
  tic.Crc = crc;
  if (!record.Replaces.empty()) tic.Replaces = record.Replaces;
  if (!record.Magic.empty()) tic.Magic = record.Magic;
  if (!record.Description.empty()) {
    tic.Desc = record.Description.front();
    tic.LDesc.assign(record.Description.begin() + 1, record.Description.end());
  }
  tic.Origin = tic.From = tic.To = config.PrimaryAddr;
  tic.Created = "by " + std::string(kProgramName) + " " + std::string(kVersion) + "/" +
                std::string(platform::kPlatformTag);
  tic.Pw = config.HatchPw;
  return tic;
}

}  // namespace

void UndoInterruptedHatch(const Config& config, const std::string& mark) {
  if (mark.empty() || !platform::FileExists(mark)) return;
  std::string copy = platform::ReadWholeFile(mark);
  copy = copy.substr(0, copy.find_first_of("\r\n"));
  if (!copy.empty() && platform::FileExists(copy) && !InboundTicNames(config, FileNameOf(copy)) &&
      platform::DeleteFileForced(copy))
    LogLine(FormatText(1330, {copy}), kWarning);
  if (!config.Inbound.empty()) platform::RemoveLeftNewFiles(config.Inbound);
  platform::DeleteFileForced(mark);
}

std::string Hatch(const Config& config, const AreaBase& base, const HatchRecord& record,
                  const TicNameRandom& random, const std::string& mark) {
  LogLine(GetText(403), kInformation);
  CheckRecord(config, base, record);
  const std::string name = FileNameOf(record.Path);
  const std::string copy = JoinPath(config.Inbound, name);
  WriteHatchMark(mark, copy, record.Path);
  if (platform::CopyToNewFile(record.Path, copy) != platform::NewFileResult::kCreated) {
    RemoveHatchMark(mark);
    throw Error(FormatText(404, {record.Path}));
  }
  std::string tic_path;
  try {
    // The CRC of the copy is the one the TIC run will check.
    TicFile tic = HatchTic(config, record, name, FileCrc32(copy));
    tic_path = WriteNewTic(tic, config, config.PrimaryAddr, config.Inbound, random, platform::Durability::kSynced);
  } catch (...) {
    // Without its TIC the copy would wait in the inbound for nothing, and
    // stand in the way of the next try.
    platform::DeleteFileForced(copy);
    RemoveHatchMark(mark);
    throw;
  }
  RemoveHatchMark(mark);
  LogLine(FormatText(405, {record.Path, record.Tag}), kInformation);
  MessageBox(FormatText(406, {tic_path}), MessageKind::kInformation, kButtonOk);
  return tic_path;
}

bool RunHatchMode(Config& config) {
  try {
    const std::string mark = platform::ProgramFilePath(kHatchMarkExtension);
    UndoInterruptedHatch(config, mark);
    Hatch(config, LoadAreaBase(), config.Hatch, ClockSeededTicNameRandom(), mark);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    platform::WriteStandardError(e.Text() + "\n");
    throw;
  }
  return false;
}

}  // namespace arbolet
