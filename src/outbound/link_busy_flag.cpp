#include "outbound/link_busy_flag.h"

#include <cerrno>
#include <string>
#include <thread>

#include "outbound/outbound_base.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {
namespace {

constexpr int kWarning = 4;

void Pause(const BusyFlagRetry& retry) {
  if (retry.Sleep)
    retry.Sleep(retry.Pause);
  else
    std::this_thread::sleep_for(retry.Pause);
}

}  // namespace

bool TakeBusyFlag(std::string_view base, const BusyFlagRetry& retry) {
  // Exclusive creation and not the rename of a temporary file: a rename
  // replaces an existing flag here instead of failing on it.
  const std::string flag = BusyFlagName(base);
  for (int attempt = 1; attempt <= retry.Attempts; ++attempt) {
    if (platform::CreateExclusive(flag)) return true;
    if (platform::LastErrorCode() != EEXIST) {
      LogLine(FormatText(1063, {flag}), kWarning);
      return false;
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
