/*
 * Puts a text through a row of tests and gives the catalogue text of the first one it fails, so a
 * text with several faults is told only one. A directory passes the same tests before the disk is
 * asked about it.
 */
#include "config/stored_text.h"

#include <algorithm>

#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

constexpr std::size_t kMaxText = 255;

bool IsControl(char c) {
  // Bytes from 128 up, such as Cyrillic letters, would be negative in a signed char and fall below
  // 32.
  const auto code = static_cast<unsigned char>(c);
  return code < 32 || code == 127;
}

}  // namespace

std::optional<std::string> StoredTextProblem(std::string_view text, StoredTextRules rules) {
  if (text.empty()) return rules.Required ? std::optional<std::string>(GetText(1240)) : std::nullopt;
  if (text.size() > kMaxText) return GetText(515);
  if (std::ranges::any_of(text, IsControl)) return GetText(1241);
  if (text.front() == ' ' || text.back() == ' ') return GetText(1245);
  const bool comment =
      rules.MaskList ? CommentStart(text) != std::string_view::npos : text.find(';') != std::string_view::npos;
  if (comment) return GetText(1242);
  if (text.find_first_of("'\"") != std::string_view::npos) return GetText(1243);
  if (rules.InRecordLine && text.find(',') != std::string_view::npos) return GetText(1244);
  // Two dots in a row count anywhere, so "a..b" is refused like "..", while "v1.2.3" passes.
  if (rules.NoParentStep && text.find("..") != std::string_view::npos) return GetText(1283);
  if (rules.OneWord && text.find(' ') != std::string_view::npos) return GetText(1296);
  return std::nullopt;
}

std::optional<std::string> ExistingDirectoryProblem(std::string_view directory) {
  if (std::optional<std::string> problem = StoredTextProblem(directory, {.Required = true})) return problem;
  if (!platform::DirectoryExists(directory)) return FormatText(1247, {directory});
  return std::nullopt;
}

}  // namespace arbolet
