// Single calls on one file on Win32, through the wide API.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/file_system.h"
#include "platform/system_file.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

// The name's own attributes (a reparse point is not followed), or
// INVALID_FILE_ATTRIBUTES.
DWORD OwnAttributes(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()); }

}  // namespace

int CreateExclusiveFile(const std::string& path) {
  // CREATE_NEW fails when the name is taken, which lets a caller try another. While the handle is
  // open others may read, rename or delete the file, but not open it for writing.
  Handle handle(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  return DescriptorFromHandle(std::move(handle), _O_WRONLY);
}

long ReadSome(int descriptor, char* data, std::size_t size) {
  // _read takes an unsigned count and returns an int, so the request is capped at 1 GiB. Uncapped,
  // a size of 4 GiB would be cut to 0 and look like the end of the file. A larger request just
  // comes back short.
  return _read(descriptor, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}

bool DeleteSystemFile(const std::string& path) { return DeleteFileW(WidePath(path).c_str()) || FailWithLastError(); }

bool MakeDirectory(const std::string& path) {
  return CreateDirectoryW(WidePath(path).c_str(), nullptr) || FailWithLastError();
}

bool RemoveEmptyDirectory(const std::string& path) {
  return RemoveDirectoryW(WidePath(path).c_str()) || FailWithLastError();
}

bool IsPlainFile(const std::string& path) {
  const DWORD attributes = OwnAttributes(path);
  // A junction carries both marks, so it is neither a plain file here nor a directory in
  // IsDirectoryItself.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool IsDirectoryItself(const std::string& path) {
  const DWORD attributes = OwnAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
         !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool IsDirectoryPath(const std::string& path) {
  if (DirectoryExists(Cp866Path(path))) return true;
  // Any negative answer gets this reason, a missing path included.
  errno = ENOTDIR;
  return false;
}

}  // namespace arbolet::platform
