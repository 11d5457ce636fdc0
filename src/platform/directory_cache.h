#pragma once
// The per-run memory of directory listings behind the case-insensitive
// lookup of existing names. A listing is read once and then answers every
// lookup in that directory by one hash probe, so a scan of a directory of
// many thousands of names stays linear.
//
// Listings are kept by the directory's device and inode, so every spelling of
// a directory shares one listing, and with the directory's modification time
// at reading: a directory that another program changed since is read again
// on its next lookup. The program's own changes go through Added and Removed,
// which keep a listing right without reading it again. (A file system keeps
// directory times in clock ticks of a few milliseconds: another program's
// change in the very tick of the listing's time goes unseen until the cache
// is forgotten. That is the price of never reading a listing twice.)
//
// Internal to the platform layer; directory names here are in the system's
// character set, looked-up names in CP866.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace arbolet::platform {

// What tells a directory and its state: its identity (device and inode,
// or volume and file index) and its modification time.
struct DirectoryStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Seconds = 0;
  std::int64_t Nanoseconds = 0;
};

// The stamp of `directory` (the current one when empty); false when it is
// no directory or cannot be looked at.
bool StampOf(const std::string& directory, DirectoryStamp& stamp);

// Reads the names of `directory` ("." and ".." left out). False, with errno
// set, when the directory cannot be read.
bool ReadDirectoryNames(const std::string& directory, std::vector<std::string>& names);

class DirectoryCache {
 public:
  static DirectoryCache& Instance();

  // The name that `directory` holds and that equals `cp866_name` under the
  // CP866 case table (in the system's character set); nothing when there is
  // none or the directory cannot be read. When several names match, the
  // smallest in byte order, so the choice does not change from run to run.
  std::optional<std::string> Find(const std::string& directory, std::string_view cp866_name);

  // A listing that was read elsewhere (by a directory walk); `before` is the
  // directory's status taken before the reading began.
  void Store(const DirectoryStamp& before, std::vector<std::string> names);

  // Around a change that the program makes in `directory`: BeforeChange drops
  // a listing that is already stale, so that Added and Removed, called after
  // a change that succeeded, only ever correct a listing that was right.
  void BeforeChange(const std::string& directory);
  void Added(const std::string& directory, const std::string& system_name);
  void Removed(const std::string& directory, const std::string& system_name);

  // True the first time it is asked for a directory in this run: the
  // moment to sweep it of what killed runs left, once rather than before
  // every file written into it.
  bool FirstWriteSince(const std::string& directory);

  // Drops the listing of `directory` itself (before it is removed, so that a
  // new directory that reuses its inode starts afresh).
  void ForgetDirectory(const std::string& directory);
  void Clear();

  // How many listings have been read since the start (for the tests that
  // make sure lookups do not read a directory again and again).
  std::size_t ListingsRead() const { return listings_read_; }

 private:
  struct Key {
    std::uint64_t Device;
    std::uint64_t Inode;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  // A listing is filed by folded name only when a lookup first needs it: a
  // scan lists every directory but looks names up in few.
  struct Listing {
    DirectoryStamp Time;
    // Names not filed yet.
    std::vector<std::string> Unfiled;
    // Case-folded CP866 name -> the system names that fold to it.
    std::unordered_map<std::string, std::vector<std::string>> Names;
  };
  static void File(Listing& listing);

  Listing* Current(const std::string& directory);
  Listing* Existing(const std::string& directory, DirectoryStamp& status);
  static Listing MakeListing(const DirectoryStamp& status, std::vector<std::string> names);

  std::unordered_map<Key, Listing, KeyHash> listings_;
  // By the name the directory was written under: a directory made anew in
  // the place of one that went may reuse its inode.
  std::unordered_set<std::string> swept_;
  std::size_t listings_read_ = 0;
};

}  // namespace arbolet::platform
