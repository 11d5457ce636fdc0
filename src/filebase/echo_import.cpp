/*
 * Adds echoes, with their areas, links and hooks, to a base for the importers. Begin comes first:
 * it finds or makes the echo, and the pointer it gives, when not null, is what the link and hook
 * methods then extend. Links and hooks the echo already holds are left alone and do not mark the
 * base as modified.
 */
#include "filebase/echo_import.h"

#include <memory>
#include <optional>
#include <string>

#include "config/area_base.h"
#include "config/echo_area_name.h"
#include "config/stored_text.h"
#include "filebase/foreign_text.h"
#include "filebase/imported_directory.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kDetail = 1;
constexpr int kInput = 2;
constexpr int kWarning = 4;

// Under these rules an empty tag, ".." and "TWO WORDS" are all refused.
constexpr StoredTextRules kImportedTagRules{.Required = true, .NoParentStep = true, .OneWord = true};

}  // namespace

FileEcho* EchoImport::Begin(std::string_view tag, std::string_view directory) {
  if (FileEcho* existing = base_.FindEcho(tag)) {
    LogLine(FormatText(459, {tag}), kWarning);
    ++counts_.Skipped;
    return existing;
  }
  FileArea* area = nullptr;
  // Holds a new area outside the base until every check has passed, so a refused echo leaves no
  // area behind.
  std::unique_ptr<FileArea> new_area;
  try {
    if (const std::optional<std::string> fault = StoredTextProblem(tag, kImportedTagRules)) throw Error(*fault);
    if (!directory.empty()) {
      const std::string normal = ImportedDirectory(directory);
      area = AreaOfDirectory(base_, normal);
      if (!area) {
        const std::optional<std::string> name = FreeEchoAreaName(base_, tag);
        if (!name) throw Error(FormatText(1126, {tag}));
        if (const std::optional<std::string> fault = StoredTextProblem(*name, kImportedNameRules)) throw Error(*fault);
        new_area = ImportedArea(*name, normal);
        new_area->Group = "FileEcho";
      }
    }
  } catch (const Abort&) {
    // Passed on to the caller, so that an abort ends the import instead of being counted as one
    // refused echo.
    throw;
  } catch (const Error& e) {
    LogLine(FormatText(1289, {Printable(tag), e.Text()}), kWarning);
    ++counts_.Refused;
    return nullptr;
  }
  LogLine(FormatText(460, {tag}), kDetail);
  if (directory.empty()) {
    LogLine(GetText(461), kInput);
  } else {
    LogLine(FormatText(462, {directory}), kInput);
  }
  if (new_area) {
    // The move leaves new_area empty, so the echo is bound through the reference AddArea returns.
    area = &base_.AddArea(std::move(new_area));
    LogLine(FormatText(463, {area->Name}), kDetail);
  }
  auto echo = std::make_unique<FileEcho>(std::string(tag));
  echo->Area = area;
  FileEcho* added = base_.AddEcho(std::move(echo));
  ++counts_.Added;
  return added;
}

void EchoImport::AddUplink(FileEcho& echo, const FtnAddress& address) { AddLink(echo, address, true); }

void EchoImport::AddDownlink(FileEcho& echo, const FtnAddress& address) { AddLink(echo, address, false); }

void EchoImport::AddLink(FileEcho& echo, const FtnAddress& address, bool uplink) {
  if (!config_.FindLink(address)) {
    LogLine(FormatText(1291, {address.ToText(), echo.EchoTag}), kWarning);
    return;
  }
  AddressSet& set = uplink ? echo.Uplinks : echo.Downlinks;
  // insert reports false for an address already in the set, so repeating an import does not make
  // the base look changed.
  if (set.insert(address).second) base_.Modified = true;
}

}  // namespace arbolet

namespace arbolet {

void EchoImport::AddHook(FileEcho& echo, const std::string& hook) {
  if (const std::optional<std::string> fault = StoredTextProblem(hook, {.Required = true})) {
    LogLine(FormatText(467, {Printable("Hook " + hook)}) + ": " + *fault, kWarning);
    return;
  }
  // The comparison is exact, so hooks that differ only in letter case are both kept, in the order
  // they came.
  for (const std::string& held : echo.Hooks)
    if (held == hook) return;
  echo.Hooks.push_back(hook);
  base_.Modified = true;
}

}  // namespace arbolet
