// The archive library where the build has none (the Windows build: Debian
// has no libarchive for mingw). It reads no format, so Load says no and the
// descriptions come through the archivers of the configuration's Archive
// lines, as when a system lacks the library.
#include "filebase/archive_library.h"

namespace arbolet {

namespace {

class AbsentLibrary final : public ArchiveLibrary {
 public:
  std::string Name() const override { return "no archive library"; }
  bool Load(LibraryFormat) override { return false; }
  std::unique_ptr<LibraryArchive> Open(std::string_view, LibraryFormat) override { return nullptr; }
};

}  // namespace

ArchiveLibrary& SystemArchiveLibrary() {
  static AbsentLibrary library;
  return library;
}

}  // namespace arbolet
