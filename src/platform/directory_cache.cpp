/*
 * Keeps directory listings in memory to find the name on disk for a CP866 name in any letter case.
 * A listing is filed under the directory's device and inode, and Current reuses it only while the
 * directory's time is unchanged. Names are stored raw and sorted under upper-case keys at the
 * first Find. Code that changes a directory calls BeforeChange first and Added or Removed
 * afterwards, so the listing follows the change without another read.
 */
#include "platform/directory_cache.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "text/case_table.h"

namespace arbolet::platform {
namespace {

// Both parts count, since two changes within one second differ only in the nanoseconds.
bool SameTime(const DirectoryStamp& a, const DirectoryStamp& b) {
  return a.Seconds == b.Seconds && a.Nanoseconds == b.Nanoseconds;
}

// The key a system name is filed under, or nothing for a name that has no
// CP866 form (no CP866 name can ever ask for it).
std::optional<std::string> FoldedName(const std::string& system_name) {
  auto cp866 = FromSystem(system_name);
  if (!cp866) return std::nullopt;
  return ToUpper(*cp866);
}

bool DirectoryStatus(const std::string& directory, DirectoryStamp& status) { return StampOf(directory, status); }

}  // namespace

std::size_t DirectoryCache::KeyHash::operator()(const Key& key) const noexcept {
  // The shift keeps equal numbers from cancelling out: with a hash that returns its input, inode 5
  // on device 5 gives 5 ^ 10 = 15, not 0.
  return std::hash<unsigned long long>()(static_cast<unsigned long long>(key.Inode)) ^
         (std::hash<unsigned long long>()(static_cast<unsigned long long>(key.Device)) << 1);
}

DirectoryCache& DirectoryCache::Instance() {
  static DirectoryCache cache;
  return cache;
}

DirectoryCache::Listing DirectoryCache::MakeListing(const DirectoryStamp& status,
                                                    std::vector<std::string> names) {
  Listing listing;
  listing.Time = status;
  listing.Unfiled = std::move(names);
  return listing;
}

// Moves all raw names into the map, so a listing holds its names in one place or the other, never
// in both. Names that differ only in case share a key.
void DirectoryCache::File(Listing& listing) {
  if (listing.Unfiled.empty()) return;
  listing.Names.reserve(listing.Names.size() + listing.Unfiled.size());
  for (std::string& name : listing.Unfiled)
    if (auto folded = FoldedName(name)) listing.Names[*folded].push_back(std::move(name));
  std::vector<std::string>().swap(listing.Unfiled);
}

// Finds the listing whatever its time, and hands back the directory's present status for the
// caller to compare or adopt.
DirectoryCache::Listing* DirectoryCache::Existing(const std::string& directory, DirectoryStamp& status) {
  if (!DirectoryStatus(directory, status)) return nullptr;
  const auto it = listings_.find(Key{status.Device, status.Inode});
  return it == listings_.end() ? nullptr : &it->second;
}

DirectoryCache::Listing* DirectoryCache::Current(const std::string& directory) {
  DirectoryStamp status;
  // The status is taken before the names are read. A change during the read then leaves an older
  // time on the listing, and the next call reads again.
  if (!DirectoryStatus(directory, status)) return nullptr;
  const Key key{status.Device, status.Inode};
  if (const auto it = listings_.find(key);
      it != listings_.end() && SameTime(it->second.Time, status))
    return &it->second;
  std::vector<std::string> names;
  if (!ReadDirectoryNames(directory, names)) return nullptr;
  ++listings_read_;
  return &(listings_[key] = MakeListing(status, std::move(names)));
}

std::optional<std::string> DirectoryCache::Find(const std::string& directory,
                                                std::string_view cp866_name) {
  Listing* listing = Current(directory);
  if (!listing) return std::nullopt;
  File(*listing);
  const auto it = listing->Names.find(ToUpper(cp866_name));
  if (it == listing->Names.end() || it->second.empty()) return std::nullopt;
  // Several names may match; the smallest by bytes is taken, so the answer does not depend on the
  // order of reading. Of "readme" and "README" it is "README".
  return *std::min_element(it->second.begin(), it->second.end());
}

// `before` must be taken before the names were read, for the same reason as in Current.
void DirectoryCache::Store(const DirectoryStamp& before, std::vector<std::string> names) {
  ++listings_read_;
  listings_[Key{before.Device, before.Inode}] = MakeListing(before, std::move(names));
}

void DirectoryCache::BeforeChange(const std::string& directory) {
  DirectoryStamp status;
  Listing* listing = Existing(directory, status);
  // Drops a listing that is already out of date. Added and Removed stamp whatever listing they
  // find with the new time, which would make a stale one look current.
  if (listing && !SameTime(listing->Time, status))
    listings_.erase(Key{status.Device, status.Inode});
}

void DirectoryCache::Added(const std::string& directory, const std::string& system_name) {
  DirectoryStamp status;
  Listing* listing = Existing(directory, status);
  if (!listing) return;
  listing->Time = status;
  // A listing not filed yet has all its names unfiled.
  if (!listing->Unfiled.empty()) {
    auto& unfiled = listing->Unfiled;
    // The name may be there already, for instance when a file is written over.
    if (std::find(unfiled.begin(), unfiled.end(), system_name) == unfiled.end()) unfiled.push_back(system_name);
    return;
  }
  const auto folded = FoldedName(system_name);
  if (!folded) return;
  auto& names = listing->Names[*folded];
  if (std::find(names.begin(), names.end(), system_name) == names.end()) names.push_back(system_name);
}

void DirectoryCache::Removed(const std::string& directory, const std::string& system_name) {
  DirectoryStamp status;
  Listing* listing = Existing(directory, status);
  if (!listing) return;
  listing->Time = status;
  if (!listing->Unfiled.empty()) {
    // Erasing the last raw name leaves both places empty, which is a valid listing of an empty
    // directory.
    std::erase(listing->Unfiled, system_name);
    return;
  }
  const auto folded = FoldedName(system_name);
  if (!folded) return;
  const auto it = listing->Names.find(*folded);
  if (it == listing->Names.end()) return;
  std::erase(it->second, system_name);
  if (it->second.empty()) listing->Names.erase(it);
}

// True only the first time a path is passed since the last Clear. Paths are compared as text, so
// two spellings of one directory count separately.
bool DirectoryCache::FirstWriteSince(const std::string& directory) { return swept_.insert(directory).second; }

void DirectoryCache::ForgetDirectory(const std::string& directory) {
  DirectoryStamp status;
  // The key comes from the directory's status, so this must be called while the directory still
  // exists; otherwise nothing is erased.
  if (Existing(directory, status)) listings_.erase(Key{status.Device, status.Inode});
}

// Swapping with an empty map hands the bucket array back too: the leak report
// at exit counts every byte still held.
void DirectoryCache::Clear() {
  std::unordered_map<Key, Listing, KeyHash>().swap(listings_);
  std::unordered_set<std::string>().swap(swept_);
}

void ForgetDirectoryCache() { DirectoryCache::Instance().Clear(); }

}  // namespace arbolet::platform
