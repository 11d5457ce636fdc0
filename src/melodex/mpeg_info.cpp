#include "melodex/mpeg_info.h"

#include <algorithm>

#include "melodex/ascii_case.h"
#include "melodex/genre_table.h"
#include "melodex/trim.h"

namespace arbolet::melodex {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::string_view kTagIdentifier = "TAG";
constexpr std::size_t kGenreOffset = 127;

struct FieldPlace {
  std::size_t offset;
  std::size_t width;
};

constexpr FieldPlace PlaceOf(TagField field) {
  switch (field) {
    case TagField::Title:
      return {3, 30};
    case TagField::Artist:
      return {33, 30};
    case TagField::Album:
      return {63, 30};
    case TagField::Year:
      return {93, 4};
  }
  return {0, 0};
}

bool HasTag(const MpegInfo& info) {
  return info.tag.size() == kTagSize && info.tag.starts_with(kTagIdentifier);
}

}  // namespace

std::string HeaderBits(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return {};
  std::string bits;
  for (std::size_t i = 0; i < kHeaderSize; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    for (int bit = 7; bit >= 0; --bit) bits += (byte >> bit & 1) ? '1' : '0';
  }
  return bits;
}

MpegInfo ReadMpegInfo(InputFile& file) {
  MpegInfo info;
  // The RIFF test looks at whatever opens the file, so a short file simply
  // fails the frame-sync test later.
  const std::string start = file.ReadAt(0, kHeaderSize);
  const std::uint64_t audioStart = EqualIgnoringAsciiCase(start, "RIFF") ? kRiffHeaderSize : 0;
  info.headerBits = HeaderBits(file.ReadAt(audioStart, kHeaderSize));
  const std::uint64_t size = file.Size();
  if (size >= kTagSize) {
    info.tag = file.ReadAt(size - kTagSize, kTagSize);
    if (info.tag.size() != kTagSize) info.tag.clear();
  }
  return info;
}

bool HasFrameSync(const MpegInfo& info) {
  return info.headerBits.size() == 32 && info.headerBits.starts_with("11111111111");
}

std::string FieldText(const MpegInfo& info, TagField field) {
  if (!HasTag(info)) return std::string(kUnknown);
  const FieldPlace place = PlaceOf(field);
  std::string text = info.tag.substr(place.offset, place.width);
  std::replace(text.begin(), text.end(), '\0', ' ');
  const std::string_view trimmed = TrimBlanks(text);
  return trimmed.empty() ? std::string(kUnknown) : std::string(trimmed);
}

bool IsKnown(std::string_view fieldText) { return !EqualIgnoringAsciiCase(fieldText, kUnknown); }

std::optional<std::string_view> Genre(const MpegInfo& info) {
  if (!HasTag(info)) return std::nullopt;
  return GenreName(static_cast<unsigned char>(info.tag[kGenreOffset]));
}

std::string_view ChannelMode(const MpegInfo& info) {
  static constexpr std::string_view kModes[4] = {"Stereo", "Joint Stereo", "Dual Channel",
                                                 "Mono :-("};
  // Only a header that passed the frame-sync test has all 32 bits.
  if (info.headerBits.size() != 32) return kModes[0];
  const int mode = (info.headerBits[24] - '0') * 2 + (info.headerBits[25] - '0');
  return kModes[mode];
}

}  // namespace arbolet::melodex
