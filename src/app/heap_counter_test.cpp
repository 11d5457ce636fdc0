/*
 * These tests check that HeapBytesInUse follows the replaced operator new and delete exactly. Each
 * takes the count at its start, allocates, compares the difference, releases and expects the
 * starting value again. The count covers the whole process, so an allocation elsewhere that stays
 * alive between two readings would upset the exact figures.
 */
#include "app/heap_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace arbolet {
namespace {

// Keeps the compiler from leaving out an allocation whose result is unused.
void* volatile sink = nullptr;

// The write to the volatile sink makes the pointer visible outside the expression, so the new and
// delete pair cannot be optimised away and the count really moves.
template <typename T>
T* Keep(T* pointer) {
  sink = pointer;
  return pointer;
}

struct alignas(64) Wide {
  char bytes[64];
};

// The alignment pads the three bytes to a size of 256, so an array of five takes 1280 bytes.
struct alignas(256) Wider {
  char bytes[3];
};

TEST(HeapCounter, CountsSingleObjectsAndArrays) {
  const std::int64_t start = HeapBytesInUse();
  std::int64_t* number = Keep(new std::int64_t(5));
  // Exactly the 8 bytes asked for: any bookkeeping of the allocator must stay out of the count.
  EXPECT_EQ(HeapBytesInUse() - start, 8);
  char* text = Keep(new char[100]);
  EXPECT_EQ(HeapBytesInUse() - start, 108);
  delete number;
  EXPECT_EQ(HeapBytesInUse() - start, 100);
  delete[] text;
  EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(HeapCounter, CountsAlignedAllocationsAndKeepsThemAligned) {
  const std::int64_t start = HeapBytesInUse();
  Wide* wide = Keep(new Wide);
  Wider* wider = Keep(new Wider[5]);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wide) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wider) % 256, 0u);
  EXPECT_EQ(HeapBytesInUse() - start, static_cast<std::int64_t>(sizeof(Wide) + 5 * sizeof(Wider)));
  delete wide;
  delete[] wider;
  EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(HeapCounter, EveryFormGivesBackWhatItTook) {
  const std::int64_t start = HeapBytesInUse();
  const std::align_val_t a128{128};
  void* blocks[] = {
      ::operator new(10),
      ::operator new[](11),
      ::operator new(12, std::nothrow),
      ::operator new[](13, std::nothrow),
      ::operator new(14, a128),
      ::operator new[](15, a128),
      ::operator new(16, a128, std::nothrow),
      ::operator new[](17, a128, std::nothrow),
      ::operator new(18),
      ::operator new[](19),
      ::operator new(20, a128),
      ::operator new[](21, a128),
      ::operator new(22, a128),
      ::operator new[](23, a128),
      ::operator new(0),
  };
  // Even the request for zero bytes must yield a real pointer. A null stops the test here, before
  // the releases.
  for (void* block : blocks) ASSERT_NE(block, nullptr);
  for (int i = 4; i <= 7; ++i) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % 128, 0u);
  // The sizes 10 to 23 are 14 consecutive numbers, so their sum is 33 * 14 / 2 = 231; the last
  // block adds 0.
  EXPECT_EQ(HeapBytesInUse() - start, (10 + 23) * 14 / 2);
  ::operator delete(blocks[0]);
  ::operator delete[](blocks[1]);
  ::operator delete(blocks[2], std::nothrow);
  ::operator delete[](blocks[3], std::nothrow);
  ::operator delete(blocks[4], a128);
  ::operator delete[](blocks[5], a128);
  ::operator delete(blocks[6], a128, std::nothrow);
  ::operator delete[](blocks[7], a128, std::nothrow);
  ::operator delete(blocks[8], 18);
  ::operator delete[](blocks[9], 19);
  ::operator delete(blocks[10], 20, a128);
  ::operator delete[](blocks[11], 21, a128);
  ::operator delete(blocks[12], a128, std::nothrow);
  ::operator delete[](blocks[13], a128, std::nothrow);
  ::operator delete(blocks[14]);
  EXPECT_EQ(HeapBytesInUse(), start);
  ::operator delete(nullptr);  // deleting nothing changes nothing
  EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(HeapCounter, ContainersReturnToTheStartWhenDestroyed) {
  const std::int64_t start = HeapBytesInUse();
  {
    // The inner scope destroys both containers before the final reading.
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back(std::string(40, 'x') + std::to_string(i));
    auto shared = std::make_shared<std::vector<int>>(500);
    EXPECT_GT(HeapBytesInUse() - start, 40 * 1000);
  }
  EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(HeapCounter, ImpossibleSizesFail) {
  const std::int64_t start = HeapBytesInUse();
  // Read at run time so the compiler does not refuse the size itself.
  volatile std::size_t huge_size = static_cast<std::size_t>(-1) - 8;
  const std::size_t huge = huge_size;
  // The size lies 8 below the largest std::size_t, so adding a header or rounding it up to 64
  // could wrap round to a small number and wrongly succeed.
  EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
  EXPECT_THROW(Keep(::operator new(huge)), std::bad_alloc);
  EXPECT_EQ(::operator new(huge, std::align_val_t{64}, std::nothrow), nullptr);
  // A failed request must leave the count as it was.
  EXPECT_EQ(HeapBytesInUse(), start);
}

}  // namespace
}  // namespace arbolet
