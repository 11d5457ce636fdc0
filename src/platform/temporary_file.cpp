/*
 * Carries out the system's part of replacing a file on POSIX. ResolveReplacementTarget follows
 * links to the real target and chooses between a rename and writing in place, for which
 * OpenInPlace gives the descriptor. For a rename, the bytes go through WriteAll and SyncDescriptor
 * before CommitSyncedTemporary, which does not sync the file itself. Failures leave their reason
 * in errno.
 */
#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/system_path.h"

namespace arbolet::platform {
namespace {

// As many links as the system itself follows in one path.
constexpr int kLinkLimit = 40;

std::optional<std::string> LinkText(const std::string& link) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), text.data(), text.size());
    if (length < 0) return std::nullopt;
    // readlink cuts a long text without an error, so a length equal to the buffer may be
    // incomplete: 256 of 256 bytes leads to another try with 512.
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

bool ResolveReplacementTarget(const std::string& path, ReplacementTarget& target) {
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0) {
      // A missing name is a valid target, also at the end of a dangling link: the file is then
      // created where the link points.
      if (errno != ENOENT) return false;
      target = {std::move(current), false};
      return true;
    }
    if (S_ISLNK(status.st_mode)) {
      // Forty links are followed; a forty-first, or a circle, ends here.
      if (links == kLinkLimit) {
        errno = ELOOP;
        return false;
      }
      std::optional<std::string> text = LinkText(current);
      if (!text) return false;
      // A relative text counts from the link's own directory: "/a/l" holding "../b" becomes
      // "/a/../b".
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
  // O_NONBLOCK was wanted only for the open. Left on, a full pipe would fail a write with EAGAIN,
  // which WriteAll does not retry.
  if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    close(descriptor);
    errno = error;
    return -1;
  }
  return descriptor;
}

bool CommitSyncedTemporary(int descriptor, const std::string& temporary, const std::string& target) {
  // The descriptor is used up here whatever follows, so the caller must not close it again.
  if (close(descriptor) != 0) return false;
  NoteBeforeChange(target);
  if (rename(temporary.c_str(), target.c_str()) != 0) return false;
  // The listings are told only after the rename has succeeded, so a failed one is not recorded.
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

bool WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // If 4 of 10 bytes went out, the next write starts at the fifth with 6 left.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SyncDescriptor(int descriptor) { return fsync(descriptor) == 0; }

bool TakePermissionsOf(const std::string& replaced, int descriptor) {
  struct stat status;
  // With no regular file to copy from this succeeds and changes nothing. The mask keeps just the
  // rwx bits, so set-user-ID is not carried over.
  return stat(replaced.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
         fchmod(descriptor, status.st_mode & 0777) == 0;
}

bool MakeFreshDirectory(const std::string& base, std::string& made) {
  std::string pattern = base + ".XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (!mkdtemp(pattern.data())) return false;
  // mkdtemp has put the chosen characters into pattern itself; made is untouched on failure.
  made = std::move(pattern);
  return true;
}

bool RenameDirectory(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

}  // namespace arbolet::platform
