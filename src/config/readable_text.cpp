/*
 * Tests a text in a fixed order and gives the first reason that applies. Length and control
 * characters count at every place; a quoted text is then done, and the other places go on to
 * narrower tests. CheckReadable turns a reason into an Error that names the field.
 */
#include "config/readable_text.h"

#include "config/config_lines.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Without the cast, bytes from 128 up would be negative where char is signed and would count as
// blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::optional<std::string> ControlCharacter(std::string_view text) {
  for (char c : text) {
    const unsigned char code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) return FormatText(1312, {static_cast<int>(code)});
  }
  return std::nullopt;
}

bool HasOuterBlanks(std::string_view text) {
  return !text.empty() && (IsBlankOrControl(text.front()) || IsBlankOrControl(text.back()));
}

}  // namespace

std::optional<std::string> UnreadableReason(std::string_view text, const TextRule& rule) {
  // An empty item line is no line at all.
  if (text.empty())
    return rule.Required || rule.Place == TextPlace::kItem ? std::optional<std::string>(GetText(1311)) : std::nullopt;
  if (text.size() > rule.MaxLength)
    return FormatText(1316, {static_cast<int>(rule.MaxLength)});
  if (auto control = ControlCharacter(text)) return control;
  if (rule.Place == TextPlace::kQuoted) return std::nullopt;
  if (HasOuterBlanks(text)) return GetText(1313);
  if (CommentStart(text) != std::string_view::npos) return GetText(1314);
  if (rule.Place == TextPlace::kField) {
    if (text.find(',') != std::string_view::npos) return GetText(1315);
    // The empty text has returned above, so front() has a character to look at.
    if (text.front() == '\'' || text.front() == '"') return GetText(1319);
    return std::nullopt;
  }
  if (rule.Place == TextPlace::kItem && IsSectionHeader(text)) return GetText(1317);
  try {
    // Values and items are last tried as a whole line with their keyword; an Error raised there
    // becomes the reason and does not leave this function.
    CheckWritable(rule.Keyword, text);
  } catch (const Error& e) {
    return e.Text();
  }
  return std::nullopt;
}

void CheckReadable(std::string_view name, std::string_view text, const TextRule& rule) {
  if (const std::optional<std::string> reason = UnreadableReason(text, rule))
    throw Error(FormatText(1310, {name, *reason}));
}

}  // namespace arbolet
