#pragma once
// The archive library through which descriptions are read straight out of
// .zip and .rar archives, before any external archiver is tried. The archive
// is walked entry by entry and the chosen entry is unpacked into memory:
// nothing is ever written to disk, so a stored path can point nowhere.
//
// SystemArchiveLibrary() is the real one (libarchive); tests put a fake in
// its place to reach the states that real archives hardly show.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace arbolet {

enum class LibraryFormat { kZip, kRar };

// One step of a walk through an archive.
struct LibraryStep {
  enum Kind {
    kEntry,    // Name holds the next entry's name
    kEnd,      // the directory ended
    kDamaged,  // a header could not be read; the walk cannot go on
  };
  Kind Step = kEnd;
  // The name as stored in the archive, directory part included, bytes as
  // they stand there (CP866 for archives made on DOS).
  std::string Name;
};

// An archive opened by the library. Destroying it closes the archive.
class LibraryArchive {
 public:
  virtual ~LibraryArchive() = default;

  // Moves to the next entry (the first one on the first call), skipping the
  // data of the current one.
  virtual LibraryStep Next() = 0;
  // Unpacks the current entry into `data`, at most `limit` bytes of it (the
  // rest is not unpacked). Returns 0, or the library's negative result when
  // the data cannot be unpacked (damaged, encrypted, an unknown method);
  // `data` then holds what came before the failure.
  virtual std::int32_t Read(std::size_t limit, std::string& data) = 0;
};

class ArchiveLibrary {
 public:
  virtual ~ArchiveLibrary() = default;

  // The library's name and version as the log names it ("libarchive 3.6.2").
  virtual std::string Name() const = 0;

  // Readies the library for the format; false when it cannot read it.
  virtual bool Load(LibraryFormat format) = 0;
  // Opens the archive at `path` (CP866, found without regard to case) as
  // the format; null when the library cannot open it as such (no such
  // file, an empty file, another kind of file).
  virtual std::unique_ptr<LibraryArchive> Open(std::string_view path, LibraryFormat format) = 0;
};

// The process-wide library, reading both formats (RAR 5 too).
ArchiveLibrary& SystemArchiveLibrary();

}  // namespace arbolet
