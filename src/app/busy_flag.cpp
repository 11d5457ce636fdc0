#include "app/busy_flag.h"

#include "platform/clock.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"

namespace arbolet {

namespace {

constexpr std::int64_t kStaleSeconds = 1800;

bool IsStale(const std::string& path) {
  const auto info = platform::GetFileInfo(path);
  return info && platform::NowSeconds() - info->Seconds >= kStaleSeconds;
}

// The wait box; true when it ended with OK (the flag went away or the
// sysop deleted it).
bool WaitForFlag(const std::string& path) {
  ShowStatus(GetText(706));
  BusyWait wait;
  wait.Title = GetText(700);
  wait.Body = Format(GetText(701) + GetText(702), {path});
  wait.DeleteButton = GetText(703);
  wait.CancelButton = GetText(704);
  wait.Seconds = 30;
  wait.FlagGone = [&path] { return !platform::FileExists(path); };
  wait.DeleteFlag = [&path] { return platform::DeleteFileForced(path); };
  wait.DeleteFailedText = FormatText(705, {path});
  const bool ok = UI().WaitForBusyFlag(wait);
  CloseStatus();
  return ok;
}

}  // namespace

bool TakeProgramBusyFlag(const std::string& path) {
  while (true) {
    if (platform::CreateExclusive(path)) return true;
    if (IsStale(path) && platform::DeleteFileForced(path)) continue;
    if (platform::FileExists(path)) {
      if (!WaitForFlag(path)) return false;
      continue;
    }
    // Neither created nor present: the directory refuses new files.
    return false;
  }
}

}  // namespace arbolet
