/*
 * Splits contents in one shared walk that cuts each line to the length limit and hands it to a
 * callback, which decides whether to trim or drop it.
 */
#include "script/script_lines.h"

#include "shell/text_helpers.h"
#include "text/split_lines.h"

namespace arbolet {

namespace {

template <typename Take>
void ForEachLine(std::string_view contents, Take take) {
  for (std::string_view line : SplitLines(contents)) take(line.substr(0, kMaxScriptLineLength));
}

}  // namespace

std::vector<std::string> ScriptLines(std::string_view contents) {
  std::vector<std::string> lines;
  ForEachLine(contents, [&](std::string_view line) {
    // The cut comes before the trimming, so leading blanks count toward the 255 characters.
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
