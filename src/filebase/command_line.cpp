/*
 * Splits the text in one pass, one argument per turn of the outer loop. Backslashes are counted
 * first, since their meaning depends on whether a quote follows.
 */
#include "filebase/command_line.h"

namespace arbolet {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) return arguments;
    std::string argument;
    bool quoted = false;
    while (at < text.size() && (quoted || !IsBlank(text[at]))) {
      std::size_t backslashes = 0;
      while (at < text.size() && text[at] == '\\') {
        ++backslashes;
        ++at;
      }
      if (at < text.size() && text[at] == '"') {
        argument.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          argument.push_back('"');
        } else if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
          argument.push_back('"');
          ++at;
        } else {
          quoted = !quoted;
        }
        ++at;
      } else {
        argument.append(backslashes, '\\');
        if (backslashes == 0) argument.push_back(text[at++]);
      }
    }
    arguments.push_back(std::move(argument));
  }
}

}  // namespace arbolet
