#include "filebase/description_list_writer.h"

#include "config/config.h"
#include "filebase/file_entry_operations.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

constexpr std::size_t kNameField = 13;
constexpr std::string_view kLineEnd = "\r\n";

struct Layout {
  std::uint8_t Formatting = 0;
  bool UseDLC = false;
  bool AlignDLC = false;
};

Layout CurrentLayout() {
  const Config& config = EntryConfig();
  return {config.Formatting, config.UseDLC, config.AlignDLC};
}

// One to twelve blanks, then text.
bool ReadsAsCommentLine(std::string_view line) {
  const std::size_t text = line.find_first_not_of(' ');
  return text != std::string_view::npos && text >= 1 && text <= 12;
}

// At least three digits; a larger counter widens the field (filling to a
// width would cut it).
std::string CounterText(std::int32_t counter) {
  std::string digits = std::to_string(counter);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "[" + digits + "] ";
}

void AppendEntry(const FileEntry& entry, const Layout& layout, std::string& out) {
  if (entry.IsComment()) {
    for (std::size_t i = 0; i < entry.Lines.size(); ++i) {
      const std::string& line = entry.Lines[i];
      // A later line of a comment that would not read back as a comment line
      // (it came from a continuation line) goes out as one again; written as
      // it is, it would come back as a file entry of its own.
      if (i > 0 && !line.empty() && !ReadsAsCommentLine(line)) out.push_back('>');
      out.append(line).append(kLineEnd);
    }
    return;
  }
  const std::string counter = layout.UseDLC ? CounterText(entry.DLC) : std::string();
  if (layout.Formatting <= 1) {
    if (entry.FileName.size() < kNameField)
      out.append(PadRight(entry.FileName, kNameField));
    else
      out.append(entry.FileName).push_back(' ');
  } else {
    out.append(QuoteIfBlank(entry.FileName)).push_back(' ');
  }
  out.append(counter);
  if (!entry.Lines.empty()) out.append(entry.Lines.front());
  out.append(kLineEnd);

  const std::size_t indent = kNameField + (layout.UseDLC && layout.AlignDLC ? counter.size() : 0);
  for (std::size_t i = 1; i < entry.Lines.size(); ++i) {
    if (layout.Formatting == 0)
      out.append(indent, ' ');
    else
      out.push_back('>');
    out.append(entry.Lines[i]).append(kLineEnd);
  }
}

}  // namespace

std::string DescriptionListText(const DescriptionList& list) {
  const Layout layout = CurrentLayout();
  std::string out;
  for (const auto& entry : list.All()) AppendEntry(*entry, layout, out);
  return out;
}

void AppendEntryText(const FileEntry& entry, std::string& out) {
  AppendEntry(entry, CurrentLayout(), out);
}

}  // namespace arbolet
