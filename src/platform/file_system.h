#pragma once
// File operations on CP866 names. FTN names are case-insensitive and POSIX
// file systems are not: every operation that names an existing file or
// directory first tries the name as given and then, in the same directory,
// a name equal under the CP866 case table, and works on the name the
// directory really holds. Directory listings are cached for the run and kept
// right by the operations here; new files are created under the name given.
//
// Operations report failure by their result and never raise, unless they
// say otherwise.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::platform {

// The path separator: "/" here.
inline constexpr char kSeparator = '/';
// Every character that separates a path's parts: Windows takes "\\" too,
// and the defaults of a new configuration there are written with it.
#ifdef _WIN32
inline constexpr std::string_view kSeparators = "/\\";
#else
inline constexpr std::string_view kSeparators = "/";
#endif

// DOS file attributes as the program uses them. "Hidden" is a name that
// begins with "."; there are no system files; "read-only" is a file without
// the owner's write permission; every file is archive-flagged.
enum Attribute : std::uint8_t {
  kReadOnly = 0x01,
  kHidden = 0x02,
  kSystem = 0x04,
  kDirectory = 0x10,
  kArchive = 0x20,
};

struct FileInfo {
  std::string Name;           // name part as the directory holds it, CP866
  std::uint64_t Size = 0;
  std::uint32_t Time = 0;     // DOS packed local date and time
  std::int64_t Seconds = 0;   // modification time, seconds since the epoch (UTC)
  std::uint8_t Attributes = 0;
  // The entry is a symbolic link; the rest describes what it leads to.
  bool IsLink = false;
  bool IsDirectory() const { return (Attributes & kDirectory) != 0; }
};

enum class Entries { kFilesOnly, kFilesAndDirectories };

// The path as the file system holds it (each component matched without
// regard to case where the exact one is missing), or nothing when no such
// file or directory exists.
std::optional<std::string> ResolveExisting(std::string_view path);

bool FileExists(std::string_view path);       // a regular file
bool DirectoryExists(std::string_view path);  // a directory
std::optional<FileInfo> GetFileInfo(std::string_view path);

// The entries of a directory, sorted by nothing in particular. Entries whose
// names have no CP866 form are left out and reported through `skipped`
// (their names with "?" for what CP866 lacks, for a warning in the log).
// "." and ".." are never listed; symbolic links count as what they point to
// (and say IsLink), dangling ones and special files are left out; links
// left out are reported through `unlisted_links` (CP866 names, "?" for what
// CP866 lacks). Raises IoError with "<directory>: <the system's reason>"
// when the directory cannot be read.
std::vector<FileInfo> ListDirectory(std::string_view directory, Entries which,
                                    std::vector<std::string>* skipped = nullptr,
                                    std::vector<std::string>* unlisted_links = nullptr);

// Forgets cached listings. A directory that another program changed is read
// again on its own (its modification time tells), so this is for the end of
// the run, before the memory balance is taken, and for tests.
void ForgetDirectoryCache();

bool CreateDirectory(std::string_view path);  // one level; true if it exists afterwards
bool CreateDirectories(std::string_view path);  // every missing level
bool RemoveDirectory(std::string_view path);

// Unlinks the file; false when it does not exist, is a directory or cannot
// be removed.
bool DeleteFileForced(std::string_view path);
// Renames, replacing an existing destination; across file systems copies
// (keeping the time) and deletes the source.
bool MoveFileReplacing(std::string_view source, std::string_view destination);
// Copies, replacing an existing destination, keeping the modification time
// and permissions. The copy is written beside the destination and renamed
// over it, so the old destination stays whole until the copy is complete.
// A destination that is a link, a device or a FIFO is treated as a
// ReplacementFile treats it (platform/replacement_file.h).
bool CopyFileReplacing(std::string_view source, std::string_view destination);
// Sets the modification time from a DOS packed local time. A symbolic link
// is never followed: it is the link that gets the time.
bool SetFileTime(std::string_view path, std::uint32_t dos_time);
// The path with every symbolic link, "." and ".." resolved, of a file or
// directory that exists; nothing when there is none.
std::optional<std::string> ResolveLinks(std::string_view path);
// The short (8.3) alias of an existing file, in CP866. False, with
// `short_name` empty, when the system gives none that differs from the name
// (POSIX has no short names: always false; on Windows a name that is 8.3
// already, or a volume that makes no short names).
bool ShortName(std::string_view path, std::string& short_name);

// Whole-file reading; raises IoError with the system's reason.
std::string ReadWholeFile(std::string_view path);

// The start of a file that another program wrote where it could have put
// anything (an archiver's output): at most `limit` bytes, read only from a
// regular file. A symbolic link is not followed (the name given, or found in
// other letters, must itself be the file); a FIFO or a device is not opened
// for reading at all, so nothing can block the run or read from a device.
struct BoundedRead {
  enum Kind { kRead, kMissing, kNotRegular };
  Kind Outcome = kMissing;
  std::string Bytes;
};
// Raises IoError with the system's reason when a regular file is there but
// cannot be read.
BoundedRead ReadRegularFile(std::string_view path, std::size_t limit);

// Creates the file only when no file of that name exists (O_CREAT|O_EXCL),
// empty, and closes it. The way to take a busy flag. A file of that name in
// other letters (another program's flag) counts as existing: false, EEXIST.
bool CreateExclusive(std::string_view path);

// Opens the file for appending (every write goes to its end, also after
// another program appended), creating it when there is none; an existing file
// is found under whatever letter case it has. The descriptor, or -1 with
// errno set.
int OpenForAppending(std::string_view path);
// Writes all of `bytes` through the descriptor; false, errno set, when the
// system refused.
bool AppendBytes(int descriptor, std::string_view bytes);
// False, errno set, when closing reported a failed write.
bool CloseDescriptor(int descriptor);

std::string CurrentDirectory();
bool SetCurrentDirectory(std::string_view path);

// Whether a path names its place without the current directory: it starts
// with "/" (on Win32 also "\" or a drive and a separator, "C:/").
bool IsAbsolutePath(std::string_view path);

// Absolute form of a path relative to the current directory, with "." and
// ".." components and doubled separators taken out.
std::string FullPath(std::string_view path);

// The text of the last system error (errno), in CP866.
std::string LastErrorText();
int LastErrorCode();

}  // namespace arbolet::platform
