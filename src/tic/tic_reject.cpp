/*
 * Moves a refused TIC aside under a free name, notes it in the log beside it, and then throws. The
 * throw is what stops the caller's work on that TIC, so code after a call may rely on the refused
 * condition not holding.
 */
#include "tic/tic_reject.h"

#include <string>

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/time_helpers.h"
#include "shell/user_interface.h"
#include "text/error.h"
#include "tic/tic_names.h"

namespace arbolet {
namespace {

constexpr int kWarningLevel = 4;
constexpr std::string_view kBadTicLog = "bad_tic.log";

// The name in the bad-TIC directory: the TIC's own, or the first free one
// with a number before the extension.
std::string FreeBadName(std::string_view directory, const std::string& name) {
  std::string path = JoinPath(directory, name);
  if (!platform::FileExists(path)) return path;
  const std::size_t dot = name.rfind('.');
  // The last dot splits the name: a.b.tic becomes a.b.1.tic. A name without a dot, or with its
  // only dot in front, gets the number at its end, as in .tic.1.
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  for (unsigned n = 1;; ++n) {
    path = JoinPath(directory, stem + "." + std::to_string(n) + extension);
    if (!platform::FileExists(path)) return path;
  }
}

void AppendBadTicLine(std::string_view directory, std::string_view name, std::string_view reason) {
  const std::string log = JoinPath(directory, kBadTicLog);
  const std::string line = DateTimeText(NowFileTime()) + " " + std::string(name) + " " + std::string(reason) + "\r\n";
  const int descriptor = platform::OpenForAppending(log);
  bool written = descriptor >= 0 && platform::AppendBytes(descriptor, line);
  // A write error may show only at closing, so a failed close counts as a failed append. It is
  // logged, not thrown, so that RejectTic still raises its own error.
  if (descriptor >= 0 && !platform::CloseDescriptor(descriptor)) written = false;
  if (!written) LogLine(FormatText(1123, {log}), kWarningLevel);
}

}  // namespace

void RejectTic(std::string_view tic_path, std::string_view bad_tic_directory, std::string_view reason) {
  const std::string name = FileNameOf(tic_path);
  // Without a directory the target is the bare name, which serves only the error report because
  // the move below is then skipped.
  const std::string target = bad_tic_directory.empty() ? JoinPath("", name) : FreeBadName(bad_tic_directory, name);
  if (!bad_tic_directory.empty() && platform::MoveFileReplacing(tic_path, target))
    AppendBadTicLine(bad_tic_directory, FileNameOf(target), reason);
  else
    ReportError(FormatText(1054, {target}));
  // This gives the name the TIC arrived with, while the log line above carries the numbered one.
  throw Error(FormatText(1055, {name, reason}));
}

}  // namespace arbolet
