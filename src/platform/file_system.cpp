/*
 * Implements the file operations on POSIX calls. A CP866 path is first turned into a system path,
 * usually by finding the existing name in any letter case, and names and error texts are converted
 * back on the way out. Operations that add or remove a name tell the directory listings before the
 * change and again after it succeeded. Failures travel in errno, as a false or empty result or as
 * an IoError whose text is made from it, so cleanup must not disturb errno before it is read.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/directory_cache.h"
#include "platform/file_copy.h"
#include "platform/file_kind.h"
#include "platform/listing_names.h"
#include "platform/open_directory.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"
#include "text/error.h"

namespace arbolet::platform {
namespace {

// Follows links, so a dangling link fails like a missing file.
bool StatusOf(const std::string& path, struct stat& status) { return stat(path.c_str(), &status) == 0; }

// Derives DOS attributes from the POSIX status: a file ".x" with mode 0444 becomes archive,
// read-only and hidden. Only the owner's write bit counts for read-only, whoever runs the program.
FileInfo MakeFileInfo(std::string name, const struct stat& status) {
  FileInfo info;
  info.Size = static_cast<std::uint64_t>(status.st_size);
  info.Seconds = status.st_mtime;
  info.Time = DosTimeFromSeconds(status.st_mtime);
  info.Attributes = S_ISDIR(status.st_mode) ? kDirectory : kArchive;
  if ((status.st_mode & S_IWUSR) == 0) info.Attributes |= kReadOnly;
  if (!name.empty() && name[0] == '.') info.Attributes |= kHidden;
  // The name is moved last, because the hidden test above still reads it.
  info.Name = std::move(name);
  return info;
}

// "<path>: <the system's reason>", the text of a failed file operation.
std::string FailureText(std::string_view path) {
  // Reads the current errno, so it must be called before anything else can change it.
  return std::string(path) + ": " + LastErrorText();
}

// Opens the source of a copy: a regular file, else -1 with errno set.
int OpenRegularSource(const std::string& source, struct stat& status) {
  const int input = OpenForReading(source);
  if (input < 0) return -1;
  const bool status_read = fstat(input, &status) == 0;
  if (!status_read || !S_ISREG(status.st_mode)) {
    // When fstat succeeded, errno says nothing about the wrong file type and is set here; when it
    // failed, its own error is kept.
    if (status_read) errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    CloseKeepingError(input);
    return -1;
  }
  return input;
}

}  // namespace

int OpenCopySource(const std::string& source) {
  struct stat status;
  return OpenRegularSource(source, status);
}

// Device and inode together identify a file, so hard links and links to one file compare equal. A
// name that cannot be looked at gives false, which lets a copy to a new destination go ahead.
bool IsSameFile(const std::string& first, const std::string& second) {
  struct stat first_status, second_status;
  return StatusOf(first, first_status) && StatusOf(second, second_status) &&
         first_status.st_dev == second_status.st_dev && first_status.st_ino == second_status.st_ino;
}

FileKind KindOf(const std::string& path) {
  struct stat status;
  if (!StatusOf(path, status)) return FileKind::kNone;
  if (S_ISREG(status.st_mode)) return FileKind::kFile;
  return S_ISDIR(status.st_mode) ? FileKind::kDirectory : FileKind::kOther;
}

std::optional<FileInfo> InfoOf(const std::string& path) {
  struct stat status;
  if (!StatusOf(path, status)) return std::nullopt;
  // The name comes from the path and the rest from the file it leads to, so a link appears under
  // its own name with its target's size and time.
  return MakeFileInfo(Cp866Path(SplitPath(path).Name), status);
}

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

std::uint64_t SizeHint(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

// The status is read from the opened descriptor, so the time and mode belong to the very file
// whose bytes are copied.
bool CopyThroughTemporary(const std::string& source, const std::string& target) {
  struct stat status;
  const int input = OpenRegularSource(source, status);
  if (input < 0) return false;
  return CopyOpenedThroughTemporary(input, target, [&](int output) {
    const timespec times[2] = {status.st_atim, status.st_mtim};
    // Runs after the last byte is written, since a later write would change the modification time
    // again. Only the permission bits are kept: 04755 becomes 0755.
    return fchmod(output, status.st_mode & 0777) == 0 && futimens(output, times) == 0;
  });
}

// Reads the names first and then the status of each one relative to the open directory. The names,
// in the system's set, are finally handed to the directory cache.
std::vector<FileInfo> ListDirectory(std::string_view directory, Entries which,
                                    std::vector<std::string>* skipped,
                                    std::vector<std::string>* unlisted_links) {
  const auto system = ExistingPath(directory);
  struct stat before;
  if (!system || !StatusOf(*system, before)) throw IoError(FailureText(directory));
  if (!S_ISDIR(before.st_mode)) {
    // The stat succeeded, so errno has to be set for the message to give the right reason.
    errno = ENOTDIR;
    throw IoError(FailureText(directory));
  }
  OpenDirectory opened(*system);
  std::vector<std::string> names;
  if (!opened.Open() || !opened.ReadNames(names)) throw IoError(FailureText(directory));
  std::vector<FileInfo> entries;
  entries.reserve(names.size());
  for (const std::string& name : names) {
    struct stat status;
    // An entry may be deleted between the reading of the names and this look; it is left out
    // without failing the listing.
    if (fstatat(opened.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const bool link = S_ISLNK(status.st_mode);
    // For a link the second call replaces the status with its target's. A dangling link fails here
    // and so counts as not listed.
    const bool followed = !link || fstatat(opened.Descriptor(), name.c_str(), &status, 0) == 0;
    const bool listed =
        followed && (S_ISREG(status.st_mode) ||
                     (S_ISDIR(status.st_mode) && which == Entries::kFilesAndDirectories));
    // Names that are not to be listed are passed on as well, together with the caller's two
    // optional lists. No name back means no entry.
    auto cp866 = ListedName(name, listed, link, skipped, unlisted_links);
    if (!cp866) continue;
    entries.push_back(MakeFileInfo(std::move(*cp866), status));
    entries.back().IsLink = link;
  }
  // The stamp uses the status taken before the names were read. Had it been taken afterwards, a
  // change made during the reading could be stamped as if the names already included it.
  DirectoryStamp stamp{static_cast<std::uint64_t>(before.st_dev), static_cast<std::uint64_t>(before.st_ino),
                       before.st_mtim.tv_sec, before.st_mtim.tv_nsec};
  DirectoryCache::Instance().Store(stamp, std::move(names));
  return entries;
}

bool CreateDirectories(std::string_view path) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  // Makes the parents from the top down: "/a/b/c" gives "/a", then "/a/b", and the last line adds
  // the whole path. Starting at 1 passes over the root, and the check on the preceding character
  // skips doubled separators. Parents already made stay when a later one fails.
  for (std::size_t at = path.find('/', 1); at != std::string_view::npos; at = path.find('/', at + 1))
    if (path[at - 1] != '/' && !CreateDirectory(path.substr(0, at))) return false;
  // With a trailing separator the loop has already made the last directory.
  return path.back() == '/' || CreateDirectory(path);
}

bool DeleteFileForced(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return false;
  struct stat status;
  // lstat looks at the name itself, so a link to a directory is removed as a link, while a real
  // directory is refused.
  if (lstat(system->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return false;
  }
  NoteBeforeChange(*system);
  // unlink needs write permission on the directory, not on the file, so a read-only file is
  // removed without a change of mode.
  if (unlink(system->c_str()) != 0) return false;
  NoteRemoved(*system);
  return true;
}

bool RenameReplacing(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  // Only a rename across file systems falls back to copying; other errors are returned as they
  // are.
  if (errno != EXDEV || !CopyThroughTemporary(from, to)) return false;
  // The source goes only after the copy is complete. If it cannot be removed, the result is false
  // although the target has already been replaced.
  return unlink(from.c_str()) == 0;
}

bool SetFileTime(std::string_view path, std::uint32_t dos_time) {
  const auto system = SystemPath(path);
  if (!system) return false;
  // The access time is left alone and the modification time gets whole seconds. The calls below do
  // not follow links, so a link's own time is set.
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(SecondsFromDosTime(dos_time)), 0}};
  // The name as given is tried by the call itself; only a missing one is
  // looked for in other letters.
  if (utimensat(AT_FDCWD, system->c_str(), times, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  const auto existing = ResolveSystemPath(*system);
  return existing && utimensat(AT_FDCWD, existing->c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<std::string> ResolveLinks(std::string_view path) {
  const auto system = ExistingPath(path);
  if (!system) return std::nullopt;
  // With a null buffer realpath allocates the result, which has to be freed here.
  char* resolved = realpath(system->c_str(), nullptr);
  if (!resolved) return std::nullopt;
  std::string result = Cp866Path(resolved);
  std::free(resolved);
  return result;
}

bool ShortName(std::string_view, std::string& short_name) {
  short_name.clear();
  return false;
}

// Reads at most `limit` bytes of a regular file and refuses links and special files through the
// outcome rather than an exception. A longer file is cut at the limit without an error: with a
// limit of 100, a file of 5000 bytes gives its first 100.
BoundedRead ReadRegularFile(std::string_view path, std::size_t limit) {
  BoundedRead result;
  const auto system = ExistingPath(path);
  if (!system) return result;
  struct stat status;
  if (lstat(system->c_str(), &status) != 0) {
    if (errno == ENOENT) return result;
    throw IoError(FailureText(path));
  }
  result.Outcome = BoundedRead::kNotRegular;
  if (!S_ISREG(status.st_mode)) return result;
  // The name may have been changed between the look and the opening: the
  // opening itself refuses a link, and what it opened is looked at again.
  const int descriptor = open(system->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    // ELOOP is how O_NOFOLLOW reports a link, and ENXIO comes from a socket or a device that
    // cannot be opened; both count as not regular.
    if (errno == ELOOP || errno == ENXIO) return result;
    // The outcome in `result` has already been changed, so a file that has vanished needs a fresh
    // one.
    if (errno == ENOENT) return {};
    throw IoError(FailureText(path));
  }
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    return result;
  }
  result.Outcome = BoundedRead::kRead;
  result.Bytes.reserve(std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(status.st_size)));
  if (!ReadAll(descriptor, result.Bytes, limit)) {
    CloseKeepingError(descriptor);
    throw IoError(FailureText(path));
  }
  close(descriptor);
  return result;
}

// Makes an empty file, or fails with EEXIST when the name is taken. The search covers names in
// other letter cases; for the exact name O_EXCL makes the check and the creation one step, so of
// two programs only one succeeds.
bool CreateExclusive(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return false;
  // A flag that another program wrote in other letters is taken all the same.
  if (ResolveSystemPath(*system)) {
    errno = EEXIST;
    return false;
  }
  const std::string target = TargetSystemPath(*system);
  NoteBeforeChange(target);
  const int descriptor = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  close(descriptor);
  NoteAdded(target);
  return true;
}

// Returns a descriptor that the caller must close, or -1. O_APPEND puts each write at the current
// end, even when another program has the file open for appending.
int OpenForAppending(std::string_view path) {
  const auto system = SystemPath(path);
  if (!system) return -1;
  // The usual case, a file that exists under the very name, costs one call.
  const int descriptor = open(system->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  // Errors other than a missing name are returned at once; creating a file would not cure them.
  if (descriptor >= 0 || errno != ENOENT) return descriptor;
  // A file that exists in other letters is preferred to making a second one beside it.
  const std::string target = ResolveSystemPath(*system).value_or(TargetSystemPath(*system));
  NoteBeforeChange(target);
  const int created = open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (created >= 0) NoteAdded(target);
  return created;
}

bool AppendBytes(int descriptor, std::string_view bytes) {
  return WriteAll(descriptor, bytes.data(), bytes.size());
}

// The result matters after writing, as some file systems report a lost write only at the close.
bool CloseDescriptor(int descriptor) { return close(descriptor) == 0; }

std::string CurrentDirectory() {
  // With a null buffer and size 0 the C library allocates as much as the path needs.
  char* current = getcwd(nullptr, 0);
  if (!current) return ".";
  std::string path = Cp866Path(current);
  std::free(current);
  return path;
}

// The current directory belongs to the whole process, so relative paths in every thread are
// affected.
bool SetCurrentDirectory(std::string_view path) {
  const auto system = ExistingPath(path);
  return system && chdir(system->c_str()) == 0;
}

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path[0] == '/'; }

std::string FullPath(std::string_view path) {
  // An empty path stands for the current directory itself.
  const std::string joined =
      !path.empty() && path[0] == '/' ? std::string(path) : CurrentDirectory() + '/' + std::string(path);
  return NormalizedPath("", joined);
}

std::string LastErrorText() {
  // errno is saved before the calls that might change it and restored at the end, so the caller
  // can still ask for the error code after the text.
  const int code = errno;
  char buffer[256];
  // The GNU strerror_r returns the text, which need not be in `buffer`.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  std::string result = FromSystemLossy(text);
  errno = code;
  return result;
}

int LastErrorCode() { return errno; }

}  // namespace arbolet::platform
