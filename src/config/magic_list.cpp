/*
 * Reads magic names into a sorted list, finds them by binary search and writes them back as text.
 * Parse and Put both add through Insert, which keeps the records in CompareNoCase order with one
 * per name; Find relies on that order, and Text simply follows it. Only Put sets Modified, so
 * reading a file does not mark it for writing.
 */
#include "config/magic_list.h"

#include "shell/version.h"

#include <algorithm>

#include "config/text_lines.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"

namespace arbolet {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

MagicList MagicList::Parse(std::string_view contents) {
  MagicList list;
  for (const TextLine& line : SplitTextLines(contents)) {
    const std::string prepared = StripComment(line.Text);
    if (prepared.empty()) continue;
    KeywordLine split = SplitKeyword(prepared);
    if (split.Keyword.empty() || split.Value.empty()) continue;
    MagicRecord record;
    // At must be read first, since the next line may move the keyword away.
    record.At = split.Keyword.front() == '@';
    record.Name = record.At ? split.Keyword.substr(1) : std::move(split.Keyword);
    record.Target = std::move(split.Value);
    list.Insert(std::move(record));
  }
  return list;
}

std::string MagicList::Text(std::string_view date_time) const {
  std::string text;
  text += ";";
  text += kLineEnd;
  text += "; This file was created by Arbolet ";
  text += kVersion;
  text += kLineEnd;
  text += "; ";
  text += date_time;
  text += kLineEnd;
  text += ";";
  text += kLineEnd;
  for (const auto& record : records_) {
    if (record->At) text += '@';
    text += record->Name;
    text += ' ';
    text += record->Target;
    text += kLineEnd;
  }
  return text;
}

MagicRecord* MagicList::Find(std::string_view name) {
  const auto at =
      std::lower_bound(records_.begin(), records_.end(), name,
                       [](const std::unique_ptr<MagicRecord>& record, std::string_view key) {
                         return CompareNoCase(record->Name, key) < 0;
                       });
  // The search stops at the first name not below the key, which may be a greater one, so equality
  // is checked separately.
  if (at == records_.end() || CompareNoCase((*at)->Name, name) != 0) return nullptr;
  return at->get();
}

const MagicRecord* MagicList::Find(std::string_view name) const {
  // The cast is sound because the other Find changes nothing in the list.
  return const_cast<MagicList*>(this)->Find(name);
}

MagicRecord& MagicList::Put(MagicRecord record) {
  Modified = true;
  return Insert(std::move(record));
}

MagicRecord& MagicList::Insert(MagicRecord record) {
  // Assigning into the existing record keeps its address, so pointers held elsewhere see the new
  // fields.
  if (MagicRecord* existing = Find(record.Name)) {
    *existing = std::move(record);
    return *existing;
  }
  const auto at =
      std::upper_bound(records_.begin(), records_.end(), record.Name,
                       [](const std::string& key, const std::unique_ptr<MagicRecord>& other) {
                         return CompareNoCase(key, other->Name) < 0;
                       });
  // The position was found before the record is moved from, as the search needs its name.
  // Inserting shifts only the owning pointers, not the records.
  return **records_.insert(at, std::make_unique<MagicRecord>(std::move(record)));
}

}  // namespace arbolet
