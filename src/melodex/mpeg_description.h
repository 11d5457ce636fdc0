#pragma once
// The description of an MPEG audio file: two or three lines made of its tags
// and its channel mode.
//   1. artist - "title"   (or "There is no any info :(" when both are unknown)
//   2. album (Year: year) (left out when both are unknown)
//   3. genre, channel mode
// Each field comes from the ID3v1 tag, or from the ID3v2 tag where the ID3v1
// tag lacks it (or holds only a damaged copy of it). No line holds a control
// byte, and none is longer than 255 characters.

#include <string>
#include <vector>

#include "melodex/mpeg_info.h"

namespace arbolet::melodex {

// The lines in CP866: ID3v1 artist, title and album converted from CP1251,
// ID3v1 year and genre and the channel mode as they are, ID3v2 fields as
// ReadId3v2Fields gives them.
std::vector<std::string> MpegDescription(const MpegInfo& info);

}  // namespace arbolet::melodex
