#include "config/description_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "text/case_table.h"

namespace arbolet {

namespace {

using EntryPointer = std::unique_ptr<FileEntry>;

// CompareNoCase, and the bytes between names equal under it.
bool NameLess(std::string_view a, std::string_view b) {
  const int order = CompareNoCase(a, b);
  return order != 0 ? order < 0 : a < b;
}

bool NameLess(const FileEntry& a, const FileEntry& b) { return NameLess(a.FileName, b.FileName); }

// Hoare's partition around the middle element; the smaller part is sorted
// first by recursion and the larger one by the loop, so the depth of the
// recursion stays logarithmic.
void QuickSort(EntryPointer* entries, std::ptrdiff_t low, std::ptrdiff_t high) {
  while (low < high) {
    const FileEntry& pivot = *entries[low + (high - low) / 2];
    std::ptrdiff_t i = low;
    std::ptrdiff_t j = high;
    while (i <= j) {
      while (NameLess(*entries[i], pivot)) ++i;
      while (NameLess(pivot, *entries[j])) --j;
      if (i <= j) std::swap(entries[i++], entries[j--]);
    }
    if (j - low < high - i) {
      QuickSort(entries, low, j);
      low = i;
    } else {
      QuickSort(entries, i, high);
      high = j;
    }
  }
}

}  // namespace

const DescriptionList::Entries& DescriptionList::All() const {
  Settle();
  return entries_;
}

std::optional<std::size_t> DescriptionList::IndexOf(const FileEntry& entry) const {
  Settle();
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].get() == &entry) return i;
  return std::nullopt;
}

FileEntry& DescriptionList::Append(std::unique_ptr<FileEntry> entry) {
  Settle();
  FileEntry& added = *entries_.emplace_back(std::move(entry));
  Indexed(added, true);
  Changed();
  return added;
}

FileEntry& DescriptionList::Insert(std::size_t index, std::unique_ptr<FileEntry> entry) {
  Settle();
  if (index > entries_.size()) throw std::out_of_range("DescriptionList::Insert");
  const bool at_end = index == entries_.size();
  FileEntry& added =
      **entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  Indexed(added, at_end);
  Changed();
  return added;
}

std::unique_ptr<FileEntry> DescriptionList::Take(std::size_t index) {
  Settle();
  std::unique_ptr<FileEntry> taken = std::move(entries_.at(index));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  Unindexed(*taken);
  Changed();
  return taken;
}

std::size_t DescriptionList::RemoveIf(const std::function<bool(const FileEntry&)>& remove) {
  Settle();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (remove(*entries_[i])) {
      Unindexed(*entries_[i]);
      entries_[i].reset();
    } else {
      entries_[kept++] = std::move(entries_[i]);
    }
  }
  const std::size_t removed = entries_.size() - kept;
  entries_.resize(kept);
  Changed();
  return removed;
}

void DescriptionList::Clear() {
  entries_.clear();
  pending_.clear();
  index_.clear();
  indexed_ = false;
  Changed();
}

FileEntry* DescriptionList::FindFirst(std::string_view name) const {
  const std::string key = ToUpper(name);
  if (const Slot* slot = SlotOf(key, name)) return slot->front();
  return Waiting(key, name, false);
}

FileEntry* DescriptionList::FindExact(std::string_view name) const {
  const std::string key = ToUpper(name);
  if (const Slot* slot = SlotOf(key, name))
    for (FileEntry* entry : *slot)
      if (entry->FileName == name) return entry;
  return Waiting(key, name, true);
}

FileEntry* DescriptionList::InsertInOrder(std::unique_ptr<FileEntry> entry, CaseTwins twins) {
  const std::string& name = entry->FileName;
  if (twins == CaseTwins::kRefused ? FindFirst(name) : FindExact(name)) return nullptr;
  const std::size_t position = InsertionPoint(*entry);
  FileEntry* added = entry.get();
  PendingKey key{ToUpper(name), name};
  pending_.emplace(std::move(key), Pending{position, std::move(entry)});
  return added;
}

