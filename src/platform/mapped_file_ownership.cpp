// Who owns a mapping, the same on every system: one MappedFile at a time,
// handed on by moving; only the mapping and its release are the system's.
#include <utility>

#include "platform/mapped_file.h"

namespace arbolet::platform {

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace arbolet::platform
