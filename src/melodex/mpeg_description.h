#pragma once
// The description of an MPEG audio file: two or three lines made of its tag
// and its channel mode.
//   1. artist - "title"   (or "There is no any info :(" when both are unknown)
//   2. album (Year: year) (left out when both are unknown)
//   3. genre, channel mode

#include <string>
#include <vector>

#include "melodex/mpeg_info.h"

namespace arbolet::melodex {

// The lines in CP866: artist, title and album converted from CP1251; year,
// genre and channel mode as they are.
std::vector<std::string> MpegDescription(const MpegInfo& info);

}  // namespace arbolet::melodex
