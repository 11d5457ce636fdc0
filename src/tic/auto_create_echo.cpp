/*
 * Creates a file echo together with its area and directory. AutoCreateEcho first picks a free area
 * name and a free directory path, then creates the directory, and only then adds the area and the
 * echo to the base. The echo points at the area that the base owns by then. The log lines and the
 * notice come last, when everything exists.
 */
#include "tic/auto_create_echo.h"

#include <memory>
#include <optional>
#include <string>

#include "config/area_base.h"
#include "config/config.h"
#include "config/echo_area_name.h"
#include "platform/file_system.h"
#include "robots/echo_notice.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kLogFileOnly = 1;
// Suffixes run from 00 to 99, as many as two digits can tell apart.
constexpr int kCounters = 100;

// A directory of that name, or a file, makes the name taken.
std::optional<std::string> FreeDirectory(std::string_view parent, std::string_view tag) {
  const std::string path = JoinPath(parent, tag);
  if (!platform::ResolveExisting(path)) return path;
  for (int n = 0; n < kCounters; ++n) {
    std::string numbered = path + "." + TwoDigits(n);
    if (!platform::ResolveExisting(numbered)) return numbered;
  }
  return std::nullopt;
}

}  // namespace

FileEcho& AutoCreateEcho(const Config& config, AreaBase& base, std::string_view tag, const Link& link) {
  if (config.AutoCreate.empty()) throw Error(FormatText(1126, {tag}));
  const std::optional<std::string> name = FreeEchoAreaName(base, tag);
  const std::optional<std::string> directory = FreeDirectory(config.AutoCreate, tag);
  // Both names are settled before anything is created, so running out of either leaves disk and
  // base as they were.
  if (!name || !directory) throw Error(FormatText(1126, {tag}));
  if (!platform::CreateDirectory(*directory)) throw Error(FormatText(552, {*directory}));

  auto area = std::make_unique<FileArea>(*name);
  area->DLPath.insert(AddSeparator(*directory));
  area->FileList = JoinPath(*directory, "files.bbs");
  area->Group = "FileEcho";
  // A new directory holds no list to read; the list is written when the
  // first file is described.
  area->ListRead = true;
  // Ownership moves to the base here, so the echo is linked through the returned reference and not
  // through `area`, which is empty afterwards.
  FileArea& added = base.AddArea(std::move(area));
  auto echo = std::make_unique<FileEcho>(std::string(tag));
  echo->Area = &added;
  FileEcho* created = base.AddEcho(std::move(echo));
  if (!created) throw Error(FormatText(1126, {tag}));  // the caller looked the tag up first
  LogLine(FormatText(1060, {link.Address.ToText(), tag}), kLogFileOnly);
  LogLine(FormatText(1061, {*name}), kLogFileOnly);
  PostEchoNotice(config, {"New file echo", FormatText(1062, {link.Address.ToText()}), std::string(tag)});
  return *created;
}

}  // namespace arbolet
