/*
 * Turns the text of a resource file into two maps, texts by number and layouts by name, in a
 * single pass over its lines. Parse lends the maps of a new ResourceFile to a Parser, whose
 * current section decides whether a line is a text or part of a layout body. A layout is collected
 * line by line and stored when the next header or the end of the input closes it. The first
 * malformed line throws, so a caller never receives a partly filled ResourceFile.
 */
#include "shell/resource_file.h"

#include <optional>
#include <vector>

#include "text/case_table.h"
#include "text/split_lines.h"

namespace arbolet {

namespace {

constexpr std::string_view kStringList = "STRLIST";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The name of a section header line, or nothing when the line is no header.
// A header is upper case and stands alone on its line, without blanks, so
// that layout lines such as "[ ] Notify" or "[Ok]" never end a body.
std::optional<std::string> HeaderName(std::string_view line) {
  // The minimum of three characters guarantees a name of at least one, so "[]" is no header.
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return std::nullopt;
  const std::string_view name = line.substr(1, line.size() - 2);
  for (char c : name)
    if (!IsNameChar(c)) return std::nullopt;
  return std::string(name);
}

std::string TextValue(std::string_view raw) {
  const std::string_view text = Trim(raw);
  // The size test keeps a lone quote from serving as both ends. Only the outer pair goes: "a" and
  // "b" in quotes like these becomes a" and "b.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

class Parser {
 public:
  explicit Parser(std::map<std::uint16_t, std::string>& texts,
                  std::map<std::string, std::string>& layouts)
      : texts_(texts), layouts_(layouts) {}

  void Read(std::string_view text) {
    for (std::string_view line : SplitLines(text)) {
      // Counted before the line is read, so errors are 1-based. After the loop it holds the last
      // line's number, or 0 for empty input.
      ++line_number_;
      ReadLine(line);
    }
    // No header follows the last layout, so without this call its body would be lost.
    EndLayout();
    if (!seen_string_list_) throw ResourceFileError(line_number_, "no [STRLIST] section");
  }

 private:
  enum class Section { kNone, kStringList, kLayout };

  void ReadLine(std::string_view line) {
    // Tested first and on the untrimmed line: a header must be able to end a layout, and one with
    // a blank in front is not a header.
    if (const std::optional<std::string> name = HeaderName(line)) return StartSection(*name);
    if (section_ == Section::kLayout) return AddLayoutLine(line);
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == ';') return;
    if (content.front() == '[') Fail("a section header is \"[NAME]\" alone on its line");
    if (section_ == Section::kNone) Fail("line before the first section");
    AddText(content);
  }

  void StartSection(const std::string& name) {
    // Stores the open layout before the duplicate check below, so that a section repeated directly
    // after itself is found too.
    EndLayout();
    if (name == kStringList) {
      if (seen_string_list_) Fail("section [STRLIST] given twice");
      seen_string_list_ = true;
      section_ = Section::kStringList;
      return;
    }
    if (layouts_.contains(name)) Fail("section [" + name + "] given twice");
    layout_name_ = name;
    layout_body_.clear();
    section_ = Section::kLayout;
  }

  void AddText(std::string_view content) {
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) Fail("a text is \"number = text\"");
    const std::string_view digits = Trim(content.substr(0, equals));
    // Five digits keep the number at 99999 or less, so the sum below cannot overflow. Leading
    // zeros count: "00001" is 1, "000001" is refused.
    if (digits.empty() || digits.size() > 5) Fail("a text is \"number = text\"");
    unsigned number = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') Fail("a text is \"number = text\"");
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number > 0xFFFF) Fail("text number above 65535");
    std::string value = TextValue(content.substr(equals + 1));
    // Measured after the outer quotes are removed, so they do not use up the limit.
    if (value.size() > ResourceFile::kMaxTextLength) Fail("text longer than 255 characters");
    // emplace leaves an existing entry alone and reports false. Numbers are compared by value, so
    // "007" clashes with "7".
    if (!texts_.emplace(static_cast<std::uint16_t>(number), std::move(value)).second)
      Fail("text " + std::string(digits) + " given twice");
  }

  void AddLayoutLine(std::string_view line) {
    if (!line.empty() && line.front() == '\\') line.remove_prefix(1);
    layout_body_.push_back(line);
  }

  // Does nothing unless a layout is open, so both callers may call it at any time. Empty lines are
  // dropped at the end of the body only, and each line kept gets a "\n", the last one included.
  void EndLayout() {
    if (section_ != Section::kLayout) return;
    while (!layout_body_.empty() && layout_body_.back().empty()) layout_body_.pop_back();
    std::string body;
    for (std::string_view line : layout_body_) {
      body.append(line);
      body.push_back('\n');
    }
    layouts_.emplace(layout_name_, std::move(body));
    section_ = Section::kNone;
  }

  [[noreturn]] void Fail(std::string reason) const {
    throw ResourceFileError(line_number_, std::move(reason));
  }

  std::map<std::uint16_t, std::string>& texts_;
  std::map<std::string, std::string>& layouts_;
  Section section_ = Section::kNone;
  bool seen_string_list_ = false;
  int line_number_ = 0;
  std::string layout_name_;
  // Views, not copies: their characters must stay alive until EndLayout has built the body.
  std::vector<std::string_view> layout_body_;
};

}  // namespace

ResourceFile ResourceFile::Parse(std::string_view text) {
  ResourceFile file;
  Parser(file.texts_, file.layouts_).Read(text);
  return file;
}

const std::string* ResourceFile::FindText(int number) const {
  // Must come before the cast, which would turn 65536 into 0 and find the wrong text.
  if (number < 0 || number > 0xFFFF) return nullptr;
  const auto found = texts_.find(static_cast<std::uint16_t>(number));
  return found == texts_.end() ? nullptr : &found->second;
}

const std::string* ResourceFile::FindLayout(std::string_view name) const {
  // Stored names have passed IsNameChar and hold no small letters, so raising the wanted name is
  // enough to ignore case.
  const auto found = layouts_.find(ToUpper(name));
  return found == layouts_.end() ? nullptr : &found->second;
}

}  // namespace arbolet
