#include "filebase/description_sources.h"

#include <exception>
#include <optional>
#include <string>

#include "config/config.h"
#include "filebase/archive_reader.h"
#include "filebase/file_entry_operations.h"
#include "filebase/program_runner.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr std::string_view kZipFound = "Обнаружен UNZIP.DLL, линкуемся..."_oem;
constexpr std::string_view kRarFound = "Обнаружен UNRAR.DLL, линкуемся..."_oem;

// A zip entry is unpacked into a block of this size; a longer description
// file is taken up to there.
constexpr std::size_t kZipBlockSize = 16384;
// A rar entry is taken whole, but not beyond this, so that a hostile archive
// cannot make the program hold gigabytes.
constexpr std::size_t kRarDescriptionLimit = 1 << 20;

constexpr int kLevelDetail = 1;
constexpr int kLevelStep = 3;
constexpr int kLevelWarning = 4;

struct LoadedLibraries {
  bool Zip = false;
  bool Rar = false;
};

LoadedLibraries& Loaded() {
  static LoadedLibraries loaded;
  return loaded;
}

// Logs what a source raised; the silent Abort has been shown already.
void LogFailure(const std::exception& failure) {
  if (const auto* error = dynamic_cast<const Error*>(&failure)) {
    if (!error->Text().empty()) LogLine(error->Text(), kLevelWarning);
    return;
  }
  LogLine(failure.what(), kLevelWarning);
}

template <typename Source>
void Guarded(Source&& source) {
  try {
    source();
  } catch (const std::exception& failure) {
    LogFailure(failure);
  }
}

std::optional<LibraryFormat> FormatOf(std::string_view file_name) {
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view extension = file_name.substr(dot);
  if (SameText(extension, ".zip")) return LibraryFormat::kZip;
  if (SameText(extension, ".rar")) return LibraryFormat::kRar;
  return std::nullopt;
}

// True when the library can read the format; the first success of a run
// logs that the library was found. A failed load is tried again next time.
bool LoadLibrary(ArchiveLibrary& library, LibraryFormat format) {
  bool& loaded = format == LibraryFormat::kZip ? Loaded().Zip : Loaded().Rar;
  if (loaded) return true;
  if (!library.Load(format)) return false;
  loaded = true;
  LogLine(format == LibraryFormat::kZip ? kZipFound : kRarFound, kLevelStep);
  return true;
}

void TakeEntry(LibraryArchive& archive, std::size_t limit, FileEntry& entry) {
  std::string data;
  if (const std::int32_t result = archive.Read(limit, data); result != 0)
    throw Error(FormatText(386, {result}));
  LoadDescription(entry, data);
}

bool DescribeFromZip(const Config& config, ArchiveLibrary& library, std::string_view archive_path,
                     FileEntry& entry) {
  const std::unique_ptr<LibraryArchive> archive = library.Open(archive_path, LibraryFormat::kZip);
  if (!archive) return false;
  LibraryStep step = archive->Next();
  if (step.Step != LibraryStep::kEntry) return false;
  Guarded([&] {
    // A header that cannot be read ends the walk like the end of the list.
    for (; step.Step == LibraryStep::kEntry; step = archive->Next()) {
      if (!MatchesAny(config.DIZ, step.Name)) continue;
      TakeEntry(*archive, kZipBlockSize, entry);
      LogLine(FormatText(363, {NamePart(step.Name).value_or(step.Name)}), kLevelDetail);
      return;
    }
  });
  return true;
}

bool DescribeFromRar(const Config& config, ArchiveLibrary& library, std::string_view archive_path,
                     FileEntry& entry) {
  const std::unique_ptr<LibraryArchive> archive = library.Open(archive_path, LibraryFormat::kRar);
  if (!archive) {
    LogLine(GetText(385), kLevelWarning);
    return false;
  }
  Guarded([&] {
    for (;;) {
      const LibraryStep step = archive->Next();
      if (step.Step == LibraryStep::kEnd) return;
      if (step.Step == LibraryStep::kDamaged) throw Error(GetText(387));
      const std::optional<std::string> name = NamePart(step.Name);
      if (!name || !MatchesAny(config.DIZ, *name)) continue;
      TakeEntry(*archive, kRarDescriptionLimit, entry);
      LogLine(FormatText(363, {*name}), kLevelDetail);
      return;
    }
  });
  return true;
}

// Turns RunProgram's result into the error the sysop reads.
void CheckProgramResult(std::int32_t result) {
  if (result < 0) throw Error(FormatText(361, {-static_cast<std::int64_t>(result)}));
  if (result > 0) throw Error(FormatText(362, {result}));
}

