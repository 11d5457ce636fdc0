#include "filebase/description_sources.h"

#include <exception>
#include <optional>
#include <string>

#include "config/config.h"
#include "filebase/archive_reader.h"
#include "filebase/command_line.h"
#include "filebase/file_entry_operations.h"
#include "filebase/program_runner.h"
#include "platform/file_system.h"
#include "platform/private_directory.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {


constexpr int kCannotStartText = 361;
constexpr int kExitCodeText = 362;
constexpr int kNoToolOutputText = 365;
constexpr int kCannotOpenText = 385;
constexpr int kLibraryErrorText = 386;
constexpr int kDamagedText = 387;
constexpr int kOptionNameText = 395;
constexpr int kNotExtractedText = 396;
constexpr int kNotRegularText = 397;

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
  LogLine(FormatText(format == LibraryFormat::kZip ? 1367 : 1368, {library.Name()}), kLevelStep);
  return true;
}

// Unpacks the current entry, as much of it as a description may take.
void TakeEntry(const ArchiveLibrary& library, std::string_view archive_path, LibraryArchive& archive,
               FileEntry& entry) {
  std::string data;
  if (const std::int32_t result = archive.Read(kDescriptionByteLimit, data); result != 0)
    throw Error(FormatText(kLibraryErrorText, {library.Name(), archive_path, result}));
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
      TakeEntry(library, archive_path, *archive, entry);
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
    LogLine(FormatText(kCannotOpenText, {library.Name(), archive_path}), kLevelWarning);
    return false;
  }
  Guarded([&] {
    for (;;) {
      const LibraryStep step = archive->Next();
      if (step.Step == LibraryStep::kEnd) return;
      if (step.Step == LibraryStep::kDamaged)
        throw Error(FormatText(kDamagedText, {library.Name(), archive_path}));
      const std::optional<std::string> name = NamePart(step.Name);
      if (!name || !MatchesAny(config.DIZ, *name)) continue;
      TakeEntry(library, archive_path, *archive, entry);
      LogLine(FormatText(363, {*name}), kLevelDetail);
      return;
    }
  });
  return true;
}

// The program a configured command starts, as the sysop wrote it.
std::string ProgramOf(std::string_view command) {
  const std::vector<std::string> words = SplitCommandLine(command);
  return words.empty() ? std::string() : words.front();
}

// Turns RunProgram's result into the error the sysop reads: it names the
// program and the file it was run for.
void CheckProgramResult(std::int32_t result, std::string_view command, std::string_view file) {
  if (result < 0)
    throw Error(FormatText(kCannotStartText, {ProgramOf(command), file, -static_cast<std::int64_t>(result)}));
  if (result > 0) throw Error(FormatText(kExitCodeText, {ProgramOf(command), file, result}));
}

// Makes the directory a program works in, inside TempPath.
std::unique_ptr<platform::PrivateDirectory> MakeWorkDirectory(const Config& config) {
  try {
    return std::make_unique<platform::PrivateDirectory>(config.TempPath);
  } catch (const IoError&) {
    throw Error(FormatText(359, {config.TempPath}));
  }
}

// What a program left as the description file: read when it is a regular
// file, else nothing (what is not there is told by the caller).
std::optional<std::string> ReadOutput(const std::string& path, std::string_view name,
                                      std::string_view command) {
  platform::BoundedRead read = platform::ReadRegularFile(path, kDescriptionByteLimit);
  if (read.Outcome == platform::BoundedRead::kNotRegular)
    throw Error(FormatText(kNotRegularText, {name, ProgramOf(command)}));
  if (read.Outcome == platform::BoundedRead::kMissing) return std::nullopt;
  return std::move(read.Bytes);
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
    // The archiver would take it for an option of its own.
    if (name.starts_with('-')) {
      LogLine(FormatText(kOptionNameText, {name, archive_path}), kLevelWarning);
      return;
    }
    // A name with no file-name part ("..", a directory) can name no file in
    // TempPath.
    if (std::optional<std::string> part = NamePart(name))
      found = ListedDescription{std::string(name), std::move(*part)};
  });
  return found;
}

// Puts the current directory back, whatever happened in between.
class CurrentDirectoryKeeper {
 public:
  CurrentDirectoryKeeper() : previous_(platform::CurrentDirectory()) {}
  ~CurrentDirectoryKeeper() { platform::SetCurrentDirectory(previous_); }
  CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
  CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

 private:
  std::string previous_;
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
    // Taken before the directory changes, so that a relative one keeps
    // meaning what it meant.
    const std::string archive = platform::FullPath(archive_path);
    Guarded([&] {
      // An archiver unpacks what it likes (arj takes every entry of that
      // name part, in whatever directory): into a directory of this archive
      // alone, of which only the top is read, and which goes afterwards.
      const std::unique_ptr<platform::PrivateDirectory> work = MakeWorkDirectory(config);
      std::optional<std::string> text;
      {
        const CurrentDirectoryKeeper keeper;
        if (!platform::SetCurrentDirectory(work->Path())) throw Error(FormatText(359, {config.TempPath}));
        CheckProgramResult(RunProgram(*command, {archive, listed->Name}, ProgramWindow::kMinimized), *command,
                           archive_path);
        text = ReadOutput(JoinPath(work->Path(), listed->NamePart), listed->NamePart, *command);
      }
      // The listed entry is never empty: an empty file is one that the
      // archiver made and could not fill (Debian's lha on a damaged archive).
      if (!text || text->empty()) {
        LogLine(FormatText(kNotExtractedText, {ProgramOf(*command), listed->Name, archive_path}), kLevelDetail);
        return;
      }
      LogLine(FormatText(363, {listed->Name}), kLevelDetail);
      LoadDescription(entry, *text);
    });
  });
}

void DescribeFromTool(const Config& config, std::string_view file_path, FileEntry& entry) {
  Guarded([&] {
    const std::optional<std::string> command = FindCommand(config.Fetch, entry.FileName);
    if (!command) return;
    LogLine(FormatText(364, {*command}), kLevelDetail);
    Guarded([&] {
      const std::unique_ptr<platform::PrivateDirectory> work = MakeWorkDirectory(config);
      const std::string output = JoinPath(work->Path(), kToolOutputName);
      // An absolute path, which no tool can take for an option.
      CheckProgramResult(RunProgram(*command, {platform::FullPath(file_path), output}, ProgramWindow::kMinimized),
                         *command, file_path);
      const std::optional<std::string> text = ReadOutput(output, kToolOutputName, *command);
      if (!text) throw Error(FormatText(kNoToolOutputText, {ProgramOf(*command), file_path}));
      LogLine(GetText(366), kLevelDetail);
      LoadDescription(entry, *text);
    });
  });
}

void ReleaseArchiveLibraries() { Loaded() = LoadedLibraries(); }

}  // namespace arbolet
