#include "script/script_lines.h"

#include "shell/text_helpers.h"

namespace arbolet {

namespace {

template <typename Take>
void ForEachLine(std::string_view contents, Take take) {
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    std::string_view line = contents.substr(0, end);
    contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    take(line.substr(0, kMaxScriptLineLength));
  }
}

}  // namespace

std::vector<std::string> ScriptLines(std::string_view contents) {
  std::vector<std::string> lines;
  ForEachLine(contents, [&](std::string_view line) {
    line = TrimControls(line);
    if (!line.empty()) lines.emplace_back(line);
  });
  return lines;
}

std::vector<std::string> IncludedLines(std::string_view contents) {
  std::vector<std::string> lines;
  ForEachLine(contents, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace arbolet
