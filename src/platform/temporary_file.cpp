#include "platform/temporary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/directory_cache.h"
#include "platform/open_directory.h"
#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

// Leaves room in a 255-byte name for the prefix dot and the suffix.
constexpr std::size_t kKeptNameLength = 200;
// As many links as the system itself follows in one path.
constexpr int kLinkLimit = 40;
constexpr std::string_view kTemporarySuffix = ".tmp";

std::optional<std::string> LinkText(const std::string& link) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process whose temporary file `name` is, by the pattern
// "." name "." pid "." number ".tmp"; nothing for any other name.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
  if (name.size() < 2 || name[0] != '.' || !name.ends_with(kTemporarySuffix)) return std::nullopt;
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t number_dot = name.rfind('.');
  if (number_dot == std::string_view::npos || !AllDigits(name.substr(number_dot + 1))) return std::nullopt;
  const std::size_t pid_dot = name.rfind('.', number_dot - 1);
  if (pid_dot == std::string_view::npos || pid_dot < 2) return std::nullopt;
  const std::string_view pid = name.substr(pid_dot + 1, number_dot - pid_dot - 1);
  if (!AllDigits(pid) || pid.size() > 9) return std::nullopt;
  return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessRuns(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void RemoveStaleTemporaries(const std::string& directory) {
  const int error = errno;
  std::vector<std::string> names;
  OpenDirectory opened(directory);
  if (opened.Open() && opened.ReadNames(names)) {
    for (const std::string& name : names) {
      const std::optional<pid_t> owner = TemporaryOwner(name);
      if (!owner || *owner == getpid() || ProcessRuns(*owner)) continue;
      struct stat status;
      if (fstatat(opened.Descriptor(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
          !S_ISREG(status.st_mode))
        continue;
      const std::string path = JoinSystemPath(directory, name);
      NoteBeforeChange(path);
      if (unlinkat(opened.Descriptor(), name.c_str(), 0) == 0) NoteRemoved(path);
    }
  }
  errno = error;
}

bool ResolveReplacementTarget(const std::string& path, ReplacementTarget& target) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0) {
      if (errno != ENOENT) return false;
      target = {std::move(current), false};
      return true;
    }
    if (S_ISLNK(status.st_mode)) {
      if (links == kLinkLimit) {
        errno = ELOOP;
        return false;
      }
      std::optional<std::string> text = LinkText(current);
      if (!text) return false;
      current = !text->empty() && (*text)[0] == '/' ? std::move(*text)
                                                     : JoinSystemPath(SplitPath(current).Directory, *text);
      continue;
    }
    if (S_ISREG(status.st_mode) || S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) {
      const bool in_place = !S_ISREG(status.st_mode);
      target = {std::move(current), in_place};
      return true;
    }
    errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    return false;
  }
}

int OpenInPlace(const std::string& path) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

int CreateTemporaryBeside(const std::string& target, std::string& temporary) {
  static unsigned counter = 0;
  const PathParts parts = SplitPath(target);
  // Once a run: a directory that receives thousands of new files (TICs for
  // links) is not read again for each.
  const std::string directory = parts.Directory.empty() ? "." : parts.Directory;
  if (DirectoryCache::Instance().FirstWriteSince(directory)) RemoveStaleTemporaries(directory);
  const std::string stem = "." + parts.Name.substr(0, kKeptNameLength) + "." +
                           std::to_string(getpid()) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate =
        JoinSystemPath(parts.Directory, stem + std::to_string(counter++) + std::string(kTemporarySuffix));
    NoteBeforeChange(candidate);
    const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      NoteAdded(candidate);
      temporary = std::move(candidate);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool CommitTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  if (!SyncDescriptor(descriptor)) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return false;
  }
  return CommitSyncedTemporary(descriptor, temporary, target);
}

bool CommitSyncedTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  if (close(descriptor) != 0) return false;
  NoteBeforeChange(target);
  if (rename(temporary.c_str(), target.c_str()) != 0) return false;
  NoteRemoved(temporary);
  NoteAdded(target);
  const std::string directory = SplitPath(target).Directory;
  const int directory_descriptor =
      open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_descriptor >= 0) {
    // A file system that cannot sync a directory has still renamed the file.
    fsync(directory_descriptor);
    close(directory_descriptor);
  }
  return true;
}

void DiscardTemporary(const std::string& temporary) {
  const int error = errno;
  if (unlink(temporary.c_str()) == 0) NoteRemoved(temporary);
  errno = error;
}

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncDescriptor(int descriptor) { return fsync(descriptor) == 0; }

bool TakePermissionsOf(const std::string& replaced, int descriptor) {
  struct stat status;
  return stat(replaced.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
         fchmod(descriptor, status.st_mode & 0777) == 0;
}

bool MakeFreshDirectory(const std::string& base, std::string& made) {
  std::string pattern = base + ".XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (!mkdtemp(pattern.data())) return false;
  made = std::move(pattern);
  return true;
}

bool RenameDirectory(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace arbolet::platform
