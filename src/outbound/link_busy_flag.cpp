#include "outbound/link_busy_flag.h"

#include <cerrno>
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

// What a flag of ours holds: the program, its process and its host.
std::string OwnerMark(int pid) {
  return std::string(kProgramName) + " " + std::to_string(pid) + " " + platform::HostName() + "\n";
}

// A flag that a run of this program on this host left when it was killed:
// its process is gone. Another program's flag, or a flag of a run that
// still runs, is never one.
bool IsOrphan(const std::string& content) {
  const std::string prefix = std::string(kProgramName) + " ";
  if (!content.starts_with(prefix)) return false;
  std::size_t end = prefix.size();
  int pid = 0;
  while (end < content.size() && content[end] >= '0' && content[end] <= '9' && pid < 100000000)
    pid = pid * 10 + (content[end++] - '0');
  if (end == prefix.size() || content != OwnerMark(pid)) return false;
  return !platform::ProcessRuns(pid);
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
  const std::string mark = OwnerMark(platform::CurrentProcessId());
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
