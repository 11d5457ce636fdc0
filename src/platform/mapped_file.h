#pragma once
// A whole file mapped read-only into memory. Readers of packets, stored
// messages and archives take bytes from other systems through it; they must
// stay inside View().

#include <cstddef>
#include <string>
#include <string_view>

namespace arbolet::platform {

class MappedFile {
 public:
  enum class Failure { kNone, kOpen, kMap };

  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file (found without regard to case). An empty file cannot be
  // mapped: that is a kMap failure, as a failed mmap is (and so is a
  // directory). The caller raises the error text of its own format;
  // LastErrorText() tells the system's reason.
  Failure Open(std::string_view path);
  void Close();

  std::string_view View() const { return {static_cast<const char*>(data_), size_}; }
  std::size_t Size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace arbolet::platform
