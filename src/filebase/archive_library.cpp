// The archive library on libarchive. This is the one file that includes its
// header. The archive is mapped read-only and handed to libarchive as a block
// of memory, so the CP866 path never has to pass through libarchive's own
// idea of the file-name character set, and no file is ever extracted.

#include "filebase/archive_library.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <limits>

#include "platform/mapped_file.h"

namespace arbolet {

namespace {

// libarchive's result for a failure that has no code of its own.
constexpr std::int32_t kUnknownFailure = ARCHIVE_FATAL;

class LibarchiveArchive final : public LibraryArchive {
 public:
  LibarchiveArchive(platform::MappedFile file, struct archive* reader)
      : file_(std::move(file)), reader_(reader) {}
  ~LibarchiveArchive() override { archive_read_free(reader_); }
  LibarchiveArchive(const LibarchiveArchive&) = delete;
  LibarchiveArchive& operator=(const LibarchiveArchive&) = delete;

  LibraryStep Next() override {
    struct archive_entry* entry = nullptr;
    const int result = archive_read_next_header(reader_, &entry);
    if (result == ARCHIVE_EOF) return {LibraryStep::kEnd, {}};
    // A warning (a name that the locale cannot show, say) still gives an entry.
    if (result != ARCHIVE_OK && result != ARCHIVE_WARN) return {LibraryStep::kDamaged, {}};
    const char* name = archive_entry_pathname(entry);
    return {LibraryStep::kEntry, name ? std::string(name) : std::string()};
  }

  std::int32_t Read(std::size_t limit, std::string& data) override {
    data.clear();
    char block[4096];
    while (data.size() < limit) {
      const std::size_t wanted = std::min(sizeof block, limit - data.size());
      const la_ssize_t got = archive_read_data(reader_, block, wanted);
      if (got == 0) break;
      if (got < 0)
        return got < std::numeric_limits<std::int32_t>::min() ? kUnknownFailure
                                                              : static_cast<std::int32_t>(got);
      data.append(block, static_cast<std::size_t>(got));
    }
    return 0;
  }

 private:
  // Declared first, so that it is unmapped after the reader that uses it.
  platform::MappedFile file_;
  struct archive* reader_;
};

class Libarchive final : public ArchiveLibrary {
 public:
  std::string Name() const override { return archive_version_string(); }
  bool Load(LibraryFormat) override { return true; }

  std::unique_ptr<LibraryArchive> Open(std::string_view path, LibraryFormat format) override {
    platform::MappedFile file;
    if (file.Open(path) != platform::MappedFile::Failure::kNone) return nullptr;
    struct archive* reader = archive_read_new();
    if (!reader) return nullptr;
    // Only the format the name says: a .zip that holds something else is not
    // this library's to read.
    if (format == LibraryFormat::kZip) {
      archive_read_support_format_zip(reader);
    } else {
      archive_read_support_format_rar(reader);
      archive_read_support_format_rar5(reader);
    }
    const std::string_view bytes = file.View();
    if (archive_read_open_memory(reader, bytes.data(), bytes.size()) != ARCHIVE_OK) {
      archive_read_free(reader);
      return nullptr;
    }
    return std::make_unique<LibarchiveArchive>(std::move(file), reader);
  }
};

}  // namespace

ArchiveLibrary& SystemArchiveLibrary() {
  static Libarchive library;
  return library;
}

}  // namespace arbolet
