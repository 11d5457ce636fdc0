#include "app/busy_flag.h"

#include "platform/clock.h"
#include "shell/catalogue.h"
#include "shell/user_interface.h"

namespace arbolet {

namespace {

constexpr std::int64_t kStaleSeconds = 1800;

bool IsStale(const platform::FlagIdentity& flag) { return platform::NowSeconds() - flag.Seconds >= kStaleSeconds; }

// Removes the stale flag seen, if it is still that file and still stale.
bool RemoveStale(const std::string& path, const platform::FlagIdentity& seen) {
  const auto removal = platform::RemoveFlagFileIf(
      path, [&seen](const platform::FlagIdentity& flag) { return flag.SameFile(seen) && IsStale(flag); });
  return removal != platform::FlagRemoval::kFailed;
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
  wait.FlagGone = [&path] { return !platform::FlagIdentityOf(path); };
  wait.DeleteFlag = [&path] {
    return platform::RemoveFlagFileIf(path, [](const platform::FlagIdentity&) { return true; }) !=
           platform::FlagRemoval::kFailed;
  };
  wait.DeleteFailedText = FormatText(705, {path});
  const bool ok = UI().WaitForBusyFlag(wait);
  CloseStatus();
  return ok;
}

}  // namespace

std::optional<platform::FlagIdentity> TakeProgramBusyFlag(const std::string& path) {
  while (true) {
    platform::FlagIdentity ours;
    switch (platform::CreateFlagFile(path, &ours)) {
      case platform::FlagCreation::kCreated:
        return ours;
      case platform::FlagCreation::kRefused:
        return std::nullopt;
      case platform::FlagCreation::kTaken:
        break;
    }
    const auto holder = platform::FlagIdentityOf(path);
    if (!holder) continue;  // its holder gave it up a moment ago
    if (IsStale(*holder) && RemoveStale(path, *holder)) continue;
    if (!WaitForFlag(path)) return std::nullopt;
  }
}

bool ReleaseProgramBusyFlag(const std::string& path, const platform::FlagIdentity& ours) {
  return platform::RemoveFlagFileIf(path, [&ours](const platform::FlagIdentity& flag) {
           return flag.SameFile(ours);
         }) != platform::FlagRemoval::kFailed;
}

}  // namespace arbolet
