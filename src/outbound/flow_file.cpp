/*
 * Keeps the list of queued files in memory and joins holding files to flow files on disk. Lines
 * stay in the system's character set, while comparison happens on upper-case CP866 forms, counted
 * in folded_ so that Add can tell quickly whether a line is new. Add only changes the list and
 * notes outdated TICs; Write puts the list on disk and then deletes them. AppendHoldingFile works
 * on raw bytes and does not use the class.
 */
#include "outbound/flow_file.h"

#include <algorithm>
#include <optional>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/error.h"
#include "text/split_lines.h"

namespace arbolet {
namespace {

constexpr int kLogFileOnly = 1;
constexpr int kWarning = 4;

}  // namespace

std::string_view FlowLinePath(std::string_view line) {
  if (!line.empty() && (line.front() == '#' || line.front() == '^')) line.remove_prefix(1);
  return line;
}

std::optional<std::string> FlowLineFile(std::string_view line) {
  return platform::FromSystem(FlowLinePath(line));
}

std::vector<std::string> SplitFlowLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::string_view line : SplitLines(bytes))
    if (!line.empty()) lines.emplace_back(line);
  return lines;
}

FlowFile FlowFile::Read(std::string_view path) {
  FlowFile file;
  // Only a missing file counts as empty; an existing one that cannot be read still raises the
  // error, so its lines are not mistaken for none.
  if (platform::FileExists(path)) file.lines_ = SplitFlowLines(platform::ReadWholeFile(path));
  return file;
}

std::optional<std::string> FlowFile::FoldedLine(std::string_view system_line) {
  std::optional<std::string> cp866 = platform::FromSystem(system_line);
  if (cp866) *cp866 = ToUpper(*cp866);
  return cp866;
}

// Must be called before the line is erased from lines_, since it reads the string. An entry is
// dropped at zero, so a key present in folded_ means that at least one such line remains. Lines
// without a CP866 form were never counted and are passed over.
void FlowFile::Forget(const std::string& system_line) {
  if (const auto folded = FoldedLine(system_line))
    if (const auto it = folded_.find(*folded); it != folded_.end() && --it->second == 0) folded_.erase(it);
}

void FlowFile::Add(std::string_view line) {
  std::optional<std::string> system = platform::ToSystemExact(line);
  // Converted before anything is touched, so the throw below leaves lines, counts and outdated
  // TICs as they were.
  if (!system) throw Error(std::string(line) + ": the name has no form in the system's character set");
  // Each line is folded once: a run that queues thousands of files for a
  // link must not compare each new line with every line before it.
  if (!indexed_) {
    for (const std::string& old : lines_)
      if (const auto folded = FoldedLine(old)) ++folded_[*folded];
    indexed_ = true;
  }
  std::string key = ToUpper(line);
  // The slow scan, which converts line after line, runs only when the count says there is an equal
  // line to find.
  if (folded_.contains(key)) {
    const auto equal = std::find_if(lines_.begin(), lines_.end(), [line](const std::string& old) {
      const auto cp866 = platform::FromSystem(old);
      return cp866 && SameText(*cp866, line);
    });
    if (equal != lines_.end()) {
      LogLine(FormatText(1056, {line}), kLogFileOnly);
      Forget(*equal);
      auto next = lines_.erase(equal);
      // After the erase, `next` is the line that followed the duplicate, or the end when the
      // duplicate was last.
      const auto next_line = next != lines_.end() ? platform::FromSystem(*next) : std::nullopt;
      // The pattern is matched against the whole line, its star taking in any "^" or "#" as well;
      // the prefix is removed only for the path to delete.
      if (next_line && MatchWildcard("*.tic", *next_line)) {
        LogLine(FormatText(1057, {*next_line}), kLogFileOnly);
        outdated_.emplace_back(FlowLinePath(*next_line));
        Forget(*next);
        lines_.erase(next);
      }
    }
  }
  lines_.push_back(std::move(*system));
  ++folded_[std::move(key)];
}

void FlowFile::Write(std::string_view path) const {
  std::string bytes;
  for (const std::string& line : lines_) bytes += line + "\r\n";
  // The replacement comes first: if it throws, the loop below is not reached and the TICs that the
  // old file names still exist.
  platform::ReplaceFileContents(path, bytes);
  for (const std::string& tic : outdated_) platform::DeleteFileForced(tic);
}

bool AppendHoldingFile(std::string_view holding_path, std::string_view flow_path) {
  std::string held;
  try {
    held = platform::ReadWholeFile(holding_path);
  } catch (const IoError&) {
    LogLine(FormatText(1066, {holding_path}), kWarning);
    return false;
  }
  std::string bytes;
  try {
    if (platform::FileExists(flow_path)) bytes = platform::ReadWholeFile(flow_path);
  } catch (const IoError&) {
    LogLine(FormatText(1067, {flow_path}), kWarning);
    return false;
  }
  // A missing or empty flow file gets no line end, so the result does not begin with an empty
  // line.
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  bytes += held;
  // Held in an optional so that opening and writing have separate try blocks, and with them
  // separate messages: 1067 for the first, 1068 for the second.
  std::optional<platform::ReplacementFile> flow;
  try {
    flow.emplace(flow_path);
  } catch (const IoError&) {
    LogLine(FormatText(1067, {flow_path}), kWarning);
    return false;
  }
  try {
    flow->Write(bytes);
    flow->Commit();
  } catch (const IoError&) {
    LogLine(FormatText(1068, {flow_path}), kWarning);
    return false;
  }
  return true;
}

}  // namespace arbolet
