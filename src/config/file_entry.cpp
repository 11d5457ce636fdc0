/*
 * Chooses an entry's display name, searches its description lines and steps through them.
 */
#include "config/file_entry.h"

namespace arbolet {

const std::string& FileEntry::DisplayName() const {
  return LongName && !LongName->empty() ? *LongName : FileName;
}

bool FileEntry::ContainsText(std::string_view text) const {
  for (const std::string& line : Lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::string_view FileEntry::NextLine() {
  if (AtEnd()) return {};
  // The cursor moves on after the line is taken; at the end it stays put, so further calls keep
  // giving an empty text.
  return Lines[cursor_++];
}

}  // namespace arbolet
