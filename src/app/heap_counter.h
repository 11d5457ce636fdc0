#pragma once
// The measure of the leak report: the program replaces the global operator
// new and delete (every standard form, aligned ones included) by versions
// that keep the number of bytes in use. The shell reads it at start and at
// the end of a run; a difference is memory that was never released.
//
// Only the arbolet executable links the replacement (the object library
// arbolet_heap_counter); code that calls HeapBytesInUse must be linked with
// it.

#include <cstdint>

namespace arbolet {

// Bytes asked for through operator new and not yet given back, over the
// whole process.
std::int64_t HeapBytesInUse();

}  // namespace arbolet
