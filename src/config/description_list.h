#pragma once
// The entries of one file area in list order: what its description list
// file holds, as files with descriptions and comment blocks between them.
// The area owns its list and the list owns its entries; a pointer to an
// entry stays good while the entry is in the list, whatever is inserted,
// removed or sorted around it.
//
// Lookups stay cheap over bases of many thousand files:
// - FindFirst and FindExact answer from an index by upper-cased name that is
//   built on first use and kept in step with the list, so a scan that looks
//   up every file does not walk the list per file. The index holds every
//   entry whatever the comments between them: sorting orders only the runs
//   of files between comments, so a sorted list is no sorted sequence and
//   could not be searched by bisection;
// - InsertInOrder (the insertion of sorted areas) does not shift the list
//   per insertion: new entries wait beside it and are merged into their
//   places in one pass the next time the list is walked or changed
//   otherwise. The lookups see them meanwhile.
// A caller that changes the FileName of an entry in the list calls
// NamesChanged afterwards. A const list keeps its order and its members; the
// entries themselves stay changeable through it.
//
// Names are ordered by CompareNoCase, and names equal under it (case twins,
// which are two files on this system) by their bytes, so that an order once
// made is made the same way on every run.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/file_entry.h"

namespace arbolet {

// Where the reading of a list file stopped before its end (a name with an
// opening quote and no closing one). A list with a fault is never written
// back, so the lines after the fault are not lost.
struct ListReadFault {
  std::size_t LineNumber = 0;  // counting from 1
  std::string Line;
};

class DescriptionList {
 public:
  using Entries = std::vector<std::unique_ptr<FileEntry>>;

  DescriptionList() = default;
  DescriptionList(DescriptionList&&) = default;
  DescriptionList& operator=(DescriptionList&&) = default;
  DescriptionList(const DescriptionList&) = delete;
  DescriptionList& operator=(const DescriptionList&) = delete;

  std::size_t Size() const { return entries_.size() + pending_.size(); }
  bool Empty() const { return Size() == 0; }

  // The entries in list order.
  const Entries& All() const;
  FileEntry& At(std::size_t index) const { return *All().at(index); }
  std::optional<std::size_t> IndexOf(const FileEntry& entry) const;

  // Adds at the end (or before `index`) and returns the entry.
  FileEntry& Append(std::unique_ptr<FileEntry> entry);
  FileEntry& Insert(std::size_t index, std::unique_ptr<FileEntry> entry);
  // Takes the entry at `index` out of the list and hands it to the caller.
  std::unique_ptr<FileEntry> Take(std::size_t index);
  // Removes and destroys, in one pass, every entry for which `remove` is
  // true; `remove` sees the entries in list order. Returns how many went.
  std::size_t RemoveIf(const std::function<bool(const FileEntry&)>& remove);
  void Clear();

  // The first entry whose FileName equals `name` (SameText), or null.
  FileEntry* FindFirst(std::string_view name) const;
  // An entry whose FileName is `name` byte for byte, or null.
  FileEntry* FindExact(std::string_view name) const;

  // Whether InsertInOrder takes an entry whose name is listed already in
  // other letters.
  enum class CaseTwins { kRefused, kAllowed };
  // Inserts the entry into the last run of file entries (the run that holds
  // the last file of the list; at the end when there is no file), at its
  // place in name order, and returns it. When an entry of that name is
  // listed already (in any letter case, or byte for byte when case twins
  // are allowed), nothing is inserted, the given entry is destroyed and the
  // result is null.
  FileEntry* InsertInOrder(std::unique_ptr<FileEntry> entry, CaseTwins twins = CaseTwins::kRefused);

  // Sorts each run of file entries between comment entries (or the ends of
  // the list) in name order; comment entries keep their places. An in-place
  // quicksort: entries of the very same name may change places.
  void SortRuns();

  // Tells the list that names of its entries were changed in place.
  void NamesChanged() const;

  const std::optional<ListReadFault>& Fault() const { return fault_; }
  void SetFault(ListReadFault fault) { fault_ = std::move(fault); }

 private:
  // An entry inserted in order that waits to be merged: it goes before the
  // entry at Position of entries_ (as the list stood when it came).
  struct Pending {
    std::size_t Position = 0;
    std::unique_ptr<FileEntry> Entry;
  };
  using Slot = std::vector<FileEntry*>;  // the entries of one upper-cased name, in list order
  using PendingKey = std::pair<std::string, std::string>;  // the upper-cased name, the name

  void Settle() const;
  void BuildIndex() const;
  const Slot* SlotOf(const std::string& key, std::string_view name) const;
  FileEntry* Waiting(const std::string& key, std::string_view name, bool exact) const;
  void Indexed(FileEntry& entry, bool at_end) const;
  void Unindexed(const FileEntry& entry) const;
  void Changed() const;
  std::size_t InsertionPoint(const FileEntry& entry) const;

  mutable Entries entries_;
  // Keyed so that the map's order is the name order.
  mutable std::map<PendingKey, Pending> pending_;
  mutable std::unordered_map<std::string, Slot> index_;
  mutable bool indexed_ = false;
  // The bounds of the last run of files in entries_, once asked for.
  mutable std::optional<std::pair<std::size_t, std::size_t>> last_run_;
  std::optional<ListReadFault> fault_;
};

}  // namespace arbolet
