#include "config/description_list.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "text/case_table.h"

namespace arbolet {

namespace {

using EntryPointer = std::unique_ptr<FileEntry>;

bool NameLess(const FileEntry& a, const FileEntry& b) {
  return CompareNoCase(a.FileName, b.FileName) < 0;
}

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
  return added;
}

FileEntry& DescriptionList::Insert(std::size_t index, std::unique_ptr<FileEntry> entry) {
  Settle();
  if (index > entries_.size()) throw std::out_of_range("DescriptionList::Insert");
  const bool at_end = index == entries_.size();
  FileEntry& added =
      **entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
  Indexed(added, at_end);
  return added;
}

std::unique_ptr<FileEntry> DescriptionList::Take(std::size_t index) {
  Settle();
  std::unique_ptr<FileEntry> taken = std::move(entries_.at(index));
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  Unindexed(*taken);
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
  return removed;
}

void DescriptionList::Clear() {
  entries_.clear();
  pending_.clear();
  index_.clear();
  indexed_ = false;
}

FileEntry* DescriptionList::FindFirst(std::string_view name) const {
  Settle();
  if (!indexed_) BuildIndex();
  const std::string key = ToUpper(name);
  auto found = index_.find(key);
  if (found != index_.end() && !SameText(found->second.First->FileName, name)) {
    // An entry was renamed in place without NamesChanged: read the names again.
    BuildIndex();
    found = index_.find(key);
  }
  return found == index_.end() ? nullptr : found->second.First;
}

FileEntry* DescriptionList::FindInOrder(std::string_view name) const {
  const auto at = LowerBound(name);
  if (at != entries_.end() && CompareNoCase((*at)->FileName, name) == 0) return at->get();
  if (pending_.empty()) return nullptr;
  const auto waiting = pending_.find(ToUpper(name));
  return waiting == pending_.end() ? nullptr : waiting->second.Entry.get();
}

FileEntry* DescriptionList::InsertInOrder(std::unique_ptr<FileEntry> entry) {
  const auto at = LowerBound(entry->FileName);
  if (at != entries_.end() && CompareNoCase((*at)->FileName, entry->FileName) == 0) return nullptr;
  const std::size_t position = static_cast<std::size_t>(at - entries_.begin());
  std::string key = ToUpper(entry->FileName);
  if (pending_.contains(key)) return nullptr;
  FileEntry* added = entry.get();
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
}

void DescriptionList::BuildIndex() const {
  index_.clear();
  index_.reserve(entries_.size());
  for (const EntryPointer& entry : entries_) {
    Slot& slot = index_.try_emplace(ToUpper(entry->FileName), Slot{entry.get(), 0}).first->second;
    ++slot.Count;
  }
  indexed_ = true;
}

void DescriptionList::Indexed(FileEntry& entry, bool at_end) const {
  if (!indexed_) return;
  const auto [slot, inserted] = index_.try_emplace(ToUpper(entry.FileName), Slot{&entry, 1});
  if (inserted) return;
  ++slot->second.Count;
  // An entry of a name already there that does not go last may come first.
  if (!at_end) NamesChanged();
}

void DescriptionList::Unindexed(const FileEntry& entry) const {
  if (!indexed_) return;
  const auto slot = index_.find(ToUpper(entry.FileName));
  if (slot == index_.end()) return NamesChanged();
  if (--slot->second.Count == 0) {
    index_.erase(slot);
  } else if (slot->second.First == &entry) {
    NamesChanged();
  }
}

DescriptionList::Entries::const_iterator DescriptionList::LowerBound(std::string_view name) const {
  return std::lower_bound(entries_.begin(), entries_.end(), name,
                          [](const EntryPointer& entry, std::string_view key) {
                            return CompareNoCase(entry->FileName, key) < 0;
                          });
}

}  // namespace arbolet