// Deletes a file left from an earlier run, so that what is read afterwards
// can only be what the program just wrote.
void RemoveStale(const std::string& path) {
  if (platform::FileExists(path) && !platform::DeleteFileForced(path))
    throw Error(FormatText(360, {path}));
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A description file as the archive's directory lists it.
struct ListedDescription {
  std::string Name;      // as listed, blanks trimmed: what the archiver is asked for
  std::string NamePart;  // what is read from TempPath
};

std::optional<ListedDescription> FindListedDescription(const Config& config,
                                                       std::string_view archive_path) {
  std::optional<ListedDescription> found;
  ListArchive(archive_path, [&](const ArchiveEntry& listed) {
    if (found || listed.Size == 0) return;
    const std::string_view name = TrimBlanks(listed.Name);
    if (!MatchesAny(config.DIZ, name)) return;
    // A name with no file-name part ("..", a directory) can name no file in
    // TempPath.
    if (std::optional<std::string> part = NamePart(name))
      found = ListedDescription{std::string(name), std::move(*part)};
  });
  return found;
}

// Puts the current directory back and removes the extracted file, whatever
// happened in between.
class ArchiverCleanup {
 public:
  explicit ArchiverCleanup(std::string extracted)
      : previous_(platform::CurrentDirectory()), extracted_(std::move(extracted)) {}
  ~ArchiverCleanup() {
    platform::DeleteFileForced(extracted_);
    platform::SetCurrentDirectory(previous_);
  }
  ArchiverCleanup(const ArchiverCleanup&) = delete;
  ArchiverCleanup& operator=(const ArchiverCleanup&) = delete;

 private:
  std::string previous_;
  std::string extracted_;
};

class FileCleanup {
 public:
  explicit FileCleanup(std::string path) : path_(std::move(path)) {}
  ~FileCleanup() { platform::DeleteFileForced(path_); }
  FileCleanup(const FileCleanup&) = delete;
  FileCleanup& operator=(const FileCleanup&) = delete;

 private:
  std::string path_;
};

}  // namespace

bool DescribeFromLibrary(const Config& config, ArchiveLibrary& library,
                         std::string_view archive_path, FileEntry& entry) {
  const std::optional<LibraryFormat> format = FormatOf(entry.FileName);
  if (!format || !LoadLibrary(library, *format)) return false;
  bool handled = false;
  Guarded([&] {
    handled = *format == LibraryFormat::kZip
                  ? DescribeFromZip(config, library, archive_path, entry)
                  : DescribeFromRar(config, library, archive_path, entry);
  });
  return handled;
}

void DescribeFromArchiver(const Config& config, std::string_view archive_path, FileEntry& entry) {
  Guarded([&] {
    const std::optional<std::string> command = FindCommand(config.Archive, entry.FileName);
    if (!command) return;
    LogLine(FormatText(364, {*command}), kLevelDetail);
    const std::optional<ListedDescription> listed = FindListedDescription(config, archive_path);
    if (!listed) {
      LogLine(FormatText(358, {archive_path}), kLevelDetail);
      return;
    }
    // Both are taken before the directory changes, so that relative ones
    // keep meaning what they meant.
    const std::string archive = platform::FullPath(archive_path);
    const std::string extracted = JoinPath(platform::FullPath(config.TempPath), listed->NamePart);
    const ArchiverCleanup cleanup(extracted);
    Guarded([&] {
      if (!platform::SetCurrentDirectory(config.TempPath))
        throw Error(FormatText(359, {config.TempPath}));
      RemoveStale(extracted);
      CheckProgramResult(RunProgram(*command, {archive, listed->Name}, ProgramWindow::kMinimized));
      LogLine(FormatText(363, {listed->Name}), kLevelDetail);
      LoadDescriptionFile(entry, extracted);
    });
  });
}

void DescribeFromTool(const Config& config, std::string_view file_path, FileEntry& entry) {
  Guarded([&] {
    const std::optional<std::string> command = FindCommand(config.Fetch, entry.FileName);
    if (!command) return;
    LogLine(FormatText(364, {*command}), kLevelDetail);
    const std::string output = JoinPath(config.TempPath, kToolOutputName);
    const FileCleanup cleanup(output);
    Guarded([&] {
      RemoveStale(output);
      CheckProgramResult(
          RunProgram(*command, {std::string(file_path), output}, ProgramWindow::kMinimized));
      if (!platform::FileExists(output)) throw Error(GetText(365));
      LogLine(GetText(366), kLevelDetail);
      LoadDescriptionFile(entry, output);
    });
  });
}

void ReleaseArchiveLibraries() { Loaded() = LoadedLibraries(); }

}  // namespace arbolet