void DescriptionList::SortRuns() {
  Settle();
  std::size_t start = 0;
  while (start < entries_.size()) {
    if (entries_[start]->IsComment()) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < entries_.size() && !entries_[end]->IsComment()) ++end;
    // Lists are mostly kept in order already; such a run needs no sorting.
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(end);
    if (!std::is_sorted(first, last, [](const EntryPointer& a, const EntryPointer& b) {
          return NameLess(*a, *b);
        }))
      QuickSort(entries_.data(), static_cast<std::ptrdiff_t>(start),
                static_cast<std::ptrdiff_t>(end) - 1);
    start = end;
  }
  // The first of several entries of one name may have changed.
  NamesChanged();
}

void DescriptionList::NamesChanged() const {
  index_.clear();
  indexed_ = false;
  Changed();
}

void DescriptionList::Settle() const {
  if (pending_.empty()) return;
  // The map holds the waiting entries in name order; among those that go
  // before the same old entry, that is their order in the list.
  std::vector<Pending*> waiting;
  waiting.reserve(pending_.size());
  for (auto& [key, pending] : pending_) waiting.push_back(&pending);
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const Pending* a, const Pending* b) { return a->Position < b->Position; });

  Entries merged;
  merged.reserve(entries_.size() + waiting.size());
  std::size_t next = 0;
  for (Pending* pending : waiting) {
    while (next < pending->Position) merged.push_back(std::move(entries_[next++]));
    FileEntry& added = *merged.emplace_back(std::move(pending->Entry));
    Indexed(added, false);
  }
  while (next < entries_.size()) merged.push_back(std::move(entries_[next++]));
  entries_ = std::move(merged);
  pending_.clear();
  Changed();
}

void DescriptionList::BuildIndex() const {
  index_.clear();
  index_.reserve(entries_.size());
  for (const EntryPointer& entry : entries_)
    index_[ToUpper(entry->FileName)].push_back(entry.get());
  indexed_ = true;
}

// The settled entries filed under `key`, when there are any and they still
// bear that name.
const DescriptionList::Slot* DescriptionList::SlotOf(const std::string& key,
                                                     std::string_view name) const {
  if (!indexed_) BuildIndex();
  auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  for (const FileEntry* entry : found->second) {
    if (SameText(entry->FileName, name)) continue;
    // An entry was renamed in place without NamesChanged: read the names again.
    BuildIndex();
    found = index_.find(key);
    return found == index_.end() ? nullptr : &found->second;
  }
  return &found->second;
}

FileEntry* DescriptionList::Waiting(const std::string& key, std::string_view name,
                                    bool exact) const {
  if (pending_.empty()) return nullptr;
  if (exact) {
    const auto found = pending_.find(PendingKey{key, std::string(name)});
    return found == pending_.end() ? nullptr : found->second.Entry.get();
  }
  const auto found = pending_.lower_bound(PendingKey{key, std::string()});
  return found == pending_.end() || found->first.first != key ? nullptr : found->second.Entry.get();
}

void DescriptionList::Indexed(FileEntry& entry, bool at_end) const {
  if (!indexed_) return;
  Slot& slot = index_[ToUpper(entry.FileName)];
  // An entry of a name already there that does not go last takes a place
  // among them that only the list tells.
  if (!slot.empty() && !at_end) return NamesChanged();
  slot.push_back(&entry);
}

void DescriptionList::Unindexed(const FileEntry& entry) const {
  if (!indexed_) return;
  const auto slot = index_.find(ToUpper(entry.FileName));
  if (slot == index_.end()) return NamesChanged();
  const auto at = std::find(slot->second.begin(), slot->second.end(), &entry);
  if (at == slot->second.end()) return NamesChanged();
  slot->second.erase(at);
  if (slot->second.empty()) index_.erase(slot);
}

void DescriptionList::Changed() const { last_run_.reset(); }

// Where in entries_ a new entry goes: at its place in the last run of files.
std::size_t DescriptionList::InsertionPoint(const FileEntry& entry) const {
  if (!last_run_) {
    std::size_t end = entries_.size();
    while (end > 0 && entries_[end - 1]->IsComment()) --end;
    std::size_t start = end;
    while (start > 0 && !entries_[start - 1]->IsComment()) --start;
    if (start == end) start = end = entries_.size();  // no file at all: at the end
    last_run_.emplace(start, end);
  }
  const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(last_run_->first);
  const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(last_run_->second);
  const auto at = std::lower_bound(first, last, entry.FileName,
                                   [](const EntryPointer& listed, std::string_view name) {
                                     return NameLess(listed->FileName, name);
                                   });
  return static_cast<std::size_t>(at - entries_.begin());
}

}  // namespace arbolet
