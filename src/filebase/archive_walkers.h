#pragma once
// The directory walkers of the archive formats, one per kind. Each walks the
// entries of the archive starting at `start` in `file` and hands them to
// `reporter`. A walker returns when the directory ends as its format says and
// raises MalformedData on a short read, a failed check, a length beyond its
// limit, or a next entry that does not lie further on. All numbers are
// little-endian; field offsets are from the start of the header named.

#include <cstdint>

#include "filebase/byte_reader.h"
#include "filebase/entry_reporter.h"

namespace arbolet {

// Moves a walk on to the next entry at `next`, which must lie further on:
// whatever its numbers say, an entry that leads back or to itself ends the
// walk, so every walk ends on any input.
inline void MoveOn(std::uint64_t& at, std::uint64_t next) {
  if (next <= at) throw MalformedData(at, "next entry does not lie further on");
  at = next;
}

void WalkZip(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkLzh(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkArc(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkArj(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkSch(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkZoo(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkLm(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkHa(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkRar1(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);
void WalkRar2(const ByteReader& file, std::uint64_t start, EntryReporter& reporter);

}  // namespace arbolet
