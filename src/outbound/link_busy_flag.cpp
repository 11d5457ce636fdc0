#include "outbound/link_busy_flag.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "outbound/outbound_base.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/flag_file.h"
#include "platform/new_file.h"
#include "platform/process.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/version.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kWarning = 4;

void Pause(const BusyFlagRetry& retry) {
  if (retry.Sleep)
    retry.Sleep(retry.Pause);
  else
    std::this_thread::sleep_for(retry.Pause);
}

// What a flag of ours holds: the program, its process and when that
// started (a later process may get the same id), and its host.
std::string OwnerMark(int pid, std::uint64_t start) {
  return std::string(kProgramName) + " " + std::to_string(pid) + " " + std::to_string(start) + " " +
         platform::HostName() + "\n";
}

std::string OwnMark() {
  const int pid = platform::CurrentProcessId();
  return OwnerMark(pid, platform::ProcessStartTime(pid).value_or(0));
}

// Reads a decimal number at `at` and moves past it and one blank after it.
std::optional<std::uint64_t> NumberAt(const std::string& text, std::size_t& at) {
  std::uint64_t value = 0;
  const std::size_t start = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 19) value = value * 10 + (text[at++] - '0');
  if (at == start || at >= text.size() || text[at] != ' ') return std::nullopt;
  ++at;
  return value;
}

// A flag that a run of this program on this host left when it was killed:
// its process is gone, or the process of that id is a later one. Another
// program's flag, or a flag of a run that still runs, is never one.
bool IsOrphan(const std::string& content) {
  const std::string prefix = std::string(kProgramName) + " ";
  if (!content.starts_with(prefix)) return false;
  std::size_t at = prefix.size();
  const auto pid = NumberAt(content, at);
  const auto start = pid ? NumberAt(content, at) : std::nullopt;
  if (!start || *pid > 0x7FFFFFFF || content != OwnerMark(static_cast<int>(*pid), *start)) return false;
  const int owner = static_cast<int>(*pid);
  if (!platform::ProcessRuns(owner)) return true;
  const auto running_since = platform::ProcessStartTime(owner);
  return *start != 0 && running_since && *running_since != *start;
}

// Removes the flag when it is an orphan of ours, and only that very file.
bool RemoveOrphan(const std::string& flag) {
  const auto seen = platform::FlagIdentityOf(flag);
  if (!seen) return false;
  std::string content;
  try {
    content = platform::ReadWholeFile(flag);
  } catch (const IoError&) {
    return false;
  }
  const auto still = platform::FlagIdentityOf(flag);
  if (!still || !still->SameFile(*seen) || !IsOrphan(content)) return false;
  return platform::RemoveFlagFileIf(flag, [&seen](const platform::FlagIdentity& held) {
           return held.SameFile(*seen);
         }) == platform::FlagRemoval::kRemoved;
}

}  // namespace

bool TakeBusyFlag(std::string_view base, const BusyFlagRetry& retry) {
  // Exclusive creation and not the rename of a temporary file: a rename
  // replaces an existing flag here instead of failing on it. The flag
  // appears with its owner's mark in it, so that a run killed while it held
  // the flag does not keep the link busy for ever.
  const std::string flag = BusyFlagName(base);
  const std::string mark = OwnMark();
  for (int attempt = 1; attempt <= retry.Attempts; ++attempt) {
    const platform::NewFileResult created = platform::CreateNewFile(flag, mark);
    if (created == platform::NewFileResult::kCreated) return true;
    if (created == platform::NewFileResult::kFailed) {
      LogLine(FormatText(1063, {flag}), kWarning);
      return false;
    }
    if (RemoveOrphan(flag)) {
      LogLine(FormatText(1135, {flag}), kWarning);
      --attempt;
      continue;
    }
    // No pause after the last attempt: nothing follows it.
    if (attempt < retry.Attempts) Pause(retry);
  }
  LogLine(GetText(1064), kWarning);
  return false;
}

void ReleaseBusyFlag(std::string_view base) {
  const std::string flag = BusyFlagName(base);
  if (!platform::DeleteFileForced(flag)) LogLine(FormatText(1065, {flag}), kWarning);
}

}  // namespace arbolet
