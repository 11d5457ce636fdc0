// Copying and moving between files, the same on every system: the blocks,
// the copy through a temporary file and the copy in place, which copy a
// destination takes, and the notes of a move. Opening the source, telling
// two names of one file apart, keeping the source's time and the rename
// itself are the system's.
#include "platform/file_copy.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/file_system.h"
#include "platform/system_file.h"
#include "platform/system_path.h"
#include "platform/temporary_file.h"

namespace arbolet::platform {
namespace {

constexpr std::size_t kCopyBlock = 1 << 16;

}  // namespace

void CloseKeepingError(int descriptor) {
  const int error = errno;
  CloseDescriptor(descriptor);
  errno = error;
}

bool CopyBytes(int input, int output) {
  std::string block(kCopyBlock, '\0');
  for (;;) {
    const long got = ReadSome(input, block.data(), block.size());
    if (got < 0) return false;
    if (got == 0) return true;
    if (!WriteAll(output, block.data(), static_cast<std::size_t>(got))) return false;
  }
}

bool ReadAll(int descriptor, std::string& contents, std::size_t limit) {
  char block[kCopyBlock];
  while (contents.size() < limit) {
    const std::size_t want = std::min(sizeof block, limit - contents.size());
    const long got = ReadSome(descriptor, block, want);
    if (got < 0) return false;
    if (got == 0) break;
    contents.append(block, static_cast<std::size_t>(got));
  }
  return true;
}

bool CopyInPlace(const std::string& source, const std::string& target) {
  const int input = OpenCopySource(source);
  if (input < 0) return false;
  const int output = OpenInPlace(target);
  if (output < 0) {
    CloseKeepingError(input);
    return false;
  }
  const bool copied = CopyBytes(input, output);
  CloseKeepingError(input);
  if (!copied) {
    CloseKeepingError(output);
    return false;
  }
  return CloseDescriptor(output);
}

bool CopyOpenedThroughTemporary(int input, const std::string& target, const std::function<bool(int output)>& finish) {
  std::string temporary;
  const int output = CreateTemporaryBeside(target, temporary);
  if (output < 0) {
    CloseKeepingError(input);
    return false;
  }
  if (!CopyBytes(input, output) || !finish(output)) {
    CloseKeepingError(input);
    CloseKeepingError(output);
    DiscardTemporary(temporary);
    return false;
  }
  CloseKeepingError(input);
  if (!CommitTemporary(output, temporary, target)) {
    DiscardTemporary(temporary);
    return false;
  }
  return true;
}

bool MoveFileReplacing(std::string_view source, std::string_view destination) {
  const auto from = ExistingPath(source);
  if (!from) return false;
  const auto to = TargetPath(destination);
  if (!to) return false;
  if (*from == *to) return true;
  NoteBeforeChange(*from);
  NoteBeforeChange(*to);
  if (!RenameReplacing(*from, *to)) return false;
  NoteRemoved(*from);
  NoteAdded(*to);
  return true;
}

bool CopyFileReplacing(std::string_view source, std::string_view destination) {
  const auto from = ExistingPath(source);
  if (!from) return false;
  const auto to = TargetPath(destination);
  if (!to) return false;
  if (IsSameFile(*from, *to)) return true;  // the file itself: nothing to copy
  // A destination that is a link keeps being one, as with every replacement.
  ReplacementTarget target;
  if (!ResolveReplacementTarget(*to, target)) return false;
  if (target.InPlace) return CopyInPlace(*from, target.Path);
  return CopyThroughTemporary(*from, target.Path);
}

}  // namespace arbolet::platform
