#include "app/heap_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

// Every block carries a header in front of it that holds the size asked
// for, so that the unsized forms of delete can give the right count back,
// and where the memory from malloc begins. The header is at least as large
// as the block's alignment; a block of a greater alignment than malloc's
// is placed at the next aligned address inside a larger piece (std::
// aligned_alloc is no part of every C runtime: Windows lacks it):
//
//   base             block - header
//   | ... | base (void*) | size (std::size_t) | block handed out ...
//
// The size sits in the last bytes before the block, the base before it.

namespace arbolet {

namespace {

std::atomic<std::int64_t> bytes_in_use{0};

constexpr std::size_t kDefaultAlignment = alignof(std::max_align_t);

std::size_t HeaderSize(std::size_t alignment) {
  return alignment > kDefaultAlignment ? alignment : kDefaultAlignment;
}

static_assert(kDefaultAlignment >= sizeof(std::size_t) + sizeof(void*), "the header holds the size and the base");

std::size_t& StoredSize(void* block) {
  return *(static_cast<std::size_t*>(block) - 1);
}

void*& StoredBase(void* block) {
  return *reinterpret_cast<void**>(static_cast<char*>(block) - sizeof(std::size_t) - sizeof(void*));
}

// Null when the memory is not there (or the size cannot be represented).
void* TryAllocate(std::size_t size, std::size_t alignment) {
  const std::size_t header = HeaderSize(alignment);
  if (size > static_cast<std::size_t>(-1) - 3 * header) return nullptr;
  // Room to move the block up to its alignment when malloc's is less.
  const bool over_aligned = alignment > kDefaultAlignment;
  void* base = std::malloc(header + size + (over_aligned ? header : 0));
  if (base == nullptr) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base) + header;
  void* block = reinterpret_cast<void*>(over_aligned ? (start + header - 1) / header * header : start);
  StoredBase(block) = base;
  StoredSize(block) = size;
  bytes_in_use.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
  return block;
}

// Retries through the new handler as operator new must; throws bad_alloc
// when there is none.
void* Allocate(std::size_t size, std::size_t alignment) {
  for (;;) {
    if (void* block = TryAllocate(size, alignment)) return block;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* AllocateNoThrow(std::size_t size, std::size_t alignment) noexcept {
  try {
    return Allocate(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void Release(void* block, std::size_t) noexcept {
  if (block == nullptr) return;
  bytes_in_use.fetch_sub(static_cast<std::int64_t>(StoredSize(block)), std::memory_order_relaxed);
  std::free(StoredBase(block));
}

std::size_t AlignmentOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

std::int64_t HeapBytesInUse() { return bytes_in_use.load(std::memory_order_relaxed); }

}  // namespace arbolet

using arbolet::AlignmentOf;
using arbolet::Allocate;
using arbolet::AllocateNoThrow;
using arbolet::Release;

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateNoThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return Allocate(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return Allocate(size, AlignmentOf(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, AlignmentOf(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateNoThrow(size, AlignmentOf(alignment));
}

void operator delete(void* block) noexcept { Release(block, 0); }
void operator delete[](void* block) noexcept { Release(block, 0); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block, 0); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block, 0); }
void operator delete(void* block, std::size_t) noexcept { Release(block, 0); }
void operator delete[](void* block, std::size_t) noexcept { Release(block, 0); }
void operator delete(void* block, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete(void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Release(block, AlignmentOf(alignment));
}
void operator delete[](void* block, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  Release(block, AlignmentOf(alignment));
}
